// Filing the map: each line's piece count and the bins it passes through.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "grid_cells.h"
#include "road_grid.h"

namespace trackmap {

using namespace grid_cells;

namespace {

// Pieces longer than this (the cell term cuts lines at least every cell
// step) are measured exactly.
constexpr double kLongestBoundedPieceMetres = 2000.0;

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

// Bounds on the cosine of every latitude between the two.
void CosineRange(double lat1, double lat2, double& low, double& high)
{
    const double nearPole = Max(std::fabs(lat1), std::fabs(lat2));
    const double nearEquator = (lat1 < 0) != (lat2 < 0) ? 0.0 : Min(std::fabs(lat1), std::fabs(lat2));
    low = Max(0.0, std::cos(nearPole * kRadiansPerDegree) - 1e-12);
    high = Min(1.0, std::cos(nearEquator * kRadiansPerDegree) + 1e-12);
}

}  // namespace

void RoadGrid::Cosines(double lat1, double lat2, double& low, double& high, double& ratio)
{
    if (!buildBandValid_ || !buildBand_.Holds(lat1) || !buildBand_.Holds(lat2)) {
        if (!(std::fabs(lat1 - lat2) <= LatitudeBand::kBandDegrees)) {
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

// The usual case, the cell of the line before, is kept inline.
inline std::uint32_t RoadGrid::CellIndex(const CellKey& key)
{
    const std::uint64_t packed = PackKey(key);
    if (packed != lastKey_)
        NewCellIndex(packed);
    return lastIndex_;
}

void RoadGrid::NewCellIndex(std::uint64_t key)
{
    lastIndex_ = cellIndex_.FindOrAdd(key);
    lastKey_ = key;
}

inline void RoadGrid::File(std::uint32_t cell, std::uint32_t lists)
{
    if (cell != filingCell_) {
        filings_.push_back(kCellWord);
        filings_.push_back(cell);
        filingCell_ = cell;
    }
    filings_.push_back(lists | lineOpen_);
    lineOpen_ = 0;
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

void RoadGrid::OpenLine(std::uint32_t id)
{
    lineOpen_ = kLineStart | (id == lastFiled_ + 1 ? 0 : kAfterRoadEnd);
    lastFiled_ = id;
}

double RoadGrid::AddLine(const Point& prev, const Point& cur, double proximityMetres)
{
    const bool bounded = Bounded(prev) && Bounded(cur);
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
    double terms = 0.0;
    bool measured = false;
    if (bounded) {
        double cosRatio = buildRatio_;
        if (buildBandValid_ && buildBand_.Holds(prev.lat) && buildBand_.Holds(cur.lat)) {
            cosLow = buildBand_.cosLow;
            cosHigh = buildBand_.cosHigh;
        } else {
            Cosines(prev.lat, cur.lat, cosLow, cosHigh, cosRatio);
        }
        const double x = dLat * kRadiansPerDegree;
        const double y = dLng * kRadiansPerDegree;
        angle = std::sqrt(x * x + y * y * cosLow * cosLow);
        const double widest = Max(std::fabs(x), std::fabs(y));
        const double upperSquared = x * x + y * y * cosHigh * cosHigh;
        lowFactor = ShrinkFactor(widest) * kMetresPerRadian * (1.0 - kRelativeSlack);
        highFactor = upperSquared <= 1e-4 ? (cosLow > 0.0 ? Max(cosRatio, 1.0) : HUGE_VAL) *
                                                (1.0 + upperSquared / 7.0) * kMetresPerRadian * (1.0 + kRelativeSlack)
                                          : HUGE_VAL;
        // The length term is monotonic in the length: where it is the same
        // for both bounds, it is the same for the exact length.
        if (proximityMetres > 0) {
            // trunc(length / proximity * 4), rounded twice, lies within a
            // relative 3e-16 of length x (4 / proximity): where that whole
            // interval has one integer part, that is the term.
            if (lengthTermsFor_ != proximityMetres) {
                lengthTermsFor_ = proximityMetres;
                termsPerMetre_ = 4 / proximityMetres;
            }
            const double shortest = Max(angle * lowFactor - kAbsoluteSlackMetres, 0.0);
            const double longest = angle * highFactor + kAbsoluteSlackMetres;
            // Never negative: below kMaxPiecesPerLine truncation is the floor.
            const double lowest = shortest * termsPerMetre_ * (1.0 - 1e-15);
            const double low = static_cast<double>(static_cast<std::int32_t>(lowest < kMaxPiecesPerLine ? lowest : 0.0));
            const double high = longest * termsPerMetre_ * (1.0 + 1e-15);
            if (lowest < kMaxPiecesPerLine && high >= low && high < low + 1.0) {
                const double cellTerm = CellCountTerm(prev, cur);
                terms = cellTerm < low ? low : cellTerm;
                measured = true;
            }
        } else {
            terms = PieceCountTerms(prev, cur, 0.0, proximityMetres);
            measured = true;
        }
    }
    if (!measured)
        terms = PieceCountTerms(prev, cur, GreatCircleDistance(cur, prev), proximityMetres);
    if (!(terms <= kMaxPiecesPerLine))
        return terms;

    if (finished_)
        Reopen();
    // A line that goes on from where the last one ended starts at that
    // line's end record; any other begins a road of its own.
    const bool continues = lines_.size() > 0 && SameBits(lines_[lines_.size() - 1].start, prev);
    if (!continues)
        lines_.Append().start = prev;
    const auto id = static_cast<std::uint32_t>(lines_.size() - 1);
    Line& line = lines_[id];
    line.n = static_cast<std::int32_t>(terms);
    line.halfPieceMetres = kExactOnly;
    if (bounded) {
        // Each piece spans 1 / count of the line in degrees, to within the
        // rounding of the division points (`slack` radians either way).
        const double count = terms + 1.0;
        const double slack = 6e-15 * kRadiansPerDegree *
                             Max(Max(std::fabs(prev.lat), std::fabs(cur.lat)), Max(std::fabs(prev.lng), std::fabs(cur.lng)));
        const double step = angle / count;
        const double longest = (step + slack) * highFactor + kAbsoluteSlackMetres;
        const double shortest = Max(step - slack, 0.0) * lowFactor - kAbsoluteSlackMetres;
        const bool zeroLength = SameBits(prev, cur);
        if (longest <= kLongestBoundedPieceMetres && (zeroLength || shortest >= kShortestBoundedPieceMetres)) {
            // Rounded to float from a little above, so never below.
            const float half = static_cast<float>(zeroLength ? 0.0 : longest * (0.5 + 1e-6));
            line.halfPieceMetres = half;
            maxHalfPieceMetres_ = Max(maxHalfPieceMetres_, static_cast<double>(half));
        }
    }
    const bool exactOnly = line.ExactOnly();
    const long n = line.n;
    lines_.Append().start = cur;  // the road's end until a line continues it
    OpenLine(id);
    if (exactOnly)
        PlaceByPieces(prev, cur, n);
    else
        PlaceByGeometry(prev, cur);
    if (lineOpen_)
        filings_.push_back(lineOpen_);  // filed nowhere, but counted
    lineOpen_ = 0;
    return terms;
}

// Every bin whose area the line passes through, with a margin for the
// rounding of the pieces' ends: walks the line bin row by bin row, and files
// each cell once with all its bins.
void RoadGrid::PlaceByGeometry(const Point& prev, const Point& cur)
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
            File(CellIndex({firstRow, westColumn}), BinBlock(rowFirst, rowLast, columnFirst, columnLast));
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
                    File(CellIndex({row, column}), bins);
            }
        }
        for (std::int64_t slot = 0; slot < kGathered; ++slot)
            if (gathered[slot] != 0)
                File(CellIndex({row, static_cast<std::int32_t>(firstColumn + slot)}), gathered[slot]);
    }
}

// The exact cells of every piece: for lines the bounds do not cover.
void RoadGrid::PlaceByPieces(const Point& prev, const Point& cur, long n)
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
        File(CellIndex(UnpackKey(key)), 1u << kExactList);
}

