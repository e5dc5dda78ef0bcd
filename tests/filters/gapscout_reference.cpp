#include "gapscout_reference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "trackmap/distance.h"
#include "trackmap/text/number_text.h"

namespace trackmap {

namespace {

constexpr double kCellsPerDegree = 200;

// Truncates toward zero, as a cell number must. Coordinates far outside the
// earth's range share the outermost cells instead of overflowing; the top
// one is left free so that the candidate cell above it exists.
std::int32_t TruncatedCell(double scaled)
{
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max() - 1;
    if (!(scaled > kLowest))
        return kLowest;
    if (scaled >= kHighest)
        return kHighest;
    return static_cast<std::int32_t>(scaled);
}

std::string Describe(const Point& point)
{
    return "(" + FormatGeneral(point.lat, 12) + ", " + FormatGeneral(point.lng, 12) + ")";
}

}  // namespace

ReferenceGapscout::ReferenceGapscout(ITrackAcceptor* outputTrack) : output(outputTrack) {}

bool ReferenceGapscout::AcceptBox(const Rect&) { return true; }

void ReferenceGapscout::AddPOI(int, const Point&, const wchar_t*) {}

// Areas are not roads: inLine stays false and their vertices file nothing.
void ReferenceGapscout::BeginPolygon(int, const wchar_t*) {}

void ReferenceGapscout::BeginPolyline(int, const wchar_t*)
{
    inLine = true;
    havePrev = false;
}

bool ReferenceGapscout::EndFeature()
{
    inLine = false;
    havePrev = false;
    return false;
}

// Files the line from the previous vertex to `cur`, cut into n + 1 equal
// pieces in degrees. n is the greater of the cell term (so that no piece
// spans a cell step on either axis) and the length term (so that every piece
// is shorter than about a quarter of the proximity).
void ReferenceGapscout::AddPoint(const Point& cur)
{
    if (!inLine)
        return;
    if (!havePrev) {
        lastPoint = cur;
        havePrev = true;
        return;
    }
    const Point prev = lastPoint;
    lastPoint = cur;
    // A piece with a coordinate that is not finite is no distance from
    // anything: such a line covers no point, however it is cut.
    if (!std::isfinite(prev.lat) || !std::isfinite(prev.lng) || !std::isfinite(cur.lat) || !std::isfinite(cur.lng))
        return;
    const double cellTerm = std::trunc(std::fabs(cur.lng - prev.lng) * kCellsPerDegree) +
                            std::trunc(std::fabs(cur.lat - prev.lat) * kCellsPerDegree);
    const double d = GreatCircleDistance(cur, prev);
    const double lengthTerm = proximity > 0 ? std::trunc(d / proximity * 4) : 0.0;
    const double terms = std::max(cellTerm, lengthTerm);
    if (!(terms <= kMaxPiecesPerLine)) {
        if (proximity > 0 && proximity < kLeastProximityMetres) {
            lastPoint = prev;
            throw std::length_error("the map line from " + Describe(prev) + " to " + Describe(cur) +
                                    " is too long to cut at a proximity of " + FormatGeneral(proximity, 6) + " m");
        }
        const double largest =
            std::max({std::fabs(prev.lat), std::fabs(cur.lat), std::fabs(prev.lng), std::fabs(cur.lng)});
        if (terms <= kMostPiecesPerLine && largest <= kLargestCoordinate)
            unstored.push_back({prev, cur, static_cast<std::int64_t>(terms)});
        return;
    }
    const auto n = static_cast<std::int64_t>(terms);
    for (std::int64_t j = 0; j <= n; ++j)
        FilePiece(PieceOf(prev, cur, n, j));
}

// Piece j of the line cut into n + 1 pieces at the division points
// P(i) = (prev x (n + 1 - i) + cur x i) / (n + 1): P(0) is prev, P(n + 1)
// is cur. With n <= 0 the line is one piece.
Segment ReferenceGapscout::PieceOf(const Point& prev, const Point& cur, std::int64_t n, std::int64_t j)
{
    if (n <= 0)
        return MakeSegment(cur, prev);
    const auto division = [&](std::int64_t i) {
        return Point{(prev.lat * static_cast<double>(n + 1 - i) + cur.lat * static_cast<double>(i)) /
                         static_cast<double>(n + 1),
                     (prev.lng * static_cast<double>(n + 1 - i) + cur.lng * static_cast<double>(i)) /
                         static_cast<double>(n + 1)};
    };
    return MakeSegment(division(j + 1), division(j));
}

// A piece is filed under the cell of its first end only, even where it
// reaches into a neighbouring cell.
void ReferenceGapscout::FilePiece(const Segment& piece)
{
    const CellKey key{TruncatedCell(piece.a.lat * kCellsPerDegree),
                      TruncatedCell(piece.a.lng * kCellsPerDegree)};
    grid[key].push_back(piece);
}

// Only the 2 x 2 cells from the base cell are searched, however large the
// proximity is against the cell size.
bool ReferenceGapscout::IsCovered(const Point& p) const
{
    const CellKey base{TruncatedCell(p.lat * kCellsPerDegree - 0.5),
                       TruncatedCell(p.lng * kCellsPerDegree - 0.5)};
    const CellKey candidates[] = {
        base,
        {base.first + 1, base.second},
        {base.first, base.second + 1},
        {base.first + 1, base.second + 1},
    };
    for (const CellKey& key : candidates) {
        const auto cell = grid.find(key);
        if (cell == grid.end())
            continue;
        for (const Segment& piece : cell->second) {
            if (SegmentDistance(piece, p) < proximity)
                return true;
        }
    }
    for (const UnstoredLine& line : unstored)
        for (std::int64_t j = 0; j <= line.n; ++j) {
            const Segment piece = PieceOf(line.prev, line.cur, line.n, j);
            const CellKey key{TruncatedCell(piece.a.lat * kCellsPerDegree), TruncatedCell(piece.a.lng * kCellsPerDegree)};
            if (std::find(std::begin(candidates), std::end(candidates), key) != std::end(candidates) &&
                SegmentDistance(piece, p) < proximity)
                return true;
        }
    return false;
}

void ReferenceGapscout::HandOnStretch()
{
    output->BeginTrack(0, "", 0.0);
    for (const auto& [point, time] : buffer)
        output->AddPoint(point, time);
    buffer.clear();
    inNewStretch = false;
}

void ReferenceGapscout::BeginTrack(int, const char*, double)
{
    if (inNewStretch)
        HandOnStretch();
    buffer.clear();
    inNewStretch = false;
}

// Distances here are straight great-circle distances between two points,
// not lengths along the track.
void ReferenceGapscout::AddPoint(const Point& p, double t)
{
    if (!IsCovered(p)) {
        lastPoint = p;
        inNewStretch = true;
    } else if (inNewStretch) {
        // The covered point that closes a stretch is not part of it: it
        // starts the next lead-in.
        if (GreatCircleDistance(lastPoint, p) > tail)
            HandOnStretch();
    } else {
        // Trim the lead-in from its oldest end, stopping at the first point
        // within the tail.
        while (!buffer.empty() && GreatCircleDistance(buffer.front().first, p) > tail)
            buffer.pop_front();
    }
    buffer.emplace_back(p, t);
}

}  // namespace trackmap
