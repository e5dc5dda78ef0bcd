#include "road_grid.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

namespace trackmap {

namespace {

// Plain comparisons: std::fmin and std::fmax become library calls.
inline double Min(double a, double b) { return b < a ? b : a; }
inline double Max(double a, double b) { return b > a ? b : a; }

// Beyond this the bounds would reach past their latitude band.
constexpr double kBoundedProximityMetres = 1000.0;
constexpr double kBoundedReachMetres = 2500.0;
// Pieces longer than this (the cell term cuts lines at least every cell
// step) are measured exactly.
constexpr double kLongestBoundedPieceMetres = 2000.0;
// Margin, in degrees, for the rounding of positions derived from a line.
constexpr double kPlacementMarginDegrees = 1e-9;
// How far beyond the proximity a scan looks, so that the points after it
// can be found uncovered without a scan of their own.
constexpr double kClearanceMetres = 20.0;
constexpr double kClearanceShare = 0.5;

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

// The span of cell k in degrees: cell 0 reaches from -1/200 to +1/200.
// Multiplied rather than divided: bins are placed and looked up with a
// margin far wider than the rounding.
constexpr double kDegreesPerCell = 1.0 / kCellsPerDegree;

double CellLow(std::int32_t k)
{
    return (static_cast<double>(k) - static_cast<double>(k <= 0)) * kDegreesPerCell;
}

double CellWidth(std::int32_t k) { return k == 0 ? 2.0 * kDegreesPerCell : kDegreesPerCell; }

// Bins of a cell that [low, high] overlaps, as [first, last]; false if none.
bool BinRange(std::int32_t cell, double low, double high, int bins, int& first, int& last)
{
    const double origin = CellLow(cell);
    const double perDegree = (cell == 0 ? 0.5 : 1.0) * kCellsPerDegree * bins;
    // Within [0, bins) truncation is the floor, and the clamps take the
    // rest: no floor needed.
    const double from = (low - origin) * perDegree;
    const double to = (high - origin) * perDegree;
    if (!((to >= 0.0) & (from < bins)))
        return false;
    first = static_cast<int>(Max(from, 0.0));
    last = static_cast<int>(Min(to, bins - 1.0));
    return true;
}

std::uint64_t PackKey(const CellKey& key)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.lat)) << 32) |
           static_cast<std::uint32_t>(key.lng);
}

CellKey UnpackKey(std::uint64_t key)
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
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

// Looks up the four candidate cells when the point has left the last ones;
// true when they changed.
void RoadGrid::RefreshCandidates(const CellKey& base)
{
    candidates_.base = base;
    const CellKey keys[4] = {base, {base.lat + 1, base.lng}, {base.lat, base.lng + 1}, {base.lat + 1, base.lng + 1}};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t found = cellIndex_.FindNearby(PackKey(keys[i]));
        candidates_.cells[i] = found == CellTable::kAbsent ? -1 : static_cast<std::int64_t>(found);
    }
    // The four cells together, a little inside.
    block_.latLow = CellLow(base.lat) + kPlacementMarginDegrees;
    block_.latHigh = CellLow(base.lat + 1) + CellWidth(base.lat + 1) - kPlacementMarginDegrees;
    block_.lngLow = CellLow(base.lng) + kPlacementMarginDegrees;
    block_.lngHigh = CellLow(base.lng + 1) + CellWidth(base.lng + 1) - kPlacementMarginDegrees;
    haveCandidates_ = true;
    clearMetres_ = -1.0;
    coverReuseSquared_ = -1.0;
}

bool RoadGrid::TestLineExactly(const Line& line, const Point& end, const Point& point, double proximityMetres) const
{
    for (long j = 0; j <= line.n; ++j) {
        const Segment piece = PieceOf(line.start, end, line.n, j);
        if (candidates_.Contains(CellOf(piece.a)) && SegmentDistance(piece, point) < proximityMetres)
            return true;
    }
    return false;
}

