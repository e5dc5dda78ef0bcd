// Searching the grid: whether a piece of the candidate cells lies within
// the proximity of a track point.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "grid_cells.h"
#include "piece_span.h"
#include "road_grid.h"

namespace trackmap {

using namespace grid_cells;

namespace {

// Beyond this the bounds would reach past their latitude band.
constexpr double kBoundedReachMetres = 2500.0;
// How far beyond the proximity a scan looks, so that the points after it
// can be found uncovered without a scan of their own.
constexpr double kClearanceMetres = 20.0;
constexpr double kClearanceShare = 0.5;

// The point's foot on a line, in the plane of radians centred on the point
// with longitudes scaled by `cosine`: the line's length squared there, the
// foot's share along it (not clamped), and the nearest point of the line.
struct FootInPlane {
    double squared;
    double t;
    double nx;
    double ny;
};

inline FootInPlane FootOf(double ax, double aLng, double bx, double bLng, double cosine)
{
    const double ay = aLng * cosine;
    const double vx = bx - ax;
    const double vy = bLng * cosine - ay;
    FootInPlane foot;
    foot.squared = vx * vx + vy * vy;
    foot.t = foot.squared > 0.0 ? -(ax * vx + ay * vy) / foot.squared : 0.0;
    const double clamped = Min(Max(foot.t, 0.0), 1.0);
    foot.nx = ax + vx * clamped;
    foot.ny = ay + vy * clamped;
    return foot;
}

}  // namespace

// Looks up the four candidate cells when the point has left the last ones.
void RoadGrid::RefreshCandidates(const CellKey& base)
{
    FileTilesAround(base);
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

// Every piece filed in a candidate cell that may cover the point, measured
// exactly. Where the bounds of distance_bounds.h do not serve the point,
// those of NearPieceReach still do while it lies within the latitudes the
// cosines bound.
bool RoadGrid::TestLineExactly(const Line& line, const Point& end, std::int64_t n, const Point& point,
                               double proximityMetres) const
{
    if (!line.ExactOnly() && Abs(point.lat) <= 90.0) {
        double cosLow = 0.0;
        double cosHigh = 1.0;
        CosineRange(point.lat, Abs(line.start.lat) > Abs(end.lat) ? line.start.lat : end.lat, cosLow, cosHigh);
        return TestNearPieces(line, end, n, point, proximityMetres, cosLow).covered;
    }
    return PiecesCover(line.start, end, n, PiecesFiledNear(line.start, end, n, candidates_.base), point,
                       proximityMetres);
}

template <typename Index>
bool RoadGrid::AnyPieceCovers(const Point& prev, const Point& cur, Index n, Index first, Index last,
                              const Point& point, double proximityMetres) const
{
    for (Index j = first; j <= last; ++j) {
        const Segment piece = PieceOf(prev, cur, n, j);
        if (candidates_.Contains(CellOf(piece.a)) && SegmentDistance(piece, point) < proximityMetres)
            return true;
    }
    return false;
}

// True when a piece of the span filed in a candidate cell lies nearer than
// the proximity.
bool RoadGrid::PiecesCover(const Point& prev, const Point& cur, std::int64_t n, const PieceSpan& span,
                           const Point& point, double proximityMetres) const
{
    if (n <= static_cast<std::int64_t>(kMaxPiecesPerLine))
        return AnyPieceCovers<long>(prev, cur, static_cast<long>(n), static_cast<long>(span.first),
                                    static_cast<long>(span.last), point, proximityMetres);
    return AnyPieceCovers<std::int64_t>(prev, cur, n, span.first, span.last, point, proximityMetres);
}

// The pieces of a line that may cover the point, measured exactly: those
// with an end nearer than NearPieceReach (the others cannot cover it, see
// distance_bounds.h) and filed in a candidate cell. In the plane of radians
// with longitudes scaled by cosLow, distances bound GreatCircleDistance from
// below, less the rounding of the division points and of coordinates this
// large; a share of the line's length in that plane is a share of its
// pieces. With the band's cosines, the parts of the line outside the band
// lie farther than kFarMetres, and so beyond the reach too.
RoadGrid::LineVerdict RoadGrid::TestNearPieces(const Line& line, const Point& end, std::int64_t n,
                                               const Point& point, double proximityMetres, double cosLow) const
{
    const Point& prev = line.start;
    const Point& cur = end;
    LineVerdict verdict;
    const double ax = (prev.lat - point.lat) * kRadiansPerDegree;
    const double aLng = (prev.lng - point.lng) * kRadiansPerDegree;
    const double bx = (cur.lat - point.lat) * kRadiansPerDegree;
    const double bLng = (cur.lng - point.lng) * kRadiansPerDegree;
    const auto [squared, t, nx, ny] = FootOf(ax, aLng, bx, bLng, cosLow);
    const double shrink =
        ShrinkFactor(Max(Max(Abs(ax), Abs(bx)), Max(Abs(aLng), Abs(bLng)))) * kMetresPerRadian * (1.0 - kRelativeSlack);
    const double largest = Max(Max(Max(Abs(prev.lat), Abs(cur.lat)), Max(Abs(prev.lng), Abs(cur.lng))),
                               Max(Abs(point.lat), Abs(point.lng)));
    const double slackMetres = 2.0 * CoordinateSlack(largest) * kMetresPerRadian + kAbsoluteSlackMetres;
    const double within = NearPieceReach(proximityMetres, 2.0 * line.HalfPiece());
    const double toLine = std::sqrt(nx * nx + ny * ny) * shrink - slackMetres;
    if (toLine >= within) {
        verdict.boundMetres = Min(toLine, LatitudeBand::kFarMetres) / 3.0;
        return verdict;
    }
    verdict.boundMetres = -HUGE_VAL;

    PieceSpan span = PiecesFiledNear(prev, cur, n, candidates_.base);
    if (squared > 0.0 && shrink > 0.0) {
        const double share = (within + slackMetres) / shrink / std::sqrt(squared);
        const double count = static_cast<double>(n) + 1.0;
        // Division point i lies i / count along the line: a piece before
        // `from` or after `to` has both ends beyond the share, with a
        // piece to spare for the rounding.
        const double from = std::floor((t - share) * count) - 2.0;
        const double to = std::ceil((t + share) * count) + 1.0;
        if (!(from <= static_cast<double>(n) && to >= 0.0))
            return verdict;
        span = span.Within(
            {from > 0.0 ? static_cast<std::int64_t>(from) : 0, to < count ? static_cast<std::int64_t>(to) : n});
    }
    verdict.covered = PiecesCover(prev, cur, n, span, point, proximityMetres);
    return verdict;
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
    if (line.MeasuredExactly())
        return TestNearPieces(line, end, line.n, point, proximityMetres, band_.cosLow);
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
            const double stepLat = Abs(cur.lat - prev.lat) / count + kPlacementMarginDegrees;
            const double stepLng = Abs(cur.lng - prev.lng) / count + kPlacementMarginDegrees;
            if (footLat - stepLat > block_.latLow && footLat + stepLat < block_.latHigh &&
                footLng - stepLng > block_.lngLow && footLng + stepLng < block_.lngHigh) {
                verdict.covered = true;
                verdict.nearestEndSquared = nearestEnd;
                return verdict;
            }
        }
    }

