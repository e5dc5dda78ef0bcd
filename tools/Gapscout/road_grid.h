#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "block_list.h"
#include "cell_table.h"
#include "distance_bounds.h"
#include "piece_span.h"
#include "plain_math.h"
#include "road_pieces.h"
#include "uninitialized_allocator.h"

namespace trackmap {

// The finder's grid, kept in memory that grows with the map's vertices, not
// with its road length over the proximity: each map vertex is stored once,
// each line with its piece count (most worked out only when a track point
// first needs the line's tile), and the pieces are derived again where a
// track point needs them. Each grid cell is split into bins on a 4 x 4 raster
// that list the lines passing through them, so a track point looks only at
// the lines near it. A point is covered exactly when some piece filed under one of its
// four candidate cells has a SegmentDistance below the proximity; most tests
// are settled by the bounds of distance_bounds.h, the rest by that function.
class RoadGrid {
public:
    using PieceLists = std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Segment>>;

    // Files the map line from prev to cur. Most lines are cut into pieces
    // only when a track point first needs their tile; one of more than
    // kMaxPiecesPerLine pieces is kept aside and measured where a point
    // lies near it. False for such a line at a proximity below
    // kLeastProximityMetres, which is not filed: the caller refuses it.
    // Lines that cover no point however cut (a coordinate not finite), or
    // whose pieces cannot be placed (kMostPiecesPerLine), are left out.
    bool AddLine(const Point& prev, const Point& cur, double proximityMetres);

    // True when a piece of the four cells around `point` lies nearer than
    // `proximityMetres`. Remembers what it found to speed up the next point.
    bool IsCovered(const Point& point, double proximityMetres)
    {
        // Most points are settled by what the points before them left
        // behind: inline, before the search with its setup.
        const bool quick = quickFor_ == proximityMetres && Bounded(point) &&
                           Abs(point.lat - band_.reference) <= LatitudeBand::kCentreDegrees &&
                           BoundedBaseCellOf(point) == candidates_.base;
        if (quick && QuickCovers(point))
            return true;
        return Search(point, proximityMetres, quick);
    }

    // Every cell's pieces in filing order, derived from the stored lines.
    PieceLists Pieces() const;

private:
    // Lines and points within the bounded latitudes and longitudes
    // (distance_bounds.h) are handled with the bounds; others (near the
    // poles, far outside the earth's range, not finite) exactly.
    static bool Bounded(const Point& p)
    {
        return Abs(p.lat) <= kBoundedLatitude && Abs(p.lng) <= kBoundedLongitude;
    }
    // Lines within these still have their pieces' lengths bounded for
    // TestNearPieces, which allows for the rounding of coordinates this large.
    static constexpr double kNearPieceLongitude = 1e6;
    static bool OnTheEarth(const Point& p) { return Abs(p.lat) <= 90.0 && Abs(p.lng) <= kNearPieceLongitude; }
    // BaseCellOf for a bounded point, whose cells need no saturation.
    static CellKey BoundedBaseCellOf(const Point& p)
    {
        return {static_cast<std::int32_t>(p.lat * kCellsPerDegree - 0.5),
                static_cast<std::int32_t>(p.lng * kCellsPerDegree - 0.5)};
    }

    static constexpr int kBinsPerSide = 4;
    static constexpr int kBins = kBinsPerSide * kBinsPerSide;
    // A cell's last list holds the lines whose pieces are always measured
    // exactly, whatever the point.
    static constexpr int kListsPerCell = kBins + 1;
    static constexpr std::uint32_t kExactList = kBins;
    static constexpr std::uint32_t kExactLists = 1u << kExactList;  // as a set of a cell's lists