void RoadGrid::SetThresholds(double proximityMetres)
{
    if (thresholdsFor_ == proximityMetres && thresholdBand_ == band_.reference)
        return;
    thresholdsFor_ = proximityMetres;
    thresholdBand_ = band_.reference;
    coverReuseSquared_ = -1.0;
    // An end nearer than sqrt(coverSquared_) radians (cosines from above)
    // brings the piece nearer than the proximity: SegmentUpperBound of
    // DistanceUpperBound, solved for the angle.
    const double within = ((proximityMetres - kAbsoluteSlackMetres) / (1.0 + kRelativeSlack) - kAbsoluteSlackMetres) /
                          (kMetresPerRadian * (1.0 + kRelativeSlack));
    const double cover = within > 0.0 ? within / (1.0 + within * within / 7.0 + 1e-15) : 0.0;
    coverSquared_ = cover * cover;
    coverRadius_ = cover;
    // SegmentHeightLowerBound reaches the proximity once the nearer end is
    // sqrt(P^2 + half^2) <= P + half^2 / 2P away.
    heightProximity_ = (proximityMetres + kAbsoluteSlackMetres) / (1.0 - kRelativeSlack);
}

// The pieces of one line that can come within the proximity of the point,
// nearest first. The line is taken in the plane of radians with longitudes
// scaled by the band's lower cosine, where distances bound those on the
// sphere from below (parts outside the band lie farther than kFarMetres).
// Thresholds are compared squared, so most lines cost no square root.
RoadGrid::LineVerdict RoadGrid::TestLine(const Line& line, const Point& end, const Point& point,
                                         double proximityMetres) const
{
    const Point& prev = line.start;
    const Point& cur = end;
    LineVerdict verdict;
    const double cosLow = band_.cosLow;
    const double cosHigh = band_.cosHigh;
    const double ax = (prev.lat - point.lat) * kRadiansPerDegree;
    const double aLng = (prev.lng - point.lng) * kRadiansPerDegree;
    const double bx = (cur.lat - point.lat) * kRadiansPerDegree;
    const double bLng = (cur.lng - point.lng) * kRadiansPerDegree;
    const long n = line.n;
    const double count = static_cast<double>(n) + 1.0;

    // First without deriving a piece, in the plane scaled by the upper
    // cosine: the end of a piece nearest to the point's foot on the line is
    // at most half a piece from the foot (or is the line's end vertex, to
    // within rounding), and a piece inside the candidate cells is filed under
    // one of them.
    {
        const double wy0 = aLng * cosHigh;
        const double wx = bx - ax;
        const double wy = bLng * cosHigh - wy0;
        const double lengthSquared = wx * wx + wy * wy;
        double at = lengthSquared > 0.0 ? -(ax * wx + wy0 * wy) / lengthSquared : 0.0;
        double alongSquared = lengthSquared / (4.0 * count * count);
        if (!(at > 0.0 && at < 1.0)) {
            at = at > 0.0 ? 1.0 : 0.0;
            alongSquared = 0.0;
        }
        const double fx = ax + wx * at;
        const double fy = wy0 + wy * at;
        const double nearestEnd = (fx * fx + fy * fy + alongSquared) * (1.0 + 1e-9) + 1e-24;
        if (nearestEnd < coverSquared_) {
            const double footLat = prev.lat + (cur.lat - prev.lat) * at;
            const double footLng = prev.lng + (cur.lng - prev.lng) * at;
            const double stepLat = std::fabs(cur.lat - prev.lat) / count + kPlacementMarginDegrees;
            const double stepLng = std::fabs(cur.lng - prev.lng) / count + kPlacementMarginDegrees;
            if (footLat - stepLat > block_.latLow && footLat + stepLat < block_.latHigh &&
                footLng - stepLng > block_.lngLow && footLng + stepLng < block_.lngHigh) {
                verdict.covered = true;
                verdict.nearestEndSquared = nearestEnd;
                return verdict;
            }
        }
    }

    const double ay = aLng * cosLow;
    const double vx = bx - ax;
    const double vy = bLng * cosLow - ay;
    const double squared = vx * vx + vy * vy;
    const double t = squared > 0.0 ? -(ax * vx + ay * vy) / squared : 0.0;
    const double clamped = Min(Max(t, 0.0), 1.0);
    const double nx = ax + vx * clamped;
    const double ny = ay + vy * clamped;
    const double toLineSquared = nx * nx + ny * ny;

    const double shrink =
        ShrinkFactor(Max(Max(std::fabs(ax), std::fabs(bx)), Max(std::fabs(aLng), std::fabs(bLng)))) *
        kMetresPerRadian * (1.0 - kRelativeSlack);
    const double half = line.halfPieceMetres;
    const double farEnough = heightProximity_ + half * half / (2.0 * heightProximity_) + kAbsoluteSlackMetres;
    const double skip = shrink > 0.0 ? farEnough / shrink : HUGE_VAL;  // radians
    const double skipSquared = skip * skip;
    if (toLineSquared >= skipSquared) {
        verdict.boundMetres = SegmentLowerBound(
            Min(std::sqrt(toLineSquared) * shrink - kAbsoluteSlackMetres, LatitudeBand::kFarMetres), half);
        return verdict;
    }
    verdict.boundMetres = -HUGE_VAL;

    // Only pieces with an end within `skip` of the point's foot along the
    // line can come nearer than the proximity.
    double from = 0.0;
    double to = static_cast<double>(n);
    if (squared > 0.0) {
        const double reach = skip / std::sqrt(squared);
        from = Max(std::floor((t - reach) * count) - 1.0, 0.0);
        to = Min(std::ceil((t + reach) * count) + 1.0, static_cast<double>(n));
    }
    if (!(from <= to))
        return verdict;
    const long first = static_cast<long>(from);
    const long last = static_cast<long>(to);
    const long nearest = static_cast<long>(Min(Max(std::floor(t * count), from), to));
    // nearest, nearest + 1, nearest - 1, nearest + 2, ...
    for (long step = 0; step <= 2 * (last - first) + 1; ++step) {
        const long j = step % 2 == 0 ? nearest + step / 2 : nearest - (step + 1) / 2;
        if (j < first || j > last)
            continue;
        const Segment piece = PieceOf(prev, cur, n, j);
        if (!candidates_.Contains(CellOf(piece.a)))
            continue;
        if (band_.Holds(piece.a.lat) && band_.Holds(piece.b.lat)) {
            const double aLat = (piece.a.lat - point.lat) * kRadiansPerDegree;
            const double aLon = (piece.a.lng - point.lng) * kRadiansPerDegree;
            const double bLat = (piece.b.lat - point.lat) * kRadiansPerDegree;
            const double bLon = (piece.b.lng - point.lng) * kRadiansPerDegree;
            const double aHigh = aLat * aLat + aLon * aLon * cosHigh * cosHigh;
            const double bHigh = bLat * bLat + bLon * bLon * cosHigh * cosHigh;
            if (Min(aHigh, bHigh) < coverSquared_) {
                verdict.covered = true;
                return verdict;
            }
            const double aLow = aLat * aLat + aLon * aLon * cosLow * cosLow;
            const double bLow = bLat * bLat + bLon * bLon * cosLow * cosLow;
            if (Min(aLow, bLow) >= skipSquared)
                continue;
        }
        if (SegmentDistance(piece, point) < proximityMetres) {
            verdict.covered = true;
            return verdict;
        }
    }
    return verdict;
}

