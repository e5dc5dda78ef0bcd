#include <gtest/gtest.h>

#include "support/geo_steps.h"
#include "support/recording_acceptor.h"
#include "tools/Generalize/generalize.h"
#include "trackmap/distance.h"

namespace trackmap {
namespace {

using test::Degrees;

// A point `north` and `east` metres from (0, 0), near enough to the equator
// for both to be exact at the scale of these tests.
Point At(double north, double east) { return {Degrees(north), Degrees(east)}; }

struct TimedPoint {
    Point point;
    TrackTime time;
};

// Feeds one track and ends the input; returns what reached the track output.
std::string Thin(const std::vector<TimedPoint>& track, double precision)
{
    test::RecordingAcceptor out;
    CGeneralize thinner(&out, &out, precision);
    thinner.BeginTrack(0, "", 0.0);
    for (const auto& p : track)
        thinner.AddPoint(p.point, p.time);
    thinner.EndInput();
    return out.log;
}

std::string Expected(const std::vector<TimedPoint>& kept)
{
    test::RecordingAcceptor out;
    out.BeginTrack(0, "", 0.0);
    for (const auto& p : kept)
        out.AddPoint(p.point, p.time);
    return out.log;
}

const TimedPoint A{At(0, 0), 1.0};

TEST(CGeneralize, PointsInsideTheCorridorAreDropped)
{
    const TimedPoint B{At(1, 10), 2.0}, C{At(-1, 20), 3.0}, D{At(0, 30), 4.0};
    EXPECT_EQ(Thin({A, B, C, D}, 3.0), Expected({A, D}));
}

TEST(CGeneralize, ThePointBeforeALeavingOneIsKeptWithItsOwnTime)
{
    const TimedPoint B{At(10, 10), 2.0}, C{At(0, 20), 3.0};
    EXPECT_EQ(Thin({A, B, C}, 3.0), Expected({A, B, C}));
}

TEST(CGeneralize, AKeptPointBecomesTheStartOfTheNextChord)
{
    // B leaves the chord A-C, so B is kept; C and D then lie on the line B-E,
    // though far from the chord A-E.
    const TimedPoint B{At(10, 10), 2.0}, C{At(10, 20), 3.0}, D{At(10, 30), 4.0}, E{At(10, 40), 5.0};
    EXPECT_EQ(Thin({A, B, C, D, E}, 3.0), Expected({A, B, E}));
}

TEST(CGeneralize, ShortTracksComeOutWhole)
{
    const TimedPoint B{At(0, 10), 2.0};
    EXPECT_EQ(Thin({A}, 3.0), Expected({A}));
    EXPECT_EQ(Thin({A, B}, 3.0), Expected({A, B}));
    EXPECT_EQ(Thin({A, A, A}, 3.0), Expected({A, A}));
}

TEST(CGeneralize, TheCorridorEdgeBelongsToTheCorridor)
{
    const TimedPoint B{At(3, 10), 2.0}, C{At(0, 20), 3.0};
    const double edge = SegmentDistance(MakeSegment(C.point, A.point), B.point);
    EXPECT_EQ(Thin({A, B, C}, edge), Expected({A, C}));
    EXPECT_EQ(Thin({A, B, C}, edge * (1 - 1e-9)), Expected({A, B, C}));
}

TEST(CGeneralize, ANegativePrecisionKeepsEveryPoint)
{
    const TimedPoint B{At(0, 10), 2.0}, C{At(0, 20), 3.0}, D{At(0, 30), 4.0};
    EXPECT_EQ(Thin({A, B, C, D}, -1.0), Expected({A, B, C, D}));
}

TEST(CGeneralize, EveryTrackKeepsItsStartArgumentsAndItsLastPoint)
{
    test::RecordingAcceptor out;
    CGeneralize thinner(&out, nullptr, 3.0);
    thinner.AddPoint(At(0, 0), 1.0);  // before any track start
    thinner.AddPoint(At(0, 10), 2.0);
    thinner.AddPoint(At(0, 20), 3.0);
    thinner.BeginTrack(22, "Road", 0.0);
    thinner.BeginTrack(5, "", 61.0);
    thinner.AddPoint(At(50, 0), 4.0);
    thinner.AddPoint(At(50, 10), 5.0);
    thinner.AddPoint(At(50, 20), 6.0);
    thinner.EndInput();

    test::RecordingAcceptor expected;
    expected.AddPoint(At(0, 0), 1.0);
    expected.AddPoint(At(0, 20), 3.0);
    expected.BeginTrack(22, "Road", 0.0);
    expected.BeginTrack(5, "", 61.0);
    expected.AddPoint(At(50, 0), 4.0);
    expected.AddPoint(At(50, 20), 6.0);
    EXPECT_EQ(out.log, expected.log);
}

TEST(CGeneralize, WaypointsPassUnchangedAndOnlyWhereThereIsAnOutput)
{
    test::RecordingAcceptor out;
    CGeneralize thinner(nullptr, &out, 3.0);
    thinner.BeginTrack(0, "", 0.0);
    thinner.AddPoint(At(0, 0), 1.0);
    thinner.AddWaypoint(Point{55.5, 37.5}, " Camp", 47);
    thinner.EndInput();
    EXPECT_EQ(out.log, "Waypoint 55.5 37.5 \" Camp\" 47\n");

    CGeneralize noWaypoints(&out, nullptr, 3.0);
    noWaypoints.AddWaypoint(Point{1, 2}, "lost", 0);
    EXPECT_EQ(out.log, "Waypoint 55.5 37.5 \" Camp\" 47\n");
}

TEST(CGeneralize, AWaypointWithinATrackFollowsTheTracksLastPoint)
{
    test::RecordingAcceptor out;
    CGeneralize thinner(&out, &out, 3.0);
    thinner.BeginTrack(22, "Lane", 0.0);
    thinner.AddPoint(At(0, 0), 0.0);
    thinner.AddPoint(At(0, 10), 0.0);
    thinner.AddPoint(At(0, 20), 0.0);
    std::string label = "Camp";
    thinner.AddWaypoint(At(5, 5), label.c_str(), 47);
    label = "gone";  // the caller's text lives only for the call
    thinner.AddWaypoint(At(6, 6), "Ford", 48);
    thinner.BeginTrack(22, "Next", 0.0);
    thinner.AddPoint(At(50, 0), 0.0);
    thinner.EndInput();

    test::RecordingAcceptor expected;
    expected.BeginTrack(22, "Lane", 0.0);
    expected.AddPoint(At(0, 0), 0.0);
    expected.AddPoint(At(0, 20), 0.0);
    expected.AddWaypoint(At(5, 5), "Camp", 47);
    expected.AddWaypoint(At(6, 6), "Ford", 48);
    expected.BeginTrack(22, "Next", 0.0);
    expected.AddPoint(At(50, 0), 0.0);
    EXPECT_EQ(out.log, expected.log);
}

}  // namespace
}  // namespace trackmap
