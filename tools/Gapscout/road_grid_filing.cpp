// Filing the map: each line's piece count and the bins it passes through.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "grid_cells.h"
#include "road_grid.h"

namespace trackmap {

using namespace grid_cells;

namespace {

// Pieces longer than this (the cell term cuts lines at least every cell
// step) are measured exactly.
constexpr double kLongestBoundedPieceMetres = 2000.0;

constexpr size_t kRunsLookedBack = 4;

// A line cut into fewer pieces than this whose pieces are too short for the
// bounds has them all measured: few enough to be cheap.
constexpr double kLeastNearPieces = 64;
// And one whose pieces are longer than this, too: short pieces are what
// TestNearPieces saves measuring, and its reach stays within the band.
constexpr double kLongestNearPieceMetres = 1.0;

// One comparison, not one per coordinate.
bool SameBits(const Point& p, const Point& q)
{
    std::uint64_t a[2];
    std::uint64_t b[2];
    static_assert(sizeof a == sizeof p, "a point is two doubles");
    std::memcpy(a, &p, sizeof a);
    std::memcpy(b, &q, sizeof b);
    return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
}

// How far, in radians, the division points of a line may lie from where
// they belong.
double DivisionSlack(const Point& prev, const Point& cur)
{
    return CoordinateSlack(Max(Max(Abs(prev.lat), Abs(cur.lat)), Max(Abs(prev.lng), Abs(cur.lng))));
}

// What bounds the length of a line from above per radian of its angle in
// the plane scaled by the lower cosine (DistanceUpperBound), for a line of
// `upperSquared` squared radians in the plane scaled by the upper cosine;
// infinite beyond the series.
double UpperFactor(double upperSquared, double cosLow, double cosRatio)
{
    if (!(upperSquared <= 1e-4))
        return HUGE_VAL;
    return (cosLow > 0.0 ? Max(cosRatio, 1.0) : HUGE_VAL) * (1.0 + upperSquared / 7.0) * kMetresPerRadian *
           (1.0 + kRelativeSlack);
}

bool Finite(const Point& p) { return std::isfinite(p.lat) && std::isfinite(p.lng); }

}  // namespace

void RoadGrid::Cosines(double lat1, double lat2, double& low, double& high, double& ratio)
{
    if (!buildBandValid_ || !buildBand_.Holds(lat1) || !buildBand_.Holds(lat2)) {
        if (!(Abs(lat1 - lat2) <= LatitudeBand::kBandDegrees)) {
            CosineRange(lat1, lat2, low, high);
            ratio = high / low;
            return;
        }
        buildBand_ = LatitudeBand::Around(lat1);
        buildBandValid_ = true;
        buildRatio_ = buildBand_.cosHigh / buildBand_.cosLow;
    }
    low = buildBand_.cosLow;
    high = buildBand_.cosHigh;
    ratio = buildRatio_;
}

// The bins of rows [rowFirst, rowLast] and columns [columnFirst,
// columnLast] of a cell: the columns' run copied into each row by one
// multiplication, whose copies cannot carry into each other.
std::uint32_t RoadGrid::BinBlock(int rowFirst, int rowLast, int columnFirst, int columnLast)
{
    constexpr std::uint32_t kFirstColumnOfEachRow = 0x1111;
    static_assert(kBinsPerSide == 4, "one bit per row in kFirstColumnOfEachRow");
    const std::uint32_t columns = ((2u << (columnLast - columnFirst)) - 1) << columnFirst;
    const std::uint32_t rows = kFirstColumnOfEachRow >> (kBinsPerSide * (kBinsPerSide - 1 - (rowLast - rowFirst)))
                                                          << (kBinsPerSide * rowFirst);
    return columns * rows;
}

// The piece count terms and, for a line the bounds serve, half the longest
// piece: the length is measured with GreatCircleDistance only where the
// bounds on it leave the length term open.
RoadGrid::LineCut RoadGrid::CutLine(const Point& prev, const Point& cur, double proximityMetres)
{
    const bool bounded = Bounded(prev) && Bounded(cur);
    // Beyond the bounded latitudes the pieces' lengths are still bounded,
    // for TestNearPieces, with the cosines of the line's own latitudes.
    const bool onTheEarth = bounded || (OnTheEarth(prev) && OnTheEarth(cur));
    double cosLow = 0.0;
    double cosHigh = 1.0;
    const double dLat = cur.lat - prev.lat;
    const double dLng = cur.lng - prev.lng;
    // The line's angle in the plane scaled by the lower cosine, and what
    // bounds the exact length from below and above (DistanceLowerBound and
    // DistanceUpperBound from one square root).
    double angle = 0.0;
    double lowFactor = 0.0;
    double highFactor = 0.0;
    double upperSquared = 0.0;
    double cosRatio = buildRatio_;
    LineCut cut;
    bool measured = false;
    if (onTheEarth) {
        if (!bounded) {
            CosineRange(prev.lat, cur.lat, cosLow, cosHigh);
            cosRatio = cosLow > 0.0 ? cosHigh / cosLow : HUGE_VAL;
        } else if (buildBandValid_ && buildBand_.Holds(prev.lat) && buildBand_.Holds(cur.lat)) {
            cosLow = buildBand_.cosLow;
            cosHigh = buildBand_.cosHigh;
        } else {
            Cosines(prev.lat, cur.lat, cosLow, cosHigh, cosRatio);
        }
        const double x = dLat * kRadiansPerDegree;
        const double y = dLng * kRadiansPerDegree;
        angle = std::sqrt(x * x + y * y * cosLow * cosLow);
        const double widest = Max(Abs(x), Abs(y));
        upperSquared = x * x + y * y * cosHigh * cosHigh;
        lowFactor = ShrinkFactor(widest) * kMetresPerRadian * (1.0 - kRelativeSlack);
        highFactor = UpperFactor(upperSquared, cosLow, cosRatio);
        // The length term is monotonic in the length: where it is the same
        // for both bounds, it is the same for the exact length.
        if (bounded && proximityMetres > 0) {
            // trunc(length / proximity * 4), rounded twice, lies within a
            // relative 3e-16 of length x (4 / proximity): where that whole
            // interval has one integer part, that is the term.
            const double termsPerMetre = TermsPerMetre(proximityMetres);
            const double shortest = Max(angle * lowFactor - kAbsoluteSlackMetres, 0.0);
            const double longest = angle * highFactor + kAbsoluteSlackMetres;
            // Never negative: below kMaxPiecesPerLine truncation is the floor.
            const double lowest = shortest * termsPerMetre * (1.0 - 1e-15);
            const double low = static_cast<double>(static_cast<std::int32_t>(lowest < kMaxPiecesPerLine ? lowest : 0.0));
            const double high = longest * termsPerMetre * (1.0 + 1e-15);
            if (lowest < kMaxPiecesPerLine && high >= low && high < low + 1.0) {
                const double cellTerm = CellCountTerm(prev, cur);
                cut.terms = cellTerm < low ? low : cellTerm;
                measured = true;
            }
        } else if (bounded) {
            cut.terms = PieceCountTerms(prev, cur, 0.0, proximityMetres);
            measured = true;
        }
    }
    if (!measured)
        cut.terms = PieceCountTerms(prev, cur, GreatCircleDistance(cur, prev), proximityMetres);
    if (!(cut.terms <= kMostPiecesPerLine) || !onTheEarth)
        return cut;

    // Each piece spans 1 / count of the line in degrees, to within the
    // rounding of the division points (`slack` radians either way). A long
    // line's pieces are bounded by their own angle, where the line's is
    // beyond the series of DistanceUpperBound.
    const double count = cut.terms + 1.0;
    const double step = angle / count;
    const double slack = DivisionSlack(prev, cur);
    double longest = (step + slack) * highFactor + kAbsoluteSlackMetres;
    if (!(longest < HUGE_VAL)) {
        // The piece's angle in the plane scaled by the upper cosine, which
        // needs no lower one.
        const double piece = std::sqrt(upperSquared) / count + slack;
        longest = DistanceUpperBound(1.0, piece / kRadiansPerDegree, 0.0);
    }
    const double shortest = Max(step - slack, 0.0) * lowFactor - kAbsoluteSlackMetres;
    const bool zeroLength = SameBits(prev, cur);
    // Rounded to float from a little above, so never below.
    const auto half = static_cast<float>(zeroLength ? 0.0 : longest * (0.5 + 1e-6));
    // A line of too many pieces to file lies in no bin, so its pieces may be
    // as long as they come for TestNearPieces.
    const bool filed = cut.terms <= kMaxPiecesPerLine;
    if (filed && bounded && longest <= kLongestBoundedPieceMetres &&
        (zeroLength || shortest >= kShortestBoundedPieceMetres)) {
        cut.halfPieceMetres = half;
    } else if (cut.terms >= kLeastNearPieces && (filed ? longest <= kLongestNearPieceMetres : longest < HUGE_VAL) &&
               shortest - slack * kMetresPerRadian >= kShortestNearPieceMetres) {
        // Too short for the bounds, but long enough against the rounding of
        // coordinates this large for TestNearPieces to skip those far off.
        cut.halfPieceMetres = -half;
    }
    return cut;
}

// True for a line that CutLine will surely find within kMaxPiecesPerLine,
// whichever latitude band it takes: such a line can be cut when its tile is
// first filed. An upper bound on its length without a square root: the
// cosines' ratio of any band that holds both latitudes is below 1.2, and the
// series of DistanceUpperBound holds below 0.009 radians.
bool RoadGrid::CanCutLater(const Point& prev, const Point& cur, double proximityMetres)
{
    if (!(Bounded(prev) && Bounded(cur) && proximityMetres > 0 && buildBandValid_ &&
          buildBand_.Holds(prev.lat) && buildBand_.Holds(cur.lat)))
        return false;
    const double angle = (Abs(cur.lat - prev.lat) + Abs(cur.lng - prev.lng)) * kRadiansPerDegree;
    // Also keeps the cell term, at most 200 per degree, far below the limit.
    constexpr double kMostAngle = 0.009;
    if (!(angle <= kMostAngle))
        return false;
    const double longest = angle * (1.2 * kMetresPerRadian * (1.0 + 1e-4)) + kAbsoluteSlackMetres;
    return longest * TermsPerMetre(proximityMetres) <= kMaxPiecesPerLine;
}

bool RoadGrid::AddLine(const Point& prev, const Point& cur, double proximityMetres)
{
    // Lines left uncut are cut at the proximity they came with.
    if (firstUncut_ != SIZE_MAX && !(uncutProximity_ == proximityMetres))
        CutEveryLine();
    const bool later = CanCutLater(prev, cur, proximityMetres);
    LineCut cut;
    if (!later) {
        // A piece with a coordinate that is not finite is no distance from
        // anything: such a line covers no point, however it is cut.
        if (!Finite(prev) || !Finite(cur))
            return true;
        cut = CutLine(prev, cur, proximityMetres);
        if (!(cut.terms <= kMaxPiecesPerLine)) {
            if (proximityMetres > 0 && proximityMetres < kLeastProximityMetres)
                return false;
            const double largest = Max(Max(Abs(prev.lat), Abs(cur.lat)), Max(Abs(prev.lng), Abs(cur.lng)));
            if (!(cut.terms <= kMostPiecesPerLine && largest <= kLargestCutCoordinate / 2))
                return true;  // see kMostPiecesPerLine
        }
    }

    if (finished_)
        Reopen();
    // A line that goes on from where the last one ended starts at that
    // line's end record; any other begins a road of its own.
    const bool continues = lines_.size() > 0 && SameBits(lines_[lines_.size() - 1].start, prev);
    if (!continues)
        lines_.Append().start = prev;
    const auto id = static_cast<std::uint32_t>(lines_.size() - 1);
    Line& line = lines_[id];
    if (later) {
        line.n = kNotCut;
        line.halfPieceMetres = 0.0f;
        if (firstUncut_ == SIZE_MAX)  // ids only grow
            firstUncut_ = id;
        uncutProximity_ = proximityMetres;
    } else if (!(cut.terms <= kMaxPiecesPerLine)) {
        line.n = kManyPieces;
        line.halfPieceMetres = cut.halfPieceMetres < 0.0f ? cut.halfPieceMetres : kExactOnly;
        manyPieceLines_.push_back({id, static_cast<std::int64_t>(cut.terms)});
        lines_.Append().start = cur;
        return true;
    } else {
        StoreCut(line, cut, prev, cur);
    }
    lines_.Append().start = cur;  // the road's end until a line continues it
    NoteLine(id, prev, cur);
    return true;
}

void RoadGrid::StoreCut(Line& line, const LineCut& cut, const Point& prev, const Point& cur)
{
    line.n = static_cast<std::int32_t>(cut.terms);
    line.halfPieceMetres = cut.halfPieceMetres;
    if (line.ExactOnly())
        return;
    maxHalfPieceMetres_ = Max(maxHalfPieceMetres_, line.HalfPiece());
    // Only those in the bins widen what a search looks at; the others lie
    // in the exact lists of their cells.
    if (line.MeasuredExactly() && Bounded(prev) && Bounded(cur))
        haveNearPieceLines_ = true;
}

const RoadGrid::Line& RoadGrid::CutIfUncut(std::uint32_t id)
{
    Line& line = lines_[id];
    if (line.WaitsToBeCut())
        StoreCut(line, CutLine(line.start, EndOf(id), uncutProximity_), line.start, EndOf(id));
    return line;
}

void RoadGrid::CutEveryLine()
{
    for (size_t id = firstUncut_; id < lines_.size(); ++id)
        CutIfUncut(static_cast<std::uint32_t>(id));
    firstUncut_ = SIZE_MAX;
}

double RoadGrid::TermsPerMetre(double proximityMetres)
{
    if (lengthTermsFor_ != proximityMetres) {
        lengthTermsFor_ = proximityMetres;
        termsPerMetre_ = 4 / proximityMetres;
    }
    return termsPerMetre_;
}

// Every bin whose area the line passes through, with a margin for the
// rounding of the pieces' ends: walks the line bin row by bin row, and files
// each cell once with all its bins.
template <typename Sink>
void RoadGrid::PlaceByGeometry(const Point& prev, const Point& cur, Sink&& file)
{
    const double margin = kPlacementMarginDegrees;
    const double latLow = Min(prev.lat, cur.lat) - margin;
    const double latHigh = Max(prev.lat, cur.lat) + margin;
    const double dLat = cur.lat - prev.lat;
    const double dLng = cur.lng - prev.lng;
    const std::int32_t firstRow = TruncatedCell(latLow * kCellsPerDegree);
    const std::int32_t lastRow = TruncatedCell(latHigh * kCellsPerDegree);

    // Most lines lie inside one cell: the bins of their box, a few more
    // than the line passes through at most.
    const double lngLowest = Min(prev.lng, cur.lng) - margin;
    const double lngHighest = Max(prev.lng, cur.lng) + margin;
    const std::int32_t westColumn = TruncatedCell(lngLowest * kCellsPerDegree);
    if (firstRow == lastRow && westColumn == TruncatedCell(lngHighest * kCellsPerDegree)) {
        int rowFirst = 0, rowLast = 0, columnFirst = 0, columnLast = 0;
        if (BinRange(firstRow, latLow, latHigh, kBinsPerSide, rowFirst, rowLast) &&
            BinRange(westColumn, lngLowest, lngHighest, kBinsPerSide, columnFirst, columnLast))
            file(CellKey{firstRow, westColumn}, BinBlock(rowFirst, rowLast, columnFirst, columnLast));
        return;
    }
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        const double rowLow = CellLow(row);
        const double binHeight = CellWidth(row) / kBinsPerSide;
        // The bins of the first few cells the line passes in this row,
        // gathered over the bin rows; cells farther along (a long line)
        // are filed bin row by bin row.
        constexpr std::int64_t kGathered = 4;
        std::uint32_t gathered[kGathered] = {};
        std::int32_t firstColumn = 0;
        bool haveFirst = false;
        for (int binRow = 0; binRow < kBinsPerSide; ++binRow) {
            const double bandLow = Max(rowLow + binRow * binHeight - margin, latLow);
            const double bandHigh = Min(rowLow + (binRow + 1) * binHeight + margin, latHigh);
            if (bandLow > bandHigh)
                continue;
            double from = 0.0;
            double to = 1.0;
            if (dLat != 0.0) {
                from = (bandLow - prev.lat) / dLat;
                to = (bandHigh - prev.lat) / dLat;
                if (from > to)
                    std::swap(from, to);
                from = Max(from, 0.0);
                to = Min(to, 1.0);
                if (from > to)
                    continue;
            }
            const double lngA = prev.lng + dLng * from;
            const double lngB = prev.lng + dLng * to;
            const double lngLow = Min(lngA, lngB) - margin;
            const double lngHigh = Max(lngA, lngB) + margin;
            const std::int32_t bandFirst = TruncatedCell(lngLow * kCellsPerDegree);
            const std::int32_t bandLast = TruncatedCell(lngHigh * kCellsPerDegree);
            if (!haveFirst) {
                // Bin rows after the first may start a column further west.
                firstColumn = bandFirst > std::numeric_limits<std::int32_t>::min() ? bandFirst - 1 : bandFirst;
                haveFirst = true;
            }
            for (std::int32_t column = bandFirst; column <= bandLast; ++column) {
                int first = 0;
                int last = 0;
                if (!BinRange(column, lngLow, lngHigh, kBinsPerSide, first, last))
                    continue;
                const std::uint32_t bins = BinBlock(binRow, binRow, first, last);
                const std::int64_t slot = static_cast<std::int64_t>(column) - firstColumn;
                if (slot >= 0 && slot < kGathered)
                    gathered[slot] |= bins;
                else
                    file(CellKey{row, column}, bins);
            }
        }
        for (std::int64_t slot = 0; slot < kGathered; ++slot)
            if (gathered[slot] != 0)
                file(CellKey{row, static_cast<std::int32_t>(firstColumn + slot)}, gathered[slot]);
    }
}