RoadGrid::LinePlane RoadGrid::PlaneOf(size_t id) const
{
    const Line& line = lines_[id];
    const Point& cur = EndOf(id);
    LinePlane plane;
    plane.line = id;
    plane.prev = line.start;
    const double dLat = cur.lat - line.start.lat;
    const double dLng = cur.lng - line.start.lng;
    plane.wx = dLat * kRadiansPerDegree;
    plane.wy = dLng * kRadiansPerDegree * band_.cosHigh;
    const double lengthSquared = plane.wx * plane.wx + plane.wy * plane.wy;
    plane.inverseLengthSquared = lengthSquared > 0.0 ? 1.0 / lengthSquared : 0.0;
    const double count = static_cast<double>(line.n) + 1.0;
    plane.alongSquared = lengthSquared / (4.0 * count * count);
    plane.dLat = dLat;
    plane.dLng = dLng;
    plane.stepLat = std::fabs(dLat) / count + kPlacementMarginDegrees;
    plane.stepLng = std::fabs(dLng) / count + kPlacementMarginDegrees;
    return plane;
}

const RoadGrid::LinePlane& RoadGrid::PlaneFor(size_t id)
{
    LinePlane& plane = planes_[id % kPlanes];
    if (plane.line != id)
        plane = PlaneOf(id);
    return plane;
}

void RoadGrid::ForgetPlanes()
{
    for (LinePlane& plane : planes_)
        plane.line = SIZE_MAX;
}

// Remembers how far the point may move and stay covered by the piece end
// that the plain-plane test found.
bool RoadGrid::Covers(const LineVerdict& verdict, const Point& point)
{
    if (!verdict.covered)
        return false;
    RememberCover(verdict.nearestEndSquared, point);
    return true;
}

