#pragma once

#include "geo.h"

namespace trackmap {

// Every distance in the system is measured on this sphere. The shortened pi
// also serves the degree conversion and the arctangent correction, so the
// figures the tools print depend on it: keep both values as they are.
constexpr double kEarthRadiusMetres = 6372795;
constexpr double kSpherePi = 3.14159265358979;

// Metres between two positions, by the arctangent form of the spherical
// formula; never negative.
double GreatCircleDistance(Point first, Point second);

// Metres from `point` to the segment between `segment.a` and `segment.b`.
// The triangle of the three great-circle distances is treated as plane.
double SegmentDistance(const Segment& segment, const Point& point);

}  // namespace trackmap
