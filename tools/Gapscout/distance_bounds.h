#pragma once

#include <cmath>

#include "plain_math.h"
#include "trackmap/distance.h"
#include "trackmap/geo.h"

namespace trackmap {

// Bounds on what GreatCircleDistance and SegmentDistance return, from the
// latitude and longitude differences alone: no trigonometry per pair. They
// let the finder settle most covered tests without the exact functions, and
// are wide enough to hold for the exact functions' rounded results.
//
// On the sphere, sin^2(angle / 2) = sin^2(dLat / 2) + cos(lat1) cos(lat2)
// sin^2(dLng / 2). With k bounding both cosines from below (above), and
// x (1 - x^2 / 6) <= sin x <= x, the angle lies between
// sqrt((dLat f(dLat))^2 + (k dLng f(dLng))^2), f(x) = 1 - x^2 / 24, and
// T / sqrt(1 - T^2 / 4) with T = sqrt(dLat^2 + (k dLng)^2).
//
// SegmentDistance returns an end distance, or the height of the plane
// triangle when neither end angle is obtuse; that height is at least the
// nearer end distance less half the piece length, and at most the nearer end
// distance. Rounding keeps both statements within kRelativeSlack and
// kAbsoluteSlackMetres as long as a piece that is not exactly of zero length
// is at least kShortestBoundedPieceMetres long and its distances are below a
// few kilometres; other pieces are measured exactly.

constexpr double kRadiansPerDegree = kSpherePi / 180;
constexpr double kMetresPerRadian = kEarthRadiusMetres;
constexpr double kRelativeSlack = 1e-7;
constexpr double kAbsoluteSlackMetres = 1e-6;
constexpr double kShortestBoundedPieceMetres = 1e-3;

// Latitudes up to this many degrees are measured with the bounds; nearer
// the poles the cosines of a band spread too far.
constexpr double kBoundedLatitude = 89.0;

// Longitudes up to this many degrees are measured with the bounds, larger
// ones exactly. GreatCircleDistance converts each longitude to radians on
// its own, by a product and a quotient that each round by at most 2^-53 of
// their size; so the difference of two close longitudes is off by at most
// 4 x 2^-53 x 1e4 x pi / 180 = 7.8e-14 radians, and the distance by at most
// 4.9e-7 m on this sphere: under half of kAbsoluteSlackMetres, which leaves
// the rest for the nanometres the function rounds by at small coordinates.
// At a million degrees the same comes to some 5e-5 m, far beyond it.
constexpr double kBoundedLongitude = 1e4;

// How far, in radians, a position derived from coordinates up to this size
// may lie from where it belongs (the rounding of a line's division points),
// and more than what converting such coordinates to radians adds to the
// error of GreatCircleDistance.
inline double CoordinateSlack(double largestCoordinate)
{
    return 6e-15 * kRadiansPerDegree * largestCoordinate;
}

// Bounds on the cosine of every latitude between the two.
inline void CosineRange(double lat1, double lat2, double& low, double& high)
{
    const double nearPole = Max(Abs(lat1), Abs(lat2));
    const double nearEquator = (lat1 < 0) != (lat2 < 0) ? 0.0 : Min(Abs(lat1), Abs(lat2));
    low = Max(0.0, std::cos(nearPole * kRadiansPerDegree) - 1e-12);
    high = Min(1.0, std::cos(nearEquator * kRadiansPerDegree) + 1e-12);
}

// Latitudes within kBandDegrees of a reference, and what their cosines are
// known to lie between.
struct LatitudeBand {
    static constexpr double kBandDegrees = 0.05;
    // Farther than this in latitude from the reference lies beyond the band
    // by at least kBandDegrees - this, some three kilometres.
    static constexpr double kCentreDegrees = 0.02;
    static constexpr double kFarMetres = 3000.0;

    double reference = 0.0;
    double cosLow = 0.0;
    double cosHigh = 1.0;

    // Only for |reference| <= 89 degrees, where every latitude of the band
    // has a positive cosine.
    static LatitudeBand Around(double latitude)
    {
        LatitudeBand band;
        band.reference = latitude;
        const double cosine = std::cos(latitude * kRadiansPerDegree);
        const double spread = kBandDegrees * kRadiansPerDegree + 1e-12;  // |d cos| <= |d lat|
        band.cosLow = std::fmax(0.0, cosine - spread);
        band.cosHigh = std::fmin(1.0, cosine + spread);
        return band;
    }