// nearestEndSquared is negative when the cover was not found in the plane.
void RoadGrid::RememberCover(double nearestEndSquared, const Point& point)
{
    coverReuseSquared_ = -1.0;
    if (nearestEndSquared >= 0.0) {
        const double room = (coverRadius_ - std::sqrt(nearestEndSquared)) * (1.0 - 1e-9);
        if (room > 0.0) {
            coverAnchor_ = point;
            coverReuseSquared_ = room * room;
        }
    }
}

// Starts the marks of a new search; old marks never match again.
void RoadGrid::TestedLines::Next()
{
    search += std::uint64_t{1} << 32;
    if (search == 0) {
        std::fill(std::begin(marks), std::end(marks), 0);
        search = std::uint64_t{1} << 32;
    }
}

// Every line of the candidate cells, each once: a line of many pieces may be
// filed in all of a cell's bins, and each test measures all its pieces.
bool RoadGrid::ScanExactly(const Point& point, double proximityMetres)
{
    exactScan_.clear();
    for (const std::int64_t cell : candidates_.cells) {
        if (cell < 0)
            continue;
        const size_t firstList = static_cast<size_t>(cell) * kListsPerCell;
        exactScan_.insert(exactScan_.end(), members_.begin() + offsets_[firstList],
                          members_.begin() + offsets_[firstList + kListsPerCell]);
    }
    std::sort(exactScan_.begin(), exactScan_.end());
    exactScan_.erase(std::unique(exactScan_.begin(), exactScan_.end()), exactScan_.end());
    for (const std::uint32_t id : exactScan_)
        if (TestLineExactly(lines_[id], EndOf(id), point, proximityMetres))
            return true;
    return false;
}

