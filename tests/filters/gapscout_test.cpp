#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "support/recording_acceptor.h"
#include "tools/Gapscout/gapscout.h"
#include "trackmap/distance.h"

namespace trackmap {
namespace {

class GapscoutTest : public ::testing::Test {
protected:
    void SetUp() override { savedProximity_ = proximity; }
    void TearDown() override { proximity = savedProximity_; }

    // One polyline through `vertices`.
    static void FileLine(CGapscout& finder, const std::vector<Point>& vertices)
    {
        finder.BeginPolyline(0x16, L"road");
        for (const Point& vertex : vertices)
            finder.AddPoint(vertex);
        finder.EndFeature();
    }

    static size_t PieceCount(const CGapscout& finder)
    {
        size_t count = 0;
        for (const auto& cell : finder.Pieces())
            count += cell.second.size();
        return count;
    }

    // Track points along a meridian-parallel line at `lng`, one per entry
    // of `lats`, with times 1, 2, 3, ...
    static void Drive(CGapscout& finder, double lng, const std::vector<double>& lats)
    {
        double time = 0;
        for (double lat : lats)
            finder.AddPoint(Point{lat, lng}, ++time);
    }

    test::RecordingAcceptor output;

private:
    double savedProximity_ = 0;
};

TEST_F(GapscoutTest, CutsLinesByTheGreaterOfTheCellAndLengthTerms)
{
    // (0, 0) to (0, 0.021): 2335.75 m, cell term 4.
    struct Case {
        double proximity;
        size_t pieces;
    } cases[] = {{100, 94}, {1000, 10}, {10000, 5}, {0, 5}, {-5, 5}};
    for (const auto& c : cases) {
        proximity = c.proximity;
        CGapscout finder(&output);
        FileLine(finder, {{0, 0}, {0, 0.021}});
        EXPECT_EQ(PieceCount(finder), c.pieces) << c.proximity;
    }
}

TEST_F(GapscoutTest, FilesEachPieceUnderTheTruncatedCellOfItsFirstEnd)
{
    proximity = 1000;
    CGapscout finder(&output);
    FileLine(finder, {{-0.004, 10.0}, {-0.004, 10.001}});
    FileLine(finder, {{-0.006, 10.001}, {-0.006, 10.0}});
    const CGapscout::Grid& grid = finder.Pieces();
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_EQ(grid.count({0, 2000}), 1u);
    ASSERT_EQ(grid.count({-1, 2000}), 1u);
    // Pieces keep the order of MakeSegment: the lesser longitude first.
    EXPECT_EQ(grid.at({-1, 2000})[0].a.lng, 10.0);
    EXPECT_EQ(grid.at({-1, 2000})[0].b.lng, 10.001);
}

TEST_F(GapscoutTest, FilesOnlyTheLinesOfPolylines)
{
    proximity = 100;
    CGapscout finder(&output);
    finder.AddPoint(Point{0, 0});
    finder.AddPoint(Point{0, 0.001});
    finder.BeginPolygon(1, L"area");
    finder.AddPoint(Point{0, 0});
    finder.AddPoint(Point{0, 0.001});
    finder.EndFeature();
    FileLine(finder, {{1, 1}});
    finder.AddPOI(1, {0, 0}, L"poi");
    EXPECT_TRUE(finder.AcceptBox({{0, 0}, {1, 1}}));
    EXPECT_EQ(PieceCount(finder), 0u);
    // Two equal vertices file one piece of zero length.
    FileLine(finder, {{2, 2}, {2, 2}});
    EXPECT_EQ(PieceCount(finder), 1u);
}

TEST_F(GapscoutTest, CutsAcrossTheAntimeridianAlongTheStraightPathInDegrees)
{
    proximity = 100;
    CGapscout finder(&output);
    FileLine(finder, {{0, 179.99}, {0, -179.99}});
    EXPECT_EQ(PieceCount(finder), 71997u);  // cell term trunc(359.98 x 200)
    finder.AddPoint(Point{0, 0}, 1);
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "");  // covered by the line through longitude 0
}

// Only below the least proximity a run accepts: a line of more pieces than
// are filed is measured where a point lies near it, one whose piece numbers
// no double holds (ends 10^30 degrees apart) is left out.
TEST_F(GapscoutTest, RefusesALineTooLongToCutOnlyBelowTheLeastProximity)
{
    proximity = 100;
    CGapscout finder(&output);
    EXPECT_NO_THROW(FileLine(finder, {{0, 0}, {1e30, 0}}));
    proximity = 0.5;
    EXPECT_NO_THROW(FileLine(finder, {{0, 0}, {0, 30}}));
    proximity = CGapscout::kLeastProximityMetres;
    EXPECT_NO_THROW(FileLine(finder, {{0, 0}, {0, 0.1}}));
    // Billions of pieces, every division point's latitude infinite: left
    // out, in no time. The lines before cover the second point.
    proximity = 1e-3;
    EXPECT_NO_THROW(FileLine(finder, {{1e300, 0}, {1e300, 10}}));
    finder.AddPoint({1e300, 5}, 1);
    finder.AddPoint({0, 0.05}, 2);
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "BeginTrack 0 \"\" 0\nTrackPoint 1e+300 5 1\n");
    proximity = 1e-300;
    EXPECT_THROW(FileLine(finder, {{0, 0}, {0, 0.001}}), std::length_error);
}