    // The lines are kept as their roads' vertices, each stored once: line
    // `id` runs from record id to record id + 1. Consecutive lines that meet
    // bit for bit share the vertex; where a road ends, a record of no line
    // holds its last vertex. So id + 1 and id - 1 are lines exactly where
    // they continue the road of line id.
    static constexpr std::int32_t kNoLine = -1;
    // n of a line whose pieces are worked out when its tile is first filed.
    static constexpr std::int32_t kNotCut = -2;
    // n of a line of more than kMaxPiecesPerLine pieces: its count is in manyPieceLines_.
    static constexpr std::int32_t kManyPieces = -3;
    struct Line {
        Point start;
        std::int32_t n = kNoLine;
        // At least half of every piece's computed length. Negative for a
        // line whose pieces are too short for the bounds: they are measured
        // exactly, those near the point only, and this is minus that half;
        // kExactOnly for a line whose pieces are all measured exactly.
        float halfPieceMetres = 0.0f;
        bool ExactOnly() const { return halfPieceMetres == kExactOnly; }
        bool MeasuredExactly() const { return halfPieceMetres < 0.0f; }
        double HalfPiece() const { return Abs(static_cast<double>(halfPieceMetres)); }
        bool WaitsToBeCut() const { return n == kNotCut; }
    };
    static constexpr float kExactOnly = -HUGE_VALF;
    static_assert(sizeof(Line) <= 24, "a million lines take 24 MB");
    bool IsLine(size_t id) const { return id < lines_.size() && lines_[id].n != kNoLine; }
    const Point& EndOf(size_t id) const { return lines_[id + 1].start; }

    // Which of a line's pieces a point needs, and what they tell about it.
    struct LineVerdict {
        bool covered = false;
        double boundMetres = 0.0;  // no piece examined is nearer than this (in the bounds' sense)
        // When covered by the plain-plane test: the squared angle to the
        // nearer end of the covering piece, in the plane scaled by the upper
        // cosine; -1 otherwise.
        double nearestEndSquared = -1.0;
    };

    struct Candidates {
        CellKey base;
        std::int64_t cells[4] = {-1, -1, -1, -1};  // cell indices, -1 where the grid has none
        bool Contains(const CellKey& key) const
        {
            return (key.lat == base.lat || key.lat == base.lat + 1) &&
                   (key.lng == base.lng || key.lng == base.lng + 1);
        }
    };

    struct LineCut {
        double terms = 0.0;  // PieceCountTerms
        float halfPieceMetres = kExactOnly;
    };
    LineCut CutLine(const Point& prev, const Point& cur, double proximityMetres);
    bool CanCutLater(const Point& prev, const Point& cur, double proximityMetres);
    void StoreCut(Line& line, const LineCut& cut, const Point& prev, const Point& cur);
    const Line& CutIfUncut(std::uint32_t id);
    void CutEveryLine();
    double TermsPerMetre(double proximityMetres);
    void Cosines(double lat1, double lat2, double& low, double& high, double& ratio);
    static std::uint32_t BinBlock(int rowFirst, int rowLast, int columnFirst, int columnLast);
    // Both call file(cell, lists) for each cell the line is filed in.
    template <typename Sink>
    static void PlaceByGeometry(const Point& prev, const Point& cur, Sink&& file);
    template <typename Sink>
    static void PlaceByPieces(const Point& prev, const Point& cur, long n, Sink&& file);
    void NoteLine(std::uint32_t id, const Point& prev, const Point& cur);
    void NoteInTile(std::uint32_t id, std::uint64_t tile);
    void Finish();
    void Reopen();
    void ForgetFiledTiles();
    void FileTilesAround(const CellKey& base);
    void FileTile(std::uint32_t tileNumber);

    void RefreshCandidates(const CellKey& base);
    void SetThresholds(double proximityMetres);
    LineVerdict TestLine(const Line& line, const Point& end, const Point& point, double proximityMetres) const;
    LineVerdict TestNearPieces(const Line& line, const Point& end, std::int64_t n, const Point& point,
                               double proximityMetres, double cosLow) const;
    bool TestLineExactly(const Line& line, const Point& end, std::int64_t n, const Point& point,
                         double proximityMetres) const;
    bool TestManyPieceLines(const Point& point, double proximityMetres, double& nearest);
    bool PiecesCover(const Point& prev, const Point& cur, std::int64_t n, const PieceSpan& span, const Point& point,
                     double proximityMetres) const;
    template <typename Index>
    bool AnyPieceCovers(const Point& prev, const Point& cur, Index n, Index first, Index last, const Point& point,
                        double proximityMetres) const;
    bool ScanExactly(const Point& point, double proximityMetres);
    bool Covers(const LineVerdict& verdict, const Point& point);
    void RememberCover(double nearestEndSquared, const Point& point);
    // The search behind IsCovered; `quickTried` when the cover anchor and
    // the last covering line were tried already.
    bool Search(const Point& point, double proximityMetres, bool quickTried);