bool RoadGrid::Search(const Point& point, double proximityMetres, bool quickTried)
{
    // After the inline tests everything below was set up for this point by
    // an earlier search.
    if (!quickTried) {
        quickFor_ = -1.0;
        // SegmentDistance is never negative.
        if (!(proximityMetres > 0.0))
            return false;
        if (!finished_)
            Finish();
        const CellKey base = BaseCellOf(point);
        if (!haveCandidates_ || base != candidates_.base)
            RefreshCandidates(base);

        const bool bounded = Bounded(point) && proximityMetres <= kBoundedProximityMetres;
        if (bounded && (!bandValid_ || !(std::fabs(point.lat - band_.reference) <= LatitudeBand::kCentreDegrees))) {
            band_ = LatitudeBand::Around(point.lat);
            bandValid_ = true;
            coverReuseSquared_ = -1.0;
            ForgetPlanes();
        }
        const double clearance = Max(kClearanceMetres, proximityMetres * kClearanceShare);
        reach_ = proximityMetres + 3.0 * maxHalfPieceMetres_ + clearance + 1e-3;
        if (!bounded || reach_ > kBoundedReachMetres)
            return ScanExactly(point, proximityMetres);

        SetThresholds(proximityMetres);
        quickFor_ = proximityMetres;

        if (NearCoverAnchor(point) || HitLineCovers(point))
            return true;
    }
    const double reach = reach_;

    // Still clear of every piece since the last scan?
    if (clearMetres_ >= proximityMetres && band_.Holds(clearAnchor_.lat) &&
        clearMetres_ - DistanceUpperBound(band_, clearAnchor_, point) >= proximityMetres)
        return false;

    // The line that covered the last point and the lines before and after
    // it on its road, in the plain plane only: piece by piece they are left
    // to the scan, which would most often test them again.
    if (lastHit_ >= 0) {
        const auto hit = static_cast<size_t>(lastHit_);
        const Point& prev = lines_[hit].start;
        const Point& cur = EndOf(hit);
        const double along = (point.lat - prev.lat) * (cur.lat - prev.lat) +
                             (point.lng - prev.lng) * (cur.lng - prev.lng) * band_.cosLow * band_.cosLow;
        const bool forward = along > 0.0;
        size_t order[3] = {hit, forward ? hit + 1 : hit - 1, forward ? hit - 1 : hit + 1};
        // The inline test has tried the hit line where its plane was at hand.
        const bool hitTried = quickTried && planes_[hit % kPlanes].line == hit;
        size_t count = 0;
        for (size_t k : {order[0], order[1], order[2]}) {
            // Neighbours only where they continue the same road.
            if (!IsLine(k) || (k == hit && hitTried))
                continue;
            order[count++] = k;
        }
        for (size_t i = 0; i < count; ++i) {
            const size_t k = order[i];
            if (lines_[k].ExactOnly())
                continue;
            const double nearestEnd = PlaneFor(k).NearestEndSquared(point, band_.cosHigh, block_);
            if (nearestEnd < coverSquared_) {
                lastHit_ = static_cast<std::int64_t>(k);
                RememberCover(nearestEnd, point);
                return true;
            }
        }
    }

    // Every line with a bin within reach of the point. A piece filed in a
    // bin outside that box has its first end, and so all of it but one
    // piece length, farther than reach.
    tested_.Next();
    const double spanLat = (reach + kAbsoluteSlackMetres) /
                           (kMetresPerRadian * (1.0 - kRelativeSlack) * ShrinkFactor(2.0 * reach / kMetresPerRadian)) /
                           kRadiansPerDegree;
    const double spanLng = spanLat / band_.cosLow;
    const double margin = kPlacementMarginDegrees;
    double nearest = reach - 3.0 * maxHalfPieceMetres_ - 1e-3;
    // The bins around the point within the given degrees, each line once;
    // bins a smaller box already took are passed over.
    struct BinBox {
        int rowFirst = 0, rowLast = -1, columnFirst = 0, columnLast = -1;
        bool Holds(int row, int column) const
        {
            return row >= rowFirst && row <= rowLast && column >= columnFirst && column <= columnLast;
        }
    };
    BinBox scanned[4];
    const auto coveredInBins = [&](double latDegrees, double lngDegrees) {
        for (int c = 0; c < 4; ++c) {
            const std::int64_t cell = candidates_.cells[c];
            if (cell < 0)
                continue;
            const CellKey key = UnpackKey(cellIndex_.KeyOf(static_cast<std::uint32_t>(cell)));
            const size_t firstList = static_cast<size_t>(cell) * kListsPerCell;
            BinBox box;
            if (!BinRange(key.lat, point.lat - latDegrees - margin, point.lat + latDegrees + margin, kBinsPerSide,
                          box.rowFirst, box.rowLast) ||
                !BinRange(key.lng, point.lng - lngDegrees - margin, point.lng + lngDegrees + margin, kBinsPerSide,
                          box.columnFirst, box.columnLast))
                continue;
            for (int row = box.rowFirst; row <= box.rowLast; ++row)
                for (int column = box.columnFirst; column <= box.columnLast; ++column) {
                    if (scanned[c].Holds(row, column))
                        continue;
                    const size_t list = firstList + static_cast<size_t>(row * kBinsPerSide + column);
                    // The lines of a bin lie scattered in memory: ask for
                    // them all before the first is tested.
                    for (std::uint32_t i = offsets_[list]; i < offsets_[list + 1]; ++i)
                        __builtin_prefetch(&lines_[members_[i]]);
                    for (std::uint32_t i = offsets_[list]; i < offsets_[list + 1]; ++i) {
                        const std::uint32_t id = members_[i];
                        if (!tested_.Insert(id))
                            continue;
                        const LineVerdict verdict = TestLine(lines_[id], EndOf(id), point, proximityMetres);
                        if (Covers(verdict, point)) {
                            lastHit_ = id;
                            return true;
                        }
                        nearest = Min(nearest, verdict.boundMetres);
                    }
                }
            scanned[c] = box;
        }
        return false;
    };
    // First the point's own bins, which a road that covers it most often
    // passes through, then the bins that can hold a covering line, then
    // those that only tell how far the point is clear of every line.
    const double coverShare = (proximityMetres + 3.0 * maxHalfPieceMetres_) / reach;
    if (coveredInBins(0.0, 0.0) || coveredInBins(spanLat * coverShare, spanLng * coverShare) ||
        coveredInBins(spanLat, spanLng))
        return true;
    for (const std::int64_t cell : candidates_.cells) {
        if (cell < 0)
            continue;
        const size_t exact = static_cast<size_t>(cell) * kListsPerCell + kExactList;
        for (std::uint32_t i = offsets_[exact]; i < offsets_[exact + 1]; ++i) {
            const std::uint32_t id = members_[i];
            if (!tested_.Insert(id))
                continue;
            if (TestLineExactly(lines_[id], EndOf(id), point, proximityMetres)) {
                lastHit_ = id;
                return true;
            }
            nearest = -HUGE_VAL;
        }
    }
    clearAnchor_ = point;
    clearMetres_ = nearest;
    return false;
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