// The exact cells of every piece: for lines the bounds do not cover.
template <typename Sink>
void RoadGrid::PlaceByPieces(const Point& prev, const Point& cur, long n, Sink&& file)
{
    std::vector<std::uint64_t> keys;
    std::uint64_t previous = 0;
    for (long j = 0; j <= n; ++j) {
        const std::uint64_t key = PackKey(CellOf(PieceOf(prev, cur, n, j).a));
        if (j == 0 || key != previous)
            keys.push_back(key);
        previous = key;
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::uint64_t key : keys)
        file(UnpackKey(key), kExactLists);
}

// A line whose cells lie in at most 2 x 2 tiles is noted in those tiles;
// any other is filed at once. The rows are those PlaceByGeometry walks; the
// columns it derives by interpolation, which may round a little outside the
// line's box, so their margin is wider.
void RoadGrid::NoteLine(std::uint32_t id, const Point& prev, const Point& cur)
{
    const Line& line = lines_[id];
    // Bounded lines go in the bins, unless their pieces are all measured;
    // lines beyond the bounded latitudes in the exact lists of their cells.
    const bool inBins = !line.MeasuredExactly() || (!line.ExactOnly() && Bounded(prev) && Bounded(cur));
    if (inBins) {
        // Bounded: the cell numbers need no saturation.
        const auto tile = [](double degrees) {
            return static_cast<std::int32_t>(degrees * kCellsPerDegree) >> kTileShift;
        };
        constexpr double kColumnMargin = 10 * kPlacementMarginDegrees;
        const std::int32_t rowFirst = tile(Min(prev.lat, cur.lat) - kPlacementMarginDegrees);
        const std::int32_t rowLast = tile(Max(prev.lat, cur.lat) + kPlacementMarginDegrees);
        const std::int32_t columnFirst = tile(Min(prev.lng, cur.lng) - kColumnMargin);
        const std::int32_t columnLast = tile(Max(prev.lng, cur.lng) + kColumnMargin);
        if (rowFirst == rowLast && columnFirst == columnLast) {
            NoteInTile(id, PackKey({rowFirst, columnFirst}));
            return;
        }
        if (rowLast - rowFirst <= 1 && columnLast - columnFirst <= 1) {
            for (std::int32_t row = rowFirst; row <= rowLast; ++row)
                for (std::int32_t column = columnFirst; column <= columnLast; ++column)
                    NoteInTile(id, PackKey({row, column}));
            return;
        }
    }
    const auto file = [this, id](const CellKey& cell, std::uint32_t lists) {
        wideFilings_.push_back({PackKey(cell), lists, id});
    };
    if (inBins)
        PlaceByGeometry(prev, cur, file);
    else
        PlaceByPieces(prev, cur, line.n, file);
}

