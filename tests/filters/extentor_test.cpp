#include <gtest/gtest.h>

#include "tools/Extentor/extentor.h"

namespace trackmap {
namespace {

struct Bounds {
    double minLat, maxLat, minLng, maxLng;
};

void ExpectBounds(const CExtentor& e, Bounds expected)
{
    ASSERT_TRUE(e.valid);
    EXPECT_EQ(e.minLat, expected.minLat);
    EXPECT_EQ(e.maxLat, expected.maxLat);
    EXPECT_EQ(e.minLng, expected.minLng);
    EXPECT_EQ(e.maxLng, expected.maxLng);
}

TEST(CExtentor, NothingDeliveredLeavesTheBoxInvalid)
{
    CExtentor e;
    e.BeginPolyline(0x16, nullptr);
    e.EndFeature();
    e.BeginPolygon(0x4a, L"area");
    EXPECT_FALSE(e.valid);
}

TEST(CExtentor, OnePointIsBothMinimumAndMaximum)
{
    CExtentor e;
    e.AddPoint(Point{55.5, 37.25});
    ExpectBounds(e, {55.5, 55.5, 37.25, 37.25});
}

TEST(CExtentor, VerticesAndPointObjectsWidenTheBoxAlike)
{
    CExtentor e;
    e.BeginPolyline(0x16, L"Road");
    e.AddPoint(Point{55.0, 37.0});
    e.AddPoint(Point{55.2, 37.1});
    e.EndFeature();
    e.AddPOI(0x2f00, Point{54.9, 37.6}, L"");
    e.AddPOI(0x2f00, Point{55.1, 36.8}, nullptr);
    ExpectBounds(e, {54.9, 55.2, 36.8, 37.6});
}

TEST(CExtentor, NegativeCoordinatesGiveTheMostNegativeAsMinimum)
{
    CExtentor e;
    e.AddPoint(Point{-33.9, -73.5});
    e.AddPoint(Point{-34.2, -73.99});
    ExpectBounds(e, {-34.2, -33.9, -73.99, -73.5});
}

TEST(CExtentor, LongitudesDoNotWrapAtTheAntimeridian)
{
    CExtentor e;
    e.AddPoint(Point{-17.0, 179.5});
    e.AddPoint(Point{-16.5, -179.5});
    ExpectBounds(e, {-17.0, -16.5, -179.5, 179.5});
}

TEST(CExtentor, AcceptsEveryBox)
{
    CExtentor e;
    EXPECT_TRUE(e.AcceptBox(Rect{{10, 10}, {11, 11}}));
    EXPECT_TRUE(e.AcceptBox(Rect{{-90, -180}, {90, 180}}));
}

}  // namespace
}  // namespace trackmap
