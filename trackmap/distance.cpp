#include "distance.h"

#include <cmath>

namespace trackmap {

namespace {

double ToRadians(double degrees) { return degrees * kSpherePi / 180; }

}  // namespace

double GreatCircleDistance(Point first, Point second)
{
    const double lat1 = ToRadians(first.lat);
    const double lat2 = ToRadians(second.lat);
    // Each longitude is converted on its own before subtracting; converting
    // the difference would round differently.
    const double deltaLng = ToRadians(second.lng) - ToRadians(first.lng);

    const double sinLat1 = std::sin(lat1);
    const double cosLat1 = std::cos(lat1);
    const double sinLat2 = std::sin(lat2);
    const double cosLat2 = std::cos(lat2);
    const double sinDelta = std::sin(deltaLng);
    const double cosDelta = std::cos(deltaLng);

    const double across = sinLat2 * cosLat1 - cosLat2 * sinLat1 * cosDelta;
    const double along = cosLat2 * sinDelta;
    const double y = std::sqrt(across * across + along * along);
    const double x = cosLat2 * cosLat1 * cosDelta + sinLat2 * sinLat1;

    // The one-argument arctangent folds angles beyond a quarter circle into
    // negatives; adding pi brings them back.
    double angle = std::atan(y / x);
    if (angle < 0)
        angle = angle + kSpherePi;
    return angle * kEarthRadiusMetres;
}

double SegmentDistance(const Segment& segment, const Point& point)
{
    const double toA = GreatCircleDistance(point, segment.a);
    const double toB = GreatCircleDistance(point, segment.b);
    const double length = GreatCircleDistance(segment.a, segment.b);
    if (length == 0)
        return toA;
    // An obtuse angle at an end makes that end the nearest point.
    if (length * length + toA * toA < toB * toB)
        return toA;
    if (toA * toA > toB * toB + length * length)
        return toB;

    // Height over the segment by Heron's formula; rounding can push the
    // product below zero when the point lies on or next to the line.
    const double s = (length + toA + toB) * 0.5;
    const double q = s * (s - length) * (s - toA) * (s - toB);
    if (q < 0)
        return 0;
    return 2 * std::sqrt(q) / length;
}

}  // namespace trackmap