// Extends the tile's run among the last few where only a road end record
// lies between: a road along a tile's edge adds to the runs of both tiles.
void RoadGrid::NoteInTile(std::uint32_t id, std::uint64_t tile)
{
    const size_t runs = tileRuns_.size();
    for (size_t back = 1; back <= kRunsLookedBack && back <= runs; ++back) {
        TileRun& run = tileRuns_[runs - back];
        if (run.tile != tile)
            continue;
        if (id == run.last + 1 || (id == run.last + 2 && !IsLine(run.last + 1))) {
            run.last = id;
            return;
        }
        break;
    }
    tileRuns_.push_back({tile, id, id});
}

// The first track point: the tiles are ready to be filed.
void RoadGrid::Finish()
{
    const auto byTile = [](const TileRun& a, const TileRun& b) {
        return a.tile < b.tile || (a.tile == b.tile && a.first < b.first);
    };
    std::sort(tileRuns_.begin(), tileRuns_.end(), byTile);
    const auto tileOf = [](const WideFiling& filing) { return TileOf(UnpackKey(filing.cell)); };
    std::stable_sort(wideFilings_.begin(), wideFilings_.end(),
                     [&](const WideFiling& a, const WideFiling& b) { return tileOf(a) < tileOf(b); });
    ForgetFiledTiles();
    const auto tileFor = [this](std::uint64_t key) -> Tile& {
        const std::uint32_t number = tileIndex_.FindOrAdd(key);
        if (number == tiles_.size())
            tiles_.emplace_back();
        return tiles_[number];
    };
    for (size_t i = 0; i < tileRuns_.size();) {
        Tile& tile = tileFor(tileRuns_[i].tile);
        tile.runsBegin = static_cast<std::uint32_t>(i);
        for (const std::uint64_t key = tileRuns_[i].tile; i < tileRuns_.size() && tileRuns_[i].tile == key;)
            ++i;
        tile.runsEnd = static_cast<std::uint32_t>(i);
    }
    for (size_t i = 0; i < wideFilings_.size();) {
        const std::uint64_t key = tileOf(wideFilings_[i]);
        Tile& tile = tileFor(key);
        tile.wideBegin = static_cast<std::uint32_t>(i);
        while (i < wideFilings_.size() && tileOf(wideFilings_[i]) == key)
            ++i;
        tile.wideEnd = static_cast<std::uint32_t>(i);
    }
    offsets_.assign(1, 0);
    finished_ = true;
}

