#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "trackmap/acceptors.h"

namespace trackmap {

// Metres within which a road piece covers a track point; the program's
// option. The finder reads it at every use and keeps no copy.
extern double proximity;

// The new-road finder in its plain form, as first written: every piece of
// every line stored in an ordered map of cells, every candidate piece measured
// with SegmentDistance. Kept unchanged as the yardstick of the equivalence
// tests: CGapscout must write exactly what this writes.
//
// Finds the stretches of a track that no line of a map covers. The whole map
// comes first: its lines are cut into pieces shorter than about a quarter of
// `proximity` and filed in a grid of 1/200-degree cells. Each track point is
// then tested against the pieces of the 2 x 2 cells around it; every run of
// uncovered points goes to the output as a new track, with up to `tail`
// metres of covered track before and after it.
//
// The track interface has no end of input: the owner calls BeginTrack once
// more after the last point, which hands on a stretch still open.
class ReferenceGapscout : public IMapAcceptor, public ITrackAcceptor {
public:
    // Latitude cell, then longitude cell: the coordinate x 200, truncated
    // toward zero.
    using CellKey = std::pair<std::int32_t, std::int32_t>;
    using Grid = std::map<CellKey, std::vector<Segment>>;

    // A map line of more pieces than this is not stored piece by piece:
    // every point derives all its pieces again. Below the least proximity
    // such a line is refused (std::length_error); one of more than
    // kMostPiecesPerLine pieces, whose piece numbers a double cannot hold,
    // or with a coordinate beyond kLargestCoordinate, is not filed.
    static constexpr double kMaxPiecesPerLine = 1 << 24;
    static constexpr double kLeastProximityMetres = 1e-4;
    static constexpr double kMostPiecesPerLine = 4503599627370496.0;  // 2^52
    static constexpr double kLargestCoordinate = 5e289;

    // Borrows `output`, which must outlive the finder.
    explicit ReferenceGapscout(ITrackAcceptor* output);

    bool AcceptBox(const Rect& box) override;
    void AddPoint(const Point& point) override;
    void AddPOI(int type, const Point& point, const wchar_t* label) override;
    void BeginPolygon(int type, const wchar_t* label) override;
    void BeginPolyline(int type, const wchar_t* label) override;
    bool EndFeature() override;

    void BeginTrack(int type, const char* label, double speed) override;
    void AddPoint(const Point& point, double time) override;

    // The pieces stored, those of lines of more than kMaxPiecesPerLine left out.
    const Grid& Pieces() const { return grid; }

    // Piece j (0 to n) of the line from prev to cur cut into n + 1 pieces.
    static Segment PieceOf(const Point& prev, const Point& cur, std::int64_t n, std::int64_t j);

    // Metres of covered track kept before and after a stretch.
    double tail = 0.0;

private:
    void FilePiece(const Segment& piece);
    bool IsCovered(const Point& point) const;
    void HandOnStretch();

    bool inLine = false;    // a polyline is open: its vertices are filed
    bool havePrev = false;  // and lastPoint holds its previous vertex
    Grid grid;              // the road pieces, by the cell of their first end
    struct UnstoredLine {
        Point prev, cur;
        std::int64_t n;
    };
    std::vector<UnstoredLine> unstored;  // lines of more than kMaxPiecesPerLine pieces
    // Map side: the previous vertex. Track side: the last uncovered point.
    Point lastPoint;
    ITrackAcceptor* output;
    std::deque<std::pair<Point, double>> buffer;  // points held back, oldest first
    bool inNewStretch = false;                    // the buffer holds a stretch not yet handed on
};

}  // namespace trackmap
