#pragma once

#include <cmath>

#include "distance_bounds.h"
#include "plain_math.h"
#include "trackmap/distance.h"

namespace trackmap {

// GreatCircleDistance (a, p) > tail, settled by the distance bounds where
// they can: squared angles against thresholds derived once per tail and
// latitude band. Prepare sets up for one point p; Classify then judges the
// points held back against it.
class TailTest {
public:
    // What the bounds tell of a point: farther than the tail for certain,
    // within it for certain, or neither (then only the exact distance can).
    struct Verdict {
        bool beyond;
        bool within;
    };

    // False when the bounds do not serve p: every test is then exact.
    bool Prepare(const Point& p, double tail)
    {
        if (!(Abs(p.lat) <= kBoundedLatitude && Abs(p.lng) <= kPreparedLongitude))
            return false;
        if (!bandValid_ || !(Abs(p.lat - band_.reference) <= LatitudeBand::kCentreDegrees)) {
            band_ = LatitudeBand::Around(p.lat);
            bandValid_ = true;
            thresholdsTail_ = HUGE_VAL;
        }
        if (!(thresholdsTail_ == tail))
            SetThresholds(tail);
        return true;
    }

    // For the p of a Prepare that returned true.
    Verdict Classify(const Point& a, const Point& p) const
    {
        const double dLat = (a.lat - p.lat) * kRadiansPerDegree;
        const double dLng = (a.lng - p.lng) * kRadiansPerDegree;
        // Near p, a lies within the band and the bounded longitudes too.
        const bool nearInLatitude = Abs(dLat) <= kNearRadians;
        const bool nearInLongitude = Abs(dLng) <= kNearRadians;
        const bool near = nearInLatitude & nearInLongitude;
        const double latSquared = dLat * dLat;
        const double lngLow = dLng * band_.cosLow;
        const double lngHigh = dLng * band_.cosHigh;
        const bool beyond = near & (latSquared + lngLow * lngLow > beyondSquared_);
        const bool within = near & (latSquared + lngHigh * lngHigh < withinSquared_);
        return {beyond, within};
    }

    bool Farther(const Point& a, const Point& p, double tail)
    {
        if (Prepare(p, tail)) {
            const Verdict verdict = Classify(a, p);
            if (verdict.beyond)
                return true;
            if (verdict.within)
                return false;
        }
        return GreatCircleDistance(a, p) > tail;
    }

private:
    // A degree inside, so that the points near a prepared one stay within.
    static constexpr double kPreparedLongitude = kBoundedLongitude - 1.0;
    // Some three kilometres: from a prepared point, which lies within
    // kCentreDegrees of its band's reference, this reaches no farther than
    // kBandDegrees.
    static constexpr double kNearRadians = 5e-4;
    static_assert(LatitudeBand::kCentreDegrees + kNearRadians / kRadiansPerDegree * (1.0 + 1e-9) <
                      LatitudeBand::kBandDegrees,
                  "points near a prepared one lie within its band");

    void SetThresholds(double tail)
    {
        thresholdsTail_ = tail;
        // Beyond: DistanceLowerBound > tail (a distance is never negative).
        // Within: DistanceUpperBound <= tail.
        const double shrink = ShrinkFactor(kNearRadians) * kMetresPerRadian * (1.0 - kRelativeSlack);
        const double beyond = (tail + kAbsoluteSlackMetres) / shrink;
        beyondSquared_ = tail < 0 ? -1.0 : beyond * beyond;
        const double within = (tail - kAbsoluteSlackMetres) / (kMetresPerRadian * (1.0 + kRelativeSlack));
        const double inside = within > 0.0 ? within / (1.0 + within * within / 7.0 + 1e-15) : -1.0;
        withinSquared_ = inside > 0.0 ? inside * inside : -1.0;
    }

    LatitudeBand band_;  // around the last point prepared
    bool bandValid_ = false;
    double thresholdsTail_ = HUGE_VAL;  // the tail the two thresholds are for
    double beyondSquared_ = 0.0;
    double withinSquared_ = 0.0;
};

}  // namespace trackmap