TEST_F(GapscoutTest, CoversAPointStrictlyNearerThanTheProximity)
{
    // Short enough to be filed as one piece at this proximity.
    const Point prev{0.001, 0.001};
    const Point cur{0.001, 0.0012};
    const Point p{0.002, 0.0011};
    const double distance = SegmentDistance(MakeSegment(cur, prev), p);
    struct Case {
        double proximity;
        bool covered;
    } cases[] = {{distance, false}, {std::nextafter(distance, 1e9), true}};
    for (const auto& c : cases) {
        proximity = c.proximity;
        test::RecordingAcceptor out;
        CGapscout finder(&out);
        FileLine(finder, {prev, cur});
        ASSERT_EQ(PieceCount(finder), 1u);
        finder.AddPoint(p, 7);
        finder.BeginTrack(0, "", 0.0);
        EXPECT_EQ(out.log, c.covered ? "" : "BeginTrack 0 \"\" 0\nTrackPoint 0.002 0.0011 7\n");
    }
}

// A kilometre along a meridian at a millimetre: four million pieces, of
// which a point measures only the few beside it, also near the pole. East of
// the road a point lies as far from it as it is east; north of its end, as
// far as it is north.
TEST_F(GapscoutTest, CoversAtAMillimetreAlongARoadOfMillionsOfPieces)
{
    proximity = 0.001;
    for (const double south : {55.75, 89.3}) {
        test::RecordingAcceptor out;
        CGapscout finder(&out);
        finder.tail = -1;
        const double north = south + 0.01;
        FileLine(finder, {{south, 37.6}, {north, 37.6}});
        const double degreesPerMetreEast = 1 / (111226.26 * std::cos(south * 3.14159265358979 / 180));
        const double degreesPerMetreNorth = 1 / 111226.26;
        const struct {
            Point point;
            bool covered;
        } cases[] = {
            {{south + 1e-7, 37.6 + 0.0004 * degreesPerMetreEast}, true},
            {{south + 0.002, 37.6 - 0.0009 * degreesPerMetreEast}, true},
            {{south + 0.004, 37.6 + 0.0011 * degreesPerMetreEast}, false},
            {{south + 0.006, 37.6 - 0.003 * degreesPerMetreEast}, false},
            {{north + 0.0005 * degreesPerMetreNorth, 37.6}, true},
            {{north + 0.0015 * degreesPerMetreNorth, 37.6}, false},
            {{north - 0.0001, 37.6}, true},
        };
        // Without a tail each uncovered run comes with the covered point before it.
        test::RecordingAcceptor expected;
        for (size_t i = 0; i < std::size(cases); ++i) {
            finder.AddPoint(cases[i].point, static_cast<double>(i));
            const bool opens = i + 1 < std::size(cases) && !cases[i + 1].covered && cases[i].covered;
            if (opens)
                expected.BeginTrack(0, "", 0.0);
            if (opens || !cases[i].covered)
                expected.AddPoint(cases[i].point, static_cast<double>(i));
        }
        finder.BeginTrack(0, "", 0.0);
        EXPECT_EQ(out.log, expected.log) << south;
    }
}