    BlockList<Line> lines_;
    // The lines of more than kMaxPiecesPerLine pieces, by id: too many to
    // file each piece's cell, so every search asks them where they pass.
    struct ManyPieceLine {
        std::uint32_t id;
        std::int64_t n;
    };
    std::vector<ManyPieceLine> manyPieceLines_;
    double maxHalfPieceMetres_ = 0.0;
    bool haveNearPieceLines_ = false;  // lines whose pieces TestNearPieces measures
    double lengthTermsFor_ = -1.0;  // the proximity termsPerMetre_ is for
    // The first line that waits to be cut, or SIZE_MAX; all wait for
    // uncutProximity_.
    size_t firstUncut_ = SIZE_MAX;
    double uncutProximity_ = 0.0;
    double termsPerMetre_ = 0.0;
    LatitudeBand buildBand_;
    bool buildBandValid_ = false;
    double buildRatio_ = 1.0;  // its upper cosine over its lower

    // The bins are filed tile by tile (kTileShift), when a track point first
    // needs a tile's cells: a day's tracks reach a small part of a region's
    // map. While the map is read each line is only noted under its tiles:
    // a line that reaches few of them in a run of line ids of each tile,
    // filed again from its ends when the tile is; a long line or one
    // measured exactly with its cells' lists at once.
    struct TileRun {
        std::uint64_t tile;
        std::uint32_t first, last;  // lines, with road end records between them
    };
    struct WideFiling {
        std::uint64_t cell;
        std::uint32_t lists;
        std::uint32_t line;
    };
    std::vector<TileRun> tileRuns_;
    std::vector<WideFiling> wideFilings_;
    // From Finish: each tile's runs and wide filings, sorted by tile.
    struct Tile {
        std::uint32_t runsBegin = 0, runsEnd = 0, wideBegin = 0, wideEnd = 0;
        bool filed = false;
    };
    CellTable tileIndex_;
    std::vector<Tile> tiles_;
    // Each filed cell's kListsPerCell lists lie in members_ from
    // offsets_[cell x kListsPerCell + list] to the next offset.
    CellTable cellIndex_;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>> members_;
    std::vector<std::uint64_t> tileFilings_;  // FileTile's, kept for the next
    bool finished_ = false;

    // What the last points left behind.
    // The four candidate cells together, a little inside.
    struct Block {
        double latLow, latHigh, lngLow, lngHigh;
    };

    // A line in the plane of radians scaled by the band's upper cosine, for
    // the line that covered the last point.
    struct LinePlane {
        size_t line = SIZE_MAX;
        Point prev;
        double dLat = 0.0, dLng = 0.0;  // degrees
        double wx = 0.0, wy = 0.0;      // radians, scaled
        double inverseLengthSquared = 0.0;
        double alongSquared = 0.0;      // half a piece, squared
        double stepLat = 0.0, stepLng = 0.0;
        // Squared angle within which an end of a piece filed under a
        // candidate cell lies, or infinity if the test cannot tell.
        double NearestEndSquared(const Point& point, double cosHigh, const Block& block) const
        {
            const double ax = (prev.lat - point.lat) * kRadiansPerDegree;
            const double ay = (prev.lng - point.lng) * kRadiansPerDegree * cosHigh;
            // The foot clamped to the line, without a branch: whether it
            // falls inside changes from point to point.
            const double unclamped = -(ax * wx + ay * wy) * inverseLengthSquared;
            const double above = unclamped > 0.0 ? unclamped : 0.0;
            const double at = above < 1.0 ? above : 1.0;
            const double along = unclamped > 0.0 && unclamped < 1.0 ? alongSquared : 0.0;
            const double fx = ax + wx * at;
            const double fy = ay + wy * at;
            const double footLat = prev.lat + dLat * at;
            const double footLng = prev.lng + dLng * at;
            if (footLat - stepLat > block.latLow && footLat + stepLat < block.latHigh &&
                footLng - stepLng > block.lngLow && footLng + stepLng < block.lngHigh)
                return (fx * fx + fy * fy + along) * (1.0 + 1e-9) + 1e-24;
            return HUGE_VAL;
        }
    };
    LinePlane PlaneOf(size_t id) const;
    // The same, kept for the few lines around the last covering one: a
    // point that leaves a line tries the lines before and after it, and so
    // do the points after it until one is covered again.
    const LinePlane& PlaneFor(size_t id);
    // Lines whose plane can settle a point: cut, and measured by the bounds.
    bool HasPlane(size_t id) const
    {
        return IsLine(id) && !lines_[id].WaitsToBeCut() && !lines_[id].MeasuredExactly();
    }
    // Line `id` covered the point: its plane and the next line's are made
    // ready for the points after it.
    void NoteHit(size_t id);
    void ForgetPlanes();
    static constexpr size_t kPlanes = 4;
    LinePlane planes_[kPlanes];

