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
    if (!grid.AddLine(prev, cur, proximity))
        throw std::length_error("the map line from " + Describe(prev) + " to " + Describe(cur) +
                                " is too long to cut at a proximity of " + FormatGeneral(proximity, 6) + " m");
    lastPoint = cur;
}

void CGapscout::HandOnStretch()
{
    output->BeginTrack(0, "", 0.0);
    for (const auto& [point, time] : buffer)
        output->AddPoint(point, time);
    buffer.clear();
    inNewStretch = false;
}

// Trims the lead-in from its oldest end, stopping at the first point within
// the tail. Inline: it runs for most track points, and a call of its own
// adds a sixth to its instructions.
inline void CGapscout::TrimLeadIn(const Point& p)
{
    const bool bounded = tailTest.Prepare(p, tail);
    while (!buffer.empty()) {
        const Point& oldest = buffer.front().first;
        const TailTest::Verdict verdict = bounded ? tailTest.Classify(oldest, p) : TailTest::Verdict{false, false};
        if (!verdict.beyond && (verdict.within || !(GreatCircleDistance(oldest, p) > tail)))
            return;
        buffer.pop_front();
    }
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
        if (tailTest.Farther(lastPoint, p, tail))
            HandOnStretch();
    } else {
        TrimLeadIn(p);
    }
    buffer.emplace_back(p, t);
}

}  // namespace trackmap
