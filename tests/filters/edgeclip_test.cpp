#include <gtest/gtest.h>

#include "support/console_capture.h"
#include "support/geo_steps.h"
#include "support/recording_acceptor.h"
#include "tools/Edgeclip/edgeclip.h"

namespace trackmap {
namespace {

using test::North;
using test::Seconds;

const Point kOrigin{0.0, 0.0};
const TrackTime kStart = 39000.5;

TEST(IsTrackBreak, JumpsThatAreGaps)
{
    struct Case {
        double metres;
        double seconds;
        bool gap;
    } cases[] = {
        {150, 600, false},  // back close to where it left, long after
        {500, 120, true},   // far and after more than a minute
        {500, 30, false},   // 500 / 31 s is about 16 m/s
        {201, 61, true},
        {200, 600, false},  // 200 m is not more than 200 m
        {250, 59, false},   // not after more than a minute, 250 / 60 s slow
        {61, 0, true},      // equal times: anything over 60 m
        {59, 0, false},
        {0, 0, false},
        {6100, 100, true},  // 6100 / 101 s is over 60 m/s
        {5900, 100, true},  // slow, but far and after more than a minute
    };
    for (const auto& c : cases) {
        const TimedPoint last{kOrigin, kStart};
        const TimedPoint next{North(kOrigin, c.metres), kStart + Seconds(c.seconds)};
        EXPECT_EQ(IsTrackBreak(last, next), c.gap) << c.metres << " m after " << c.seconds << " s";
        // Time running backwards counts by its size.
        const TimedPoint earlier{North(kOrigin, c.metres), kStart - Seconds(c.seconds)};
        EXPECT_EQ(IsTrackBreak(last, earlier), c.gap) << c.metres << " m " << c.seconds << " s before";
    }
}

TEST(CEdgeclip, KeepsOnlyPointsStrictlyInsideTheBox)
{
    test::RecordingAcceptor out;
    CEdgeclip clip(&out);
    clip.Intersect(10, 11, 20, 21);
    const Point points[] = {
        {10.5, 20.5},  // inside
        {10.0, 20.5},  // on the southern edge
        {11.0, 20.5},  // on the northern edge
        {10.5, 20.0},  // on the western edge
        {10.5, 21.0},  // on the eastern edge
        {12.0, 20.5},
        {10.5000001, 20.5000001},
    };
    for (const Point& p : points)
        clip.AddPoint(p, 0.0);
    EXPECT_EQ(out.log,
              "BeginTrack 0 \"\" 0\n"
              "TrackPoint 10.5 20.5 0\n"
              "TrackPoint 10.5000001 20.5000001 0\n");
    EXPECT_TRUE(clip.found());
}

TEST(CEdgeclip, BoundsOnlyNarrowTheBox)
{
    test::RecordingAcceptor out;
    CEdgeclip clip(&out);
    clip.Intersect(-300, 300, -300, 300);
    clip.Intersect(10, 11, 20, 21);
    clip.Intersect(9, 12, 19, 22);
    clip.Intersect(10.2, 200, -200, 200);
    clip.AddPoint(Point{10.1, 20.5}, 0.0);
    EXPECT_FALSE(clip.found());
    clip.AddPoint(Point{10.3, 20.5}, 0.0);
    EXPECT_TRUE(clip.found());
    test::ConsoleCapture console;
    clip.PrintBox();
    EXPECT_EQ(console.out, "Latitude:\t10.2 .. 11\nLongitude:\t20 .. 21\n");
}

TEST(CEdgeclip, AnUntouchedBoxPrintsItsOpenBounds)
{
    CEdgeclip clip(nullptr);
    test::ConsoleCapture console;
    clip.PrintBox();
    EXPECT_EQ(console.out, "Latitude:\t-200 .. 200\nLongitude:\t-200 .. 200\n");
}

TEST(CEdgeclip, AnEmptyBoxPassesNothing)
{
    test::RecordingAcceptor out;
    CEdgeclip clip(&out);
    clip.Intersect(10, 11, 20, 21);
    clip.Intersect(12, 13, 20, 21);
    clip.AddPoint(Point{10.5, 20.5}, 0.0);
    clip.AddPoint(Point{12.5, 20.5}, 0.0);
    EXPECT_EQ(out.log, "");
    EXPECT_FALSE(clip.found());
}

TEST(CEdgeclip, KeptPointsStartANewTrackWhereTheyJump)
{
    // The track leaves the box to the south and comes back.
    const struct {
        double metresAway;  // from where it left
        double secondsOut;
        bool newTrack;
    } cases[] = {
        {150, 600, false},
        {500, 120, true},
        {500, 30, false},
    };
    for (const auto& c : cases) {
        const Point left{0.5, 0.5};
        const Point back = North(left, c.metresAway);
        test::RecordingAcceptor out;
        CEdgeclip clip(&out);
        clip.Intersect(0.4, 1, 0.4, 1);
        clip.AddPoint(left, kStart);
        clip.AddPoint(Point{0.3, 0.5}, kStart + Seconds(c.secondsOut / 2));
        clip.AddPoint(back, kStart + Seconds(c.secondsOut));

        test::RecordingAcceptor expected;
        expected.BeginTrack(0, "", 0.0);
        expected.AddPoint(left, kStart);
        if (c.newTrack)
            expected.BeginTrack(0, "", 0.0);
        expected.AddPoint(back, kStart + Seconds(c.secondsOut));
        EXPECT_EQ(out.log, expected.log) << c.metresAway << " m after " << c.secondsOut << " s";
    }
}

TEST(CEdgeclip, SourceSegmentBreaksAreIgnored)
{
    test::RecordingAcceptor out;
    CEdgeclip clip(&out);
    clip.BeginTrack(0, "", 0.0);
    clip.AddPoint(Point{0.5, 0.5}, kStart);
    clip.BeginTrack(0, "", 0.0);
    clip.AddPoint(North(Point{0.5, 0.5}, 20), kStart + Seconds(5));
    EXPECT_EQ(out.log.find("BeginTrack", 1), std::string::npos) << out.log;
}

TEST(CEdgeclip, EqualTimesBreakAtEveryStepOverSixtyMetres)
{
    test::RecordingAcceptor out;
    CEdgeclip clip(&out);
    Point p{0.5, 0.5};
    clip.AddPoint(p, kStart);
    clip.AddPoint(p = North(p, 50), kStart);
    clip.AddPoint(p = North(p, 70), kStart);
    clip.AddPoint(p = North(p, 10), kStart);
    size_t tracks = 0;
    for (size_t at = out.log.find("BeginTrack"); at != std::string::npos; at = out.log.find("BeginTrack", at + 1))
        ++tracks;
    EXPECT_EQ(tracks, 2u) << out.log;
}

TEST(CEdgeclip, WithoutOutputItOnlyNotesThatSomethingWasInside)
{
    CEdgeclip clip(nullptr);
    clip.Intersect(0, 1, 0, 1);
    clip.AddPoint(Point{2, 2}, 0.0);
    EXPECT_FALSE(clip.found());
    clip.AddPoint(Point{0.5, 0.5}, 0.0);
    EXPECT_TRUE(clip.found());
}

}  // namespace
}  // namespace trackmap