    const auto [squared, t, nx, ny] = FootOf(ax, aLng, bx, bLng, cosLow);
    const double toLineSquared = nx * nx + ny * ny;

    const double shrink =
        ShrinkFactor(Max(Max(Abs(ax), Abs(bx)), Max(Abs(aLng), Abs(bLng)))) *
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
    plane.stepLat = Abs(dLat) / count + kPlacementMarginDegrees;
    plane.stepLng = Abs(dLng) / count + kPlacementMarginDegrees;
    return plane;
}

const RoadGrid::LinePlane& RoadGrid::PlaneFor(size_t id)
{
    LinePlane& plane = planes_[id % kPlanes];
    if (plane.line != id)
        plane = PlaneOf(id);
    return plane;
}

void RoadGrid::NoteHit(size_t id)
{
    const auto hit = static_cast<std::int64_t>(id);
    if (hit == lastHit_ + 1 || hit == lastHit_ - 1)
        aheadStep_ = hit - lastHit_;
    lastHit_ = hit;
    if (HasPlane(id))
        PlaneFor(id);
    const std::int64_t ahead = hit + aheadStep_;
    if (ahead >= 0 && HasPlane(static_cast<size_t>(ahead)))
        PlaneFor(static_cast<size_t>(ahead));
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

// Every line of the candidate cells, each once as far as the marks tell: a
// line of many pieces may be filed in all of a cell's bins, and each test
// measures the pieces near the point. Most points are covered by one of the
// first lines at a proximity this large, so the lists are walked, not
// gathered first.
bool RoadGrid::ScanExactly(const Point& point, double proximityMetres)
{
    tested_.Next();
    for (const std::int64_t cell : candidates_.cells) {
        if (cell < 0)
            continue;
        const size_t firstList = static_cast<size_t>(cell) * kListsPerCell;
        for (std::uint32_t i = offsets_[firstList]; i < offsets_[firstList + kListsPerCell]; ++i) {
            const std::uint32_t id = members_[i];
            if (tested_.Insert(id) && TestLineExactly(lines_[id], EndOf(id), lines_[id].n, point, proximityMetres))
                return true;
        }
    }
    double nearest = 0.0;
    return TestManyPieceLines(point, proximityMetres, nearest);
}

// Each line of too many pieces to file that has pieces in the candidate
// cells; `nearest` drops to nothing where one has.
bool RoadGrid::TestManyPieceLines(const Point& point, double proximityMetres, double& nearest)
{
    for (const ManyPieceLine& many : manyPieceLines_) {
        const Line& line = lines_[many.id];
        if (PiecesFiledNear(line.start, EndOf(many.id), many.n, candidates_.base).Empty())
            continue;
        if (TestLineExactly(line, EndOf(many.id), many.n, point, proximityMetres)) {
            NoteHit(many.id);
            return true;
        }
        nearest = -HUGE_VAL;
    }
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

        // How far around the point a piece can cover it from. A piece that
        // TestNearPieces measures covers only with an end within
        // NearPieceReach: a bin beyond holds its first end, and so both,
        // farther than that.
        double needed = proximityMetres + 3.0 * maxHalfPieceMetres_ + 1e-3;
        if (haveNearPieceLines_)
            needed = Max(needed, 3.0 * proximityMetres + 6.0 * maxHalfPieceMetres_ + 1e-3);
        const bool bounded = Bounded(point) && needed <= kBoundedReachMetres;
        if (!bounded)
            return ScanExactly(point, proximityMetres);
        if (!bandValid_ || !(Abs(point.lat - band_.reference) <= LatitudeBand::kCentreDegrees)) {
            band_ = LatitudeBand::Around(point.lat);
            bandValid_ = true;
            coverReuseSquared_ = -1.0;
            ForgetPlanes();
        }
        // And a little beyond, so that the points after it can be found
        // uncovered without a scan of their own, as far as the band allows.
        const double clearance = Max(kClearanceMetres, proximityMetres * kClearanceShare);
        reach_ = Min(needed + clearance, Max(needed, kBoundedReachMetres));

        SetThresholds(proximityMetres);
        quickFor_ = proximityMetres;

        if (QuickCovers(point))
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
        // The inline test has tried the hit line where its plane was at hand.
        const bool hitTried = quickTried && planes_[hit % kPlanes].line == hit;
        for (const size_t k : {hit, forward ? hit + 1 : hit - 1, forward ? hit - 1 : hit + 1}) {
            // Neighbours only where they continue the same road.
            // A line not cut yet lies in no filed tile, so in no candidate cell.
            if ((k == hit && hitTried) || !HasPlane(k))
                continue;
            const double nearestEnd = PlaneFor(k).NearestEndSquared(point, band_.cosHigh, block_);
            if (nearestEnd < coverSquared_) {
                NoteHit(k);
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
    // Lines measured by TestNearPieces are only known to lie a third as far.
    if (haveNearPieceLines_)
        nearest /= 3.0;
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
                            NoteHit(id);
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
            if (TestLineExactly(lines_[id], EndOf(id), lines_[id].n, point, proximityMetres)) {
                NoteHit(id);
                return true;
            }
            nearest = -HUGE_VAL;
        }
    }
    if (!manyPieceLines_.empty() && TestManyPieceLines(point, proximityMetres, nearest))
        return true;
    clearAnchor_ = point;
    clearMetres_ = nearest;
    return false;
}

}  // namespace trackmap
