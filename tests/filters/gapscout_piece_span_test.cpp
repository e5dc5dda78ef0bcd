// Which pieces of a line a track point looks at: every piece filed under one
// of its four candidate cells, and not many more, however many the line has.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "synthetic_random.h"
#include "tools/Gapscout/piece_span.h"

namespace trackmap {
namespace {

struct Line {
    Point prev;
    Point cur;
    long n;
};

// Every piece whose first end lies in the 2 x 2 cells from `base` must be
// in the span; where the line's pieces are much longer than the rounding of
// cell boundaries, it may hold only a few pieces more than those.
void ExpectSpanHoldsThePiecesOfTheCells(const Line& line, const CellKey& base, bool tight, const std::string& what)
{
    const PieceSpan span = PiecesFiledNear(line.prev, line.cur, line.n, base);
    long inCells = 0;
    for (long j = 0; j <= line.n; ++j) {
        const CellKey key = CellOf(PieceOf(line.prev, line.cur, line.n, j).a);
        const bool filedNear = (key.lat == base.lat || key.lat == base.lat + 1) &&
                               (key.lng == base.lng || key.lng == base.lng + 1);
        if (!filedNear)
            continue;
        ++inCells;
        ASSERT_TRUE(j >= span.first && j <= span.last) << what << ", piece " << j;
    }
    const long spanned = span.Empty() ? 0 : span.last - span.first + 1;
    if (tight) {
        EXPECT_LE(spanned, inCells + 6) << what;
    }
}

TEST(GapscoutPieceSpanTest, HoldsEveryPieceOfTheCandidateCellsAndFewMore)
{
    bench::Random random(31);
    const Point places[] = {{0.0, 0.0}, {55.75, 37.6}, {-33.9, -151.2}, {0.004, -0.006}, {1e7, -1e7}};
    for (int round = 0; round < 300; ++round) {
        const size_t placeIndex = static_cast<size_t>(round) % std::size(places);
        const Point& place = places[placeIndex];
        // Lines of degrees, and lines a rounding of the cell boundaries long.
        const bool wide = random.Chance(0.5);
        const double reach = wide ? 0.02 : 1e-9;
        Line line{{place.lat + random.Uniform(-reach, reach), place.lng + random.Uniform(-reach, reach)},
                  {place.lat + random.Uniform(-reach, reach), place.lng + random.Uniform(-reach, reach)},
                  random.Chance(0.2) ? random.Below(3) : 1 + random.Below(40000)};
        if (random.Chance(0.2))
            line.cur.lat = line.prev.lat;  // along a parallel
        // The cells of a few of its pieces, and their neighbours.
        for (int k = 0; k < 4; ++k) {
            const CellKey key = CellOf(PieceOf(line.prev, line.cur, line.n, static_cast<long>(random.Below(static_cast<int>(line.n) + 1))).a);
            const CellKey base{key.lat - random.Below(2), key.lng - random.Below(2)};
            const bool earthly = placeIndex + 1 < std::size(places);  // the last lies beyond the narrowed cells
            ExpectSpanHoldsThePiecesOfTheCells(line, base, wide && earthly, "round " + std::to_string(round));
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(GapscoutPieceSpanTest, IsEmptyForCellsTheLineDoesNotReach)
{
    const Line line{{55.75, 37.6}, {55.76, 37.6}, 4000000};
    EXPECT_TRUE(PiecesFiledNear(line.prev, line.cur, line.n, CellOf({55.70, 37.6})).Empty());
    EXPECT_TRUE(PiecesFiledNear(line.prev, line.cur, line.n, CellOf({55.755, 37.61})).Empty());
    EXPECT_FALSE(PiecesFiledNear(line.prev, line.cur, line.n, CellOf({55.755, 37.6})).Empty());
}

}  // namespace
}  // namespace trackmap