void RoadGrid::Finish()
{
    // Counted into offsets_[list + 2], summed so that offsets_[list + 1]
    // is where the list begins, then moved on by the filling to where it
    // ends, which is where the next begins.
    const size_t lists = static_cast<size_t>(cellIndex_.size()) * kListsPerCell;
    offsets_.assign(lists + 2, 0);
    size_t base = 0;
    for (size_t i = 0; i < filings_.size(); ++i) {
        std::uint32_t word = filings_[i];
        if (word == kCellWord) {
            base = static_cast<size_t>(filings_[++i]) * kListsPerCell;
            continue;
        }
        for (word &= kLineStart - 1; word != 0; word &= word - 1)
            ++offsets_[base + static_cast<size_t>(__builtin_ctz(word)) + 2];
    }
    for (size_t i = 2; i < offsets_.size(); ++i)
        offsets_[i] += offsets_[i - 1];
    members_.resize(offsets_.back());
    // The filings are read for the last time: each block goes as soon as
    // it is read, while the members take their place.
    std::uint32_t line = UINT32_MAX;
    for (size_t i = 0; i < filings_.size();) {
        const size_t blockEnd = std::min(filings_.size(), (i / kFilingBlock + 1) * kFilingBlock);
        for (; i < blockEnd; ++i) {
            std::uint32_t word = filings_[i];
            if (word == kCellWord) {
                base = static_cast<size_t>(filings_[++i]) * kListsPerCell;
                continue;
            }
            if (word & kLineStart)
                line += word & kAfterRoadEnd ? 2 : 1;
            for (word &= kLineStart - 1; word != 0; word &= word - 1)
                members_[offsets_[base + static_cast<size_t>(__builtin_ctz(word)) + 1]++] = line;
        }
        filings_.ReleaseBefore(blockEnd);
    }
    offsets_.pop_back();
    filings_.clear();
    filingCell_ = UINT32_MAX;
    finished_ = true;
    haveCandidates_ = false;
    quickFor_ = -1.0;
    lastHit_ = -1;
    coverReuseSquared_ = -1.0;
}