// More map after the track has begun: every tile is filed again when next
// needed, from the runs and wide filings, which grow on.
void RoadGrid::Reopen()
{
    ForgetFiledTiles();
    finished_ = false;
}

// The search's candidates and what the last points left behind refer to the
// cells, so they go with them.
void RoadGrid::ForgetFiledTiles()
{
    tiles_.clear();
    tileIndex_ = CellTable();
    cellIndex_ = CellTable();
    std::vector<std::uint32_t>().swap(offsets_);
    decltype(members_)().swap(members_);
    haveCandidates_ = false;
    quickFor_ = -1.0;
    lastHit_ = -1;
    coverReuseSquared_ = -1.0;
}

void RoadGrid::FileTilesAround(const CellKey& base)
{
    const std::uint64_t keys[4] = {TileOf(base), TileOf({base.lat + 1, base.lng}), TileOf({base.lat, base.lng + 1}),
                                   TileOf({base.lat + 1, base.lng + 1})};
    for (const std::uint64_t key : keys) {
        const std::uint32_t number = tileIndex_.FindNearby(key);
        if (number != CellTable::kAbsent && !tiles_[number].filed)
            FileTile(number);
    }
}

// The tile's cells are new: each takes the next cell number, its lists the
// next stretch of members_.
void RoadGrid::FileTile(std::uint32_t tileNumber)
{
    Tile& tile = tiles_[tileNumber];
    tile.filed = true;
    const std::uint64_t tileKey = tileIndex_.KeyOf(tileNumber);
    // Each filing as line << 32 | place in the tile << kListsPerCell | lists.
    tileFilings_.clear();
    const auto file = [&](std::uint32_t line, const CellKey& cell, std::uint32_t lists) {
        tileFilings_.push_back(static_cast<std::uint64_t>(line) << 32 |
                               static_cast<std::uint64_t>(PlaceInTile(cell)) << kListsPerCell | lists);
    };
    for (std::uint32_t r = tile.runsBegin; r < tile.runsEnd; ++r)
        for (std::uint32_t id = tileRuns_[r].first; id <= tileRuns_[r].last; ++id)
            if (IsLine(id)) {
                // Only a line cut after it was noted can turn out to be
                // measured exactly here: it goes to the exact lists of the
                // cells it passes.
                const std::uint32_t exact = CutIfUncut(id).ExactOnly() ? kExactLists : 0;
                PlaceByGeometry(lines_[id].start, EndOf(id), [&](const CellKey& cell, std::uint32_t lists) {
                    if (TileOf(cell) == tileKey)
                        file(id, cell, exact ? exact : lists);
                });
            }
    for (std::uint32_t w = tile.wideBegin; w < tile.wideEnd; ++w) {
        const WideFiling& filing = wideFilings_[w];
        file(filing.line, UnpackKey(filing.cell), CutIfUncut(filing.line).ExactOnly() ? kExactLists : filing.lists);
    }

    // Counted first, then moved on from where each list begins as it is filled.
    std::vector<std::uint32_t> ends(static_cast<size_t>(kCellsPerTile) * kListsPerCell, 0);
    const auto eachList = [&ends](std::uint64_t filing, auto&& visit) {
        constexpr std::uint32_t kListBits = (1u << kListsPerCell) - 1;
        const size_t first = static_cast<size_t>((filing >> kListsPerCell) & (kCellsPerTile - 1)) * kListsPerCell;
        for (auto lists = static_cast<std::uint32_t>(filing) & kListBits; lists != 0; lists &= lists - 1)
            visit(ends[first + static_cast<size_t>(__builtin_ctz(lists))]);
    };
    for (const std::uint64_t filing : tileFilings_)
        eachList(filing, [](std::uint32_t& end) { ++end; });
    // Counts to where each list begins, cell by cell in the tile's order.
    const CellKey origin = UnpackKey(tileKey);
    for (std::uint32_t place = 0; place < static_cast<std::uint32_t>(kCellsPerTile); ++place) {
        std::uint32_t* counts = &ends[place * kListsPerCell];
        if (std::all_of(counts, counts + kListsPerCell, [](std::uint32_t count) { return count == 0; }))
            continue;
        const std::int64_t row = static_cast<std::int64_t>(origin.lat) * kTileSide + (place >> kTileShift);
        const std::int64_t column = static_cast<std::int64_t>(origin.lng) * kTileSide + (place & (kTileSide - 1));
        cellIndex_.FindOrAdd(PackKey({static_cast<std::int32_t>(row), static_cast<std::int32_t>(column)}));
        for (int list = 0; list < kListsPerCell; ++list) {
            const std::uint32_t begin = offsets_.back();
            offsets_.push_back(begin + counts[list]);
            counts[list] = begin;
        }
    }
    members_.resize(offsets_.back());
    for (const std::uint64_t filing : tileFilings_) {
        const auto line = static_cast<std::uint32_t>(filing >> 32);
        eachList(filing, [this, line](std::uint32_t& end) { members_[end++] = line; });
    }
}

RoadGrid::PieceLists RoadGrid::Pieces() const
{
    PieceLists lists;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Lines of too many pieces to file are not among them.
        if (line.n == kManyPieces)
            continue;
        // A line not cut yet: its count by PieceCountTerms itself, which
        // CutLine's bounds always agree with.
        const long n = !line.WaitsToBeCut() ? line.n
                                         : static_cast<long>(PieceCountTerms(line.start, EndOf(i),
                                                                             GreatCircleDistance(EndOf(i), line.start),
                                                                             uncutProximity_));
        for (long j = 0; j <= n; ++j) {
            const Segment piece = PieceOf(line.start, EndOf(i), n, j);
            const CellKey key = CellOf(piece.a);
            lists[{key.lat, key.lng}].push_back(piece);
        }
    }
    return lists;
}

}  // namespace trackmap
