#pragma once

#include <cmath>
#include <cstdint>

#include "grid_cells.h"
#include "plain_math.h"
#include "road_pieces.h"

namespace trackmap {

// A run of piece numbers [first, last] of one line; empty when first > last.
struct PieceSpan {
    std::int64_t first = 0;
    std::int64_t last = -1;
    bool Empty() const { return first > last; }
    PieceSpan Within(const PieceSpan& other) const
    {
        return {first > other.first ? first : other.first, last < other.last ? last : other.last};
    }
};

// The division points i (0 to n + 1) whose coordinate on one axis, running
// from `from` to `to`, can fall in the cells `cell` and `cell` + 1. Point i
// is within 4 ulp of from + (to - from) i / (n + 1) (two products, a sum and
// a quotient, each rounded once), and the cell of a coordinate is fuzzy by
// the rounding of its product with 200: the margin holds both, and a
// division point past an end of the range found is farther out still.
inline PieceSpan DivisionPointsInCells(double from, double to, std::int64_t n, std::int32_t cell)
{
    const PieceSpan all{0, n + 1};
    // Saturated cells hold every coordinate beyond them, and coordinates
    // this large would overflow the products: no narrowing.
    constexpr std::int32_t kFarthestCell = 1 << 30;
    if (!(cell > -kFarthestCell && cell < kFarthestCell && Abs(from) + Abs(to) <= kLargestCutCoordinate))
        return all;
    const double low = grid_cells::CellLow(cell);
    const double high = grid_cells::CellLow(cell + 1) + grid_cells::CellWidth(cell + 1);
    const double margin =
        grid_cells::kPlacementMarginDegrees + 1e-15 * (Abs(from) + Abs(to) + Abs(low) + Abs(high));
    const double span = to - from;
    if (span == 0.0)
        return from >= low - margin && from <= high + margin ? all : PieceSpan{};
    double lowShare = (low - margin - from) / span;
    double highShare = (high + margin - from) / span;
    if (span < 0.0) {
        const double swap = lowShare;
        lowShare = highShare;
        highShare = swap;
    }
    // One more index either side for the rounding of these shares.
    const double count = static_cast<double>(n) + 1.0;
    const double first = std::floor(lowShare * count) - 1.0;
    const double last = std::ceil(highShare * count) + 1.0;
    if (!(first <= count && last >= 0.0))
        return {};
    return {first > 0.0 ? static_cast<std::int64_t>(first) : 0, last < count ? static_cast<std::int64_t>(last) : n + 1};
}

// The pieces j (0 to n) of the line from prev to cur whose first end can lie
// in the 2 x 2 cells from `base`: a piece's first end is one of its division
// points j and j + 1. Without deriving a piece, so that a line of millions of
// pieces costs a track point only the few filed near it.
inline PieceSpan PiecesFiledNear(const Point& prev, const Point& cur, std::int64_t n, const CellKey& base)
{
    const PieceSpan points = DivisionPointsInCells(prev.lat, cur.lat, n, base.lat)
                                 .Within(DivisionPointsInCells(prev.lng, cur.lng, n, base.lng));
    if (points.Empty())
        return {};
    const std::int64_t last = n > 0 ? n : 0;
    return PieceSpan{points.first - 1, points.last}.Within({0, last});
}

}  // namespace trackmap
