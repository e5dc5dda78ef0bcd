#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "plain_math.h"
#include "trackmap/geo.h"

namespace trackmap {

// How the finder cuts a map line into pieces and files each piece in a grid
// cell. Every result here must be reproduced bit for bit wherever a piece is
// derived again, so the arithmetic lives in this one place.

constexpr double kCellsPerDegree = 200;

// A line of more pieces than this is not filed in the grid's cells: a point
// near it measures the pieces where it lies instead.
constexpr double kMaxPiecesPerLine = 1 << 24;

// Up to here a piece number, n + 1 and n + 1 - i are exact as doubles, as
// the division points need them. A line of more pieces than
// kMaxPiecesPerLine is filed only up to this many, and with coordinates up
// to half kLargestCutCoordinate, where the cells of its division points can
// be worked out without deriving them all (PiecesFiledNear): ends 2.2e13
// degrees apart, or coordinates beyond 5e289 degrees, lie far outside
// anything a map holds.
constexpr double kMostPiecesPerLine = 4503599627370496.0;  // 2^52
constexpr double kLargestCutCoordinate = 1e290;

// The least positive proximity a run accepts. A line is cut into pieces of
// an eighth to a quarter of the proximity; below this they come near the
// micrometre to which the finder's distance bounds hold.
constexpr double kLeastProximityMetres = 1e-4;

// The coordinate x 200 truncated toward zero. Coordinates far outside the
// earth's range share the outermost cells instead of overflowing; the top
// one is left free so that the candidate cell above it exists. NaN goes to
// the lowest cell.
inline std::int32_t TruncatedCell(double scaled)
{
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max() - 1;
    if (!(scaled > kLowest))
        return kLowest;
    if (scaled >= kHighest)
        return kHighest;
    return static_cast<std::int32_t>(scaled);
}

struct CellKey {
    std::int32_t lat = 0;
    std::int32_t lng = 0;
    bool operator==(const CellKey& other) const { return lat == other.lat && lng == other.lng; }
    bool operator!=(const CellKey& other) const { return !(*this == other); }
};

// The cell a piece is filed under: that of its first end.
inline CellKey CellOf(const Point& point)
{
    return {TruncatedCell(point.lat * kCellsPerDegree), TruncatedCell(point.lng * kCellsPerDegree)};
}

// The lowest of the 2 x 2 cells searched around a track point.
inline CellKey BaseCellOf(const Point& point)
{
    return {TruncatedCell(point.lat * kCellsPerDegree - 0.5), TruncatedCell(point.lng * kCellsPerDegree - 0.5)};
}

// The greater of the cell term (no piece spans a cell step on either axis)
// and the length term (every piece shorter than about a quarter of the
// proximity), both truncated toward zero, as a double: the caller refuses
// more than kMaxPiecesPerLine, NaN included, as it must. `length` is the great-circle
// distance between the two ends.
inline double CellCountTerm(const Point& prev, const Point& cur)
{
    return std::trunc(Abs(cur.lng - prev.lng) * kCellsPerDegree) +
           std::trunc(Abs(cur.lat - prev.lat) * kCellsPerDegree);
}

inline double PieceCountTerms(const Point& prev, const Point& cur, double length, double proximityMetres)
{
    const double cellTerm = CellCountTerm(prev, cur);
    const double lengthTerm = proximityMetres > 0 ? std::trunc(length / proximityMetres * 4) : 0.0;
    return cellTerm < lengthTerm ? lengthTerm : cellTerm;
}

// Division point i of a line cut into n + 1 pieces:
// (prev x (n + 1 - i) + cur x i) / (n + 1), linear in degrees. For any
// integer type that holds n + 1: the 32-bit build converts a 64-bit integer
// to a double through memory, so lines of the grid's piece counts take
// `long`, and only those of more std::int64_t.
template <typename Index>
inline Point DivisionPoint(const Point& prev, const Point& cur, Index n, Index i)
{
    const double total = static_cast<double>(n + 1);
    const double before = static_cast<double>(n + 1 - i);
    const double after = static_cast<double>(i);
    return {(prev.lat * before + cur.lat * after) / total, (prev.lng * before + cur.lng * after) / total};
}

// Piece j (0 to n) of the line from prev to cur.
template <typename Index>
inline Segment PieceOf(const Point& prev, const Point& cur, Index n, Index j)
{
    if (n <= 0)
        return MakeSegment(cur, prev);
    return MakeSegment(DivisionPoint(prev, cur, n, j + 1), DivisionPoint(prev, cur, n, j));
}

}  // namespace trackmap
