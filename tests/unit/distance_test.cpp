#include <gtest/gtest.h>

#include "trackmap/distance.h"

namespace trackmap {
namespace {

// The figures are stated to the centimetre.
constexpr double kCentimetre = 0.005;

TEST(GreatCircleDistance, MeasuresOnTheShortenedPiSphere)
{
    struct Case {
        Point first, second;
        double metres;
    } cases[] = {
        {{55.75, 37.62}, {55.75, 37.62}, 0.0},
        {{0, 0}, {1, 0}, 111226.26},  // a degree along a meridian
        {{0, 0}, {0, 1}, 111226.26},  // a degree along the equator
        {{60, 0}, {60, 1}, 55612.60},
        {{0, 0}, {0, 180}, 20020725.95},
        {{0, 0}, {0, 120}, 13347150.64},  // beyond a quarter circle: corrected by pi
        {{0, 120}, {0, 0}, 13347150.64},
        {{-10, 170}, {10, -170}, 3137924.96},  // across the date line
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GreatCircleDistance(c.first, c.second), c.metres, kCentimetre)
            << c.first.lat << "," << c.first.lng << " to " << c.second.lat << "," << c.second.lng;
    }
    EXPECT_EQ(GreatCircleDistance({55.75, 37.62}, {55.75, 37.62}), 0.0);
}

TEST(SegmentDistance, TakesTheNearestPointOfTheSegment)
{
    const Segment segment = MakeSegment({0, 0}, {0, 0.01});
    struct Case {
        Segment segment;
        Point point;
        double metres;
    } cases[] = {
        {segment, {0.001, 0.005}, 111.23},    // beside the segment: height of the triangle
        {segment, {0.001, 0.02}, 1117.81},    // beyond b
        {segment, {0.001, -0.002}, 248.71},   // before a
        {segment, {-0.001, 0.005}, 111.23},   // the other side
        {segment, {0, 0.005}, 0.0},           // on the segment
        {segment, {0, 0.01}, 0.0},            // at an end
        {MakeSegment({1, 1}, {1, 1}), {1, 1.001}, 111.21},  // zero length: the distance to a
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SegmentDistance(c.segment, c.point), c.metres, kCentimetre)
            << c.point.lat << "," << c.point.lng;
    }
}

TEST(SegmentDistance, ZeroLengthSegmentGivesExactlyTheDistanceToA)
{
    const Point a{48.5, 2.25};
    const Point point{48.6, 2.5};
    EXPECT_EQ(SegmentDistance(MakeSegment(a, a), point), GreatCircleDistance(point, a));
}

}  // namespace
}  // namespace trackmap
