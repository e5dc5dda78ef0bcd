#pragma once

#include <cstdint>
#include <utility>

#include "point_queue.h"
#include "road_grid.h"
#include "tail_test.h"
#include "trackmap/acceptors.h"

namespace trackmap {

// Metres within which a road piece covers a track point; the program's
// option. The finder reads it at every use and keeps no copy.
extern double proximity;

// Finds the stretches of a track that no line of a map covers. The whole map
// comes first: its lines are cut into pieces shorter than about a quarter of
// `proximity` and filed in a grid of 1/200-degree cells. Each track point is
// then tested against the pieces of the 2 x 2 cells around it; every run of
// uncovered points goes to the output as a new track, with up to `tail`
// metres of covered track before and after it.
//
// The track interface has no end of input: the owner calls BeginTrack once
// more after the last point, which hands on a stretch still open.
class CGapscout : public IMapAcceptor, public ITrackAcceptor {
public:
    // Latitude cell, then longitude cell: the coordinate x 200, truncated
    // toward zero.
    using CellKey = std::pair<std::int32_t, std::int32_t>;
    using Grid = RoadGrid::PieceLists;

    // The least positive proximity a run accepts (see road_pieces.h): below
    // it each track point would measure millions of pieces, for hours. Zero
    // and below cover nothing, quickly. Below it a line of more than
    // kMaxPiecesPerLine pieces is refused (std::length_error).
    static constexpr double kLeastProximityMetres = trackmap::kLeastProximityMetres;
    static bool ProximityTooSmall(double proximityMetres)
    {
        return proximityMetres > 0 && proximityMetres < kLeastProximityMetres;
    }

    // Borrows `output`, which must outlive the finder.
    explicit CGapscout(ITrackAcceptor* output);

    // For an output made once the map is read.
    void SetOutput(ITrackAcceptor* outputTrack) { output = outputTrack; }

    bool AcceptBox(const Rect& box) override;
    void AddPoint(const Point& point) override;
    void AddPOI(int type, const Point& point, const wchar_t* label) override;
    void BeginPolygon(int type, const wchar_t* label) override;
    void BeginPolyline(int type, const wchar_t* label) override;
    bool EndFeature() override;

    void BeginTrack(int type, const char* label, double speed) override;
    void AddPoint(const Point& point, double time) override;

    // The pieces as filed, cell by cell: derived from the stored lines,
    // which is all the finder keeps.
    Grid Pieces() const { return grid.Pieces(); }

    // Metres of covered track kept before and after a stretch.
    double tail = 0.0;

private:
    void HandOnStretch();
    void TrimLeadIn(const Point& p);

    bool inLine = false;    // a polyline is open: its vertices are filed
    bool havePrev = false;  // and lastPoint holds its previous vertex
    RoadGrid grid;          // the map's lines, from which the pieces are derived
    // Map side: the previous vertex. Track side: the last uncovered point.
    Point lastPoint;
    ITrackAcceptor* output;
    PointQueue buffer;          // points held back, oldest first
    bool inNewStretch = false;  // the buffer holds a stretch not yet handed on
    TailTest tailTest;
};

}  // namespace trackmap