// More map after the track has begun: back to the form that grows, each
// line's lists gathered again from the lists' members.
void RoadGrid::Reopen()
{
    std::vector<std::uint64_t> filed;
    filed.reserve(members_.size());
    for (size_t list = 0; list + 1 < offsets_.size(); ++list)
        for (std::uint32_t i = offsets_[list]; i < offsets_[list + 1]; ++i)
            filed.push_back(static_cast<std::uint64_t>(members_[i]) << 32 | list);
    std::vector<std::uint32_t>().swap(offsets_);
    decltype(members_)().swap(members_);
    std::sort(filed.begin(), filed.end());
    size_t next = 0;
    lastFiled_ = UINT32_MAX;
    for (size_t line = 0; line < lines_.size(); ++line) {
        if (!IsLine(line))
            continue;
        OpenLine(static_cast<std::uint32_t>(line));
        while (next < filed.size() && (filed[next] >> 32) == line) {
            const auto cell = static_cast<std::uint32_t>(filed[next] & UINT32_MAX) / kListsPerCell;
            std::uint32_t lists = 0;
            for (; next < filed.size() && filed[next] >> 32 == line &&
                   static_cast<std::uint32_t>(filed[next] & UINT32_MAX) / kListsPerCell == cell;
                 ++next)
                lists |= 1u << (static_cast<std::uint32_t>(filed[next] & UINT32_MAX) % kListsPerCell);
            File(cell, lists);
        }
        if (lineOpen_)
            filings_.push_back(lineOpen_);
    }
    lineOpen_ = 0;
    finished_ = false;
    haveCandidates_ = false;
    quickFor_ = -1.0;
    lastHit_ = -1;
    coverReuseSquared_ = -1.0;
}

RoadGrid::PieceLists RoadGrid::Pieces() const
{
    PieceLists lists;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        for (long j = 0; j <= line.n; ++j) {
            const Segment piece = PieceOf(line.start, EndOf(i), line.n, j);
            const CellKey key = CellOf(piece.a);
            lists[{key.lat, key.lng}].push_back(piece);
        }
    }
    return lists;
}

}  // namespace trackmap