    // Still near the piece end that covered an earlier point? The plane
    // scaled by the upper cosine is Euclidean, so the end is no farther from
    // this point than from that one plus the way between them.
    bool NearCoverAnchor(const Point& point) const
    {
        if (!(coverReuseSquared_ > 0.0))
            return false;
        const double dLat = (point.lat - coverAnchor_.lat) * kRadiansPerDegree;
        const double dLng = (point.lng - coverAnchor_.lng) * kRadiansPerDegree * band_.cosHigh;
        return dLat * dLat + dLng * dLng < coverReuseSquared_;
    }

    // Most often the line that covered the last point still covers, else
    // the next line of its road in the direction the track moves along it.
    // Both planes are made ready when a line first covers.
    bool QuickCovers(const Point& point)
    {
        if (NearCoverAnchor(point))
            return true;
        if (lastHit_ < 0)
            return false;
        if (PlaneCovers(lastHit_, point))
            return true;
        const std::int64_t ahead = lastHit_ + aheadStep_;
        if (ahead < 0 || !PlaneCovers(ahead, point))
            return false;
        NoteHit(static_cast<size_t>(ahead));
        return true;
    }

    // By the line's plane, where it is at hand.
    bool PlaneCovers(std::int64_t id, const Point& point)
    {
        const auto line = static_cast<size_t>(id);
        const LinePlane& plane = planes_[line % kPlanes];
        if (plane.line != line)
            return false;
        const double nearestEnd = plane.NearestEndSquared(point, band_.cosHigh, block_);
        if (!(nearestEnd < coverSquared_))
            return false;
        RememberCover(nearestEnd, point);
        return true;
    }

    Candidates candidates_;
    Block block_{};
    bool haveCandidates_ = false;
    LatitudeBand band_;
    bool bandValid_ = false;
    // The lines a search has tested, so that a line filed in several of
    // the bins it scans is tested once: each at the slot of its id's low
    // bits, marked with the search. A line that lost its slot to another is
    // tested again, with the same verdict.
    struct TestedLines {
        static constexpr std::uint32_t kSlots = 64;
        std::uint64_t marks[kSlots] = {};
        std::uint64_t search = 0;  // in the high half
        void Next();
        // False when `id` was tested in this search already.
        bool Insert(std::uint32_t id)
        {
            const std::uint64_t mark = search | id;
            std::uint64_t& slot = marks[id % kSlots];
            if (slot == mark)
                return false;
            slot = mark;
            return true;
        }
    };
    TestedLines tested_;
    std::int64_t lastHit_ = -1;
    std::int64_t aheadStep_ = 1;  // +1 or -1: the way the track last moved from line to line
    Point clearAnchor_;
    double clearMetres_ = -1.0;  // no piece of the candidates is nearer to the anchor than this
    Point coverAnchor_;
    double coverReuseSquared_ = -1.0;  // points nearer to the anchor than this are covered
    double thresholdsFor_ = -1.0;
    // The proximity for which the candidates, the band and the thresholds
    // were all set up by the last search: what the inline tests rely on.
    double quickFor_ = -1.0;
    double reach_ = 0.0;  // metres around a point that a search looks
    double thresholdBand_ = HUGE_VAL;
    double coverSquared_ = 0.0;
    double coverRadius_ = 0.0;
    double heightProximity_ = 0.0;
};

}  // namespace trackmap
