#include "gapscout.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "trackmap/distance.h"
#include "trackmap/text/number_text.h"

namespace trackmap {

double proximity = 100.0;

namespace {

std::string Describe(const Point& point)
{
    return "(" + FormatGeneral(point.lat, 12) + ", " + FormatGeneral(point.lng, 12) + ")";
}

}  // namespace

CGapscout::CGapscout(ITrackAcceptor* outputTrack) : output(outputTrack) {}

bool CGapscout::AcceptBox(const Rect&) { return true; }

void CGapscout::AddPOI(int, const Point&, const wchar_t*) {}

// Areas are not roads: inLine stays false and their vertices file nothing.
void CGapscout::BeginPolygon(int, const wchar_t*) {}

void CGapscout::BeginPolyline(int, const wchar_t*)
{
    inLine = true;
    havePrev = false;
}

bool CGapscout::EndFeature()
{
    inLine = false;
    havePrev = false;
    return false;
}

// Files the line from the previous vertex to `cur`, cut into n + 1 equal
// pieces in degrees. n is the greater of the cell term (so that no piece
// spans a cell step on either axis) and the length term (so that every piece
// is shorter than about a quarter of the proximity).
void CGapscout::AddPoint(const Point& cur)
{
    if (!inLine)
        return;
    if (!havePrev) {
        lastPoint = cur;
        havePrev = true;
        return;
    }
    const Point prev = lastPoint;
    const double terms = grid.AddLine(prev, cur, proximity);
    if (!(terms <= kMaxPiecesPerLine))
        throw std::length_error("the map line from " + Describe(prev) + " to " + Describe(cur) +
                                " is too long to cut at a proximity of " + FormatGeneral(proximity, 6) + " m");
    lastPoint = cur;
}

// GreatCircleDistance (a, p) > tail, settled by the distance bounds where
// they can: squared angles against thresholds derived once per tail and band.
bool CGapscout::FartherThanTail(const Point& a, const Point& p)
{
    if (std::fabs(p.lat) <= kBoundedLatitude && std::fabs(p.lng) <= kBoundedLongitude &&
        std::fabs(a.lng) <= kBoundedLongitude) {
        if (!trackBandValid || !(std::fabs(p.lat - trackBand.reference) <= LatitudeBand::kCentreDegrees)) {
            trackBand = LatitudeBand::Around(p.lat);
            trackBandValid = true;
            thresholdsTail = HUGE_VAL;
        }
        const double dLat = (a.lat - p.lat) * kRadiansPerDegree;
        const double dLng = (a.lng - p.lng) * kRadiansPerDegree;
        if (trackBand.Holds(a.lat) && std::fabs(dLat) <= kNearRadians && std::fabs(dLng) <= kNearRadians) {
            if (!(thresholdsTail == tail)) {
                thresholdsTail = tail;
                // Beyond: DistanceLowerBound > tail (a distance is never
                // negative). Within: DistanceUpperBound <= tail.
                const double shrink = ShrinkFactor(kNearRadians) * kMetresPerRadian * (1.0 - kRelativeSlack);
                const double beyond = (tail + kAbsoluteSlackMetres) / shrink;
                tailBeyondSquared = tail < 0 ? -1.0 : beyond * beyond;
                const double within = (tail - kAbsoluteSlackMetres) / (kMetresPerRadian * (1.0 + kRelativeSlack));
                const double inside = within > 0.0 ? within / (1.0 + within * within / 7.0 + 1e-15) : -1.0;
                tailWithinSquared = inside > 0.0 ? inside * inside : -1.0;
            }
            const double lngLow = dLng * trackBand.cosLow;
            if (dLat * dLat + lngLow * lngLow > tailBeyondSquared)
                return true;
            const double lngHigh = dLng * trackBand.cosHigh;
            if (dLat * dLat + lngHigh * lngHigh < tailWithinSquared)
                return false;
        }
    }
    return GreatCircleDistance(a, p) > tail;
}

void CGapscout::HandOnStretch()
{
    output->BeginTrack(0, "", 0.0);
    for (const auto& [point, time] : buffer)
        output->AddPoint(point, time);
    buffer.clear();
    inNewStretch = false;
}

void CGapscout::BeginTrack(int, const char*, double)
{
    if (inNewStretch)
        HandOnStretch();
    buffer.clear();
    inNewStretch = false;
}

// Distances here are straight great-circle distances between two points,
// not lengths along the track.
void CGapscout::AddPoint(const Point& p, double t)
{
    if (!grid.IsCovered(p, proximity)) {
        lastPoint = p;
        inNewStretch = true;
    } else if (inNewStretch) {
        // The covered point that closes a stretch is not part of it: it
        // starts the next lead-in.
        if (FartherThanTail(lastPoint, p))
            HandOnStretch();
    } else {
        // Trim the lead-in from its oldest end, stopping at the first point
        // within the tail.
        while (!buffer.empty() && FartherThanTail(buffer.front().first, p))
            buffer.pop_front();
    }
    buffer.emplace_back(p, t);
}

}  // namespace trackmap
