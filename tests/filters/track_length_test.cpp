#include <gtest/gtest.h>

#include "support/geo_steps.h"
#include "tools/Odomark/track_length.h"

namespace trackmap {
namespace {

using test::North;

const Point kStart{0.0, 10.0};

TEST(CTrackLength, SumsTheStepsWithinEachSegment)
{
    CTrackLength meter;
    meter.BeginTrack(0, "", 0.0);
    meter.AddPoint(kStart, 1.0);
    meter.AddPoint(North(kStart, 100), 2.0);
    meter.AddPoint(North(kStart, 300), 3.0);
    // The jump to the next segment is not counted.
    meter.BeginTrack(0, "", 0.0);
    meter.AddPoint(North(kStart, 5000), 4.0);
    meter.AddPoint(North(kStart, 5050), 5.0);
    EXPECT_NEAR(meter.metres(), 350.0, 1e-6);
}

TEST(CTrackLength, LonePointsAndRepeatsMeasureNothing)
{
    CTrackLength meter;
    meter.AddPoint(kStart, 1.0);  // before any segment start: starts one
    meter.AddPoint(kStart, 2.0);
    meter.BeginTrack(0, "", 0.0);
    meter.AddPoint(North(kStart, 1000), 3.0);
    meter.BeginTrack(0, "", 0.0);
    meter.BeginTrack(0, "", 0.0);
    meter.AddPoint(North(kStart, 2000), 3.0);
    EXPECT_EQ(meter.metres(), 0.0);
}

TEST(CTrackLength, PointsBeforeAnySegmentStartCountFromTheSecond)
{
    CTrackLength meter;
    meter.AddPoint(North(kStart, 1000), 0.0);
    meter.AddPoint(North(kStart, 1250), 0.0);
    EXPECT_NEAR(meter.metres(), 250.0, 1e-6);
}

TEST(CTrackLength, TimesPlayNoPart)
{
    CTrackLength a, b;
    a.AddPoint(kStart, 1.0);
    a.AddPoint(North(kStart, 70), 2.0);
    b.AddPoint(kStart, 40000.0);
    b.AddPoint(North(kStart, 70), -3.0);
    EXPECT_EQ(a.metres(), b.metres());
}

}  // namespace
}  // namespace trackmap