    bool Holds(double latitude) const { return Abs(latitude - reference) <= kBandDegrees; }
};

inline double ShrinkFactor(double radians)
{
    const double f = 1.0 - radians * radians / 24.0;
    return f > 0.0 ? f : 0.0;
}

// Lower bound, in metres, on GreatCircleDistance between two positions that
// differ by the given degrees, where cosLow bounds both latitudes' cosines
// from below.
inline double DistanceLowerBound(double cosLow, double dLatDegrees, double dLngDegrees)
{
    const double dLat = Abs(dLatDegrees) * kRadiansPerDegree;
    const double dLng = Abs(dLngDegrees) * kRadiansPerDegree;
    const double a = dLat * ShrinkFactor(dLat);
    const double b = cosLow * dLng * ShrinkFactor(dLng);
    return std::sqrt(a * a + b * b) * kMetresPerRadian * (1.0 - kRelativeSlack) - kAbsoluteSlackMetres;
}

// Upper bound, in metres, on GreatCircleDistance, where cosHigh bounds both
// latitudes' cosines from above. Infinite beyond some sixty kilometres, where
// the series is not needed.
inline double DistanceUpperBound(double cosHigh, double dLatDegrees, double dLngDegrees)
{
    const double dLat = dLatDegrees * kRadiansPerDegree;
    const double dLng = dLngDegrees * kRadiansPerDegree * cosHigh;
    const double squared = dLat * dLat + dLng * dLng;
    if (!(squared <= 1e-4))
        return HUGE_VAL;
    return std::sqrt(squared) * (1.0 + squared / 7.0) * kMetresPerRadian * (1.0 + kRelativeSlack) +
           kAbsoluteSlackMetres;
}

inline double DistanceLowerBound(const LatitudeBand& band, const Point& p, const Point& x)
{
    return DistanceLowerBound(band.cosLow, x.lat - p.lat, x.lng - p.lng);
}

inline double DistanceUpperBound(const LatitudeBand& band, const Point& p, const Point& x)
{
    return DistanceUpperBound(band.cosHigh, x.lat - p.lat, x.lng - p.lng);
}

// SegmentDistance from p to the piece [a, b] lies between these, for a piece
// at most 2 x halfPieceMetres long and not shorter than
// kShortestBoundedPieceMetres unless of zero length. Below: the nearer end
// distance less half the piece (which moves no faster than the point does),
// or, tighter, the height over a piece whose nearer end is that far.
inline double SegmentLowerBound(double nearerEndLowerBound, double halfPieceMetres)
{
    return (nearerEndLowerBound - halfPieceMetres) * (1.0 - kRelativeSlack) - kAbsoluteSlackMetres;
}

inline double SegmentHeightLowerBound(double nearerEndLowerBound, double halfPieceMetres)
{
    const double end = nearerEndLowerBound > 0.0 ? nearerEndLowerBound : 0.0;
    const double squared = end * end - halfPieceMetres * halfPieceMetres;
    return std::sqrt(squared > 0.0 ? squared : 0.0) * (1.0 - kRelativeSlack) - kAbsoluteSlackMetres;
}

inline double SegmentUpperBound(double nearerEndUpperBound)
{
    return nearerEndUpperBound * (1.0 + kRelativeSlack) + kAbsoluteSlackMetres;
}

// A looser lower bound that holds for pieces far shorter than
// kShortestBoundedPieceMetres, whose heights rounding blurs: with m the
// nearer of the computed end distances and c the computed length,
// SegmentDistance >= m / 3 wherever m >= 2c and c >= 256u (m + c), with u
// = 2^-53 the rounding unit. Steps 2 to 4 return an end distance, so at
// least m. Step 5 is reached only if the farther end distance M has M^2 <=
// (m^2 + c^2)(1 + 4u), so M - m <= c / 4 + 2uM; then s - M and s - m are
// each at least 3c / 8 - 4u (m + c) > 0.35c, s >= m and s - c >= m / 2, so
// 2 sqrt(q) / c >= 0.49m. So a piece covers a point only if m <
// NearPieceReach(proximity, longest). The margin holds for c >= 1e-8 m and m
// up to some 300 km, far beyond the four cells a point searches.
constexpr double kShortestNearPieceMetres = 1e-8;

inline double NearPieceReach(double proximityMetres, double longestPieceMetres)
{
    return Max(2.0 * longestPieceMetres, 3.0 * proximityMetres);
}

}  // namespace trackmap