TEST_F(GapscoutTest, RefusesAProximityTooSmallToMeasure)
{
    const struct {
        double proximity;
        bool refused;
    } cases[] = {{1e-4, false}, {std::nextafter(1e-4, 0.0), true}, {1e-300, true}, {5e-324, true},
                 {0.0, false},  {-0.0, false},                     {-5e-324, false}, {100.0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CGapscout::ProximityTooSmall(c.proximity), c.refused) << c.proximity;
}

TEST_F(GapscoutTest, SearchesOnlyTheFourCandidateCells)
{
    // Near enough at this proximity, but filed under latitude cell 2.
    proximity = 100000;
    CGapscout finder(&output);
    FileLine(finder, {{0.0101, 0.0001}, {0.0102, 0.0001}});
    ASSERT_EQ(finder.Pieces().count({2, 0}), 1u);
    finder.AddPoint(Point{0.008, 0.0001}, 1);  // x 200 = 1.6: cells 1 and 2
    finder.AddPoint(Point{0.003, 0.0001}, 2);  // x 200 = 0.6: cells 0 and 1
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "BeginTrack 0 \"\" 0\nTrackPoint 0.008 0.0001 1\nTrackPoint 0.003 0.0001 2\n");
}

TEST_F(GapscoutTest, ALineFiledAfterTheTrackBeganCoversTheLaterPoints)
{
    proximity = 100;
    CGapscout finder(&output);
    finder.tail = -1;
    FileLine(finder, {{10, 10}, {10, 10.001}});
    finder.AddPoint(Point{1, 1}, 1);  // its cells do not exist yet
    FileLine(finder, {{1, 0.9995}, {1, 1.0005}});
    finder.AddPoint(Point{1, 1}, 2);
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "BeginTrack 0 \"\" 0\nTrackPoint 1 1 1\n");
}

TEST_F(GapscoutTest, HandsOnEverySegmentWholeWhenTheMapHasNoLines)
{
    proximity = 100;
    CGapscout finder(&output);
    finder.AddPoint(Point{1, 1}, 10);
    finder.AddPoint(Point{1, 1.1}, 11);
    finder.BeginTrack(0, "", 0.0);
    finder.AddPoint(Point{2, 2}, 12);
    finder.BeginTrack(0, "", 0.0);
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 1 1 10\nTrackPoint 1 1.1 11\n"
              "BeginTrack 0 \"\" 0\nTrackPoint 2 2 12\n");
}

TEST_F(GapscoutTest, WritesNothingForACoveredTrack)
{
    proximity = 100;
    CGapscout finder(&output);
    finder.tail = 400;
    FileLine(finder, {{0, 0}, {0.02, 0}});
    Drive(finder, 0.0001, {0, 0.005, 0.01, 0.015, 0.02});
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "");
}

// A road along the meridian 0 from latitude 0 to 0.1; the track runs along
// it and leaves it eastwards. 0.001 degrees of latitude is 111.2 m.
class GapscoutStretchTest : public GapscoutTest {
protected:
    void SetUp() override
    {
        GapscoutTest::SetUp();
        proximity = 50;
        FileLine(finder, {{0, 0}, {0.1, 0}});
    }

    static Point On(double lat) { return {lat, 0.0001}; }    // 11 m from the road
    static Point Off(double lat) { return {lat, 0.002}; }    // 222 m from the road

    void Add(const Point& point) { finder.AddPoint(point, ++time_); }

    CGapscout finder{&output};

private:
    double time_ = 0;
};

TEST_F(GapscoutStretchTest, KeepsALeadInAndATailWithinTheTail)
{
    finder.tail = 250;
    for (double lat : {0.010, 0.011, 0.012, 0.013})
        Add(On(lat));
    Add(Off(0.014));
    Add(Off(0.015));
    for (double lat : {0.016, 0.017, 0.018, 0.019})
        Add(On(lat));
    // 0.010 is more than the tail from 0.013 and trimmed; 0.017 is more
    // than the tail from 0.015 and closes the stretch.
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\n"
              "TrackPoint 0.011 0.0001 2\nTrackPoint 0.012 0.0001 3\nTrackPoint 0.013 0.0001 4\n"
              "TrackPoint 0.014 0.002 5\nTrackPoint 0.015 0.002 6\nTrackPoint 0.016 0.0001 7\n");
    // The point that closed the stretch leads in to the next one.
    Add(Off(0.0195));
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log.substr(output.log.rfind("BeginTrack")),
              "BeginTrack 0 \"\" 0\nTrackPoint 0.017 0.0001 8\nTrackPoint 0.018 0.0001 9\n"
              "TrackPoint 0.019 0.0001 10\nTrackPoint 0.0195 0.002 11\n");
}

TEST_F(GapscoutStretchTest, KeepsAPointExactlyATailAwayInTheStretch)
{
    Add(Off(0.010));
    finder.tail = GreatCircleDistance(Off(0.010), On(0.012));
    Add(On(0.012));
    EXPECT_EQ(output.log, "");
    finder.tail = std::nextafter(finder.tail, 0.0);
    Add(On(0.012));
    EXPECT_EQ(output.log, "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.002 1\nTrackPoint 0.012 0.0001 2\n");
}

TEST_F(GapscoutStretchTest, KeepsALeadInPointExactlyATailAway)
{
    finder.tail = GreatCircleDistance(On(0.010), On(0.013));
    Add(On(0.010));
    Add(On(0.013));  // exactly a tail from the first: kept
    Add(Off(0.014));
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.0001 1\nTrackPoint 0.013 0.0001 2\n"
              "TrackPoint 0.014 0.002 3\n");
}

TEST_F(GapscoutStretchTest, StopsTrimmingAtTheFirstPointWithinTheTail)
{
    finder.tail = 250;
    Add(On(0.010));
    Add(On(0.012));
    Add(On(0.008));  // 0.010 is within the tail, so 0.012 stays behind it
    Add(Off(0.0085));
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.0001 1\nTrackPoint 0.012 0.0001 2\n"
              "TrackPoint 0.008 0.0001 3\nTrackPoint 0.0085 0.002 4\n");
}

TEST_F(GapscoutStretchTest, JoinsUncoveredRunsWithinTheTail)
{
    finder.tail = 350;
    Add(Off(0.010));
    Add(On(0.011));
    Add(On(0.012));
    Add(Off(0.013));
    Add(On(0.020));
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.002 1\nTrackPoint 0.011 0.0001 2\n"
              "TrackPoint 0.012 0.0001 3\nTrackPoint 0.013 0.002 4\n");
}

TEST_F(GapscoutStretchTest, WithANegativeTailKeepsOneLeadInPointAndNoTail)
{
    finder.tail = -1;
    Add(On(0.010));
    Add(On(0.011));
    Add(Off(0.012));
    Add(On(0.0121));
    Add(On(0.0122));
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 0.011 0.0001 2\nTrackPoint 0.012 0.002 3\n");
}

TEST_F(GapscoutStretchTest, HandsOnAnOpenStretchAtATrackStartWithoutALeadIn)
{
    finder.tail = 250;
    Add(On(0.010));
    Add(Off(0.011));
    finder.BeginTrack(0, "", 0.0);
    Add(On(0.012));
    finder.BeginTrack(0, "", 0.0);
    Add(Off(0.020));
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log,
              "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.0001 1\nTrackPoint 0.011 0.002 2\n"
              "BeginTrack 0 \"\" 0\nTrackPoint 0.02 0.002 4\n");
}

TEST_F(GapscoutStretchTest, CoversNothingAtAProximityOfZero)
{
    proximity = 0;
    finder.tail = 250;
    Add(On(0.010));
    Add(Point{0.011, 0});  // on the road itself
    finder.BeginTrack(0, "", 0.0);
    EXPECT_EQ(output.log, "BeginTrack 0 \"\" 0\nTrackPoint 0.01 0.0001 1\nTrackPoint 0.011 0 2\n");
}

}  // namespace
}  // namespace trackmap
