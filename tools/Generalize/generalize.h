#pragma once

#include <string>
#include <vector>

#include "trackmap/acceptors.h"

namespace trackmap {

// Thins tracks: keeps each track's first and last point and, in between, the
// point before the one where the track leaves a corridor of `precision`
// metres around the chord from the last kept point. Waypoints pass unchanged.
// Either output may be null; what has no output is dropped.
//
// A waypoint that arrives while a track is under way (a .mp source delivers
// a point object after the polyline before it) waits until that track is
// complete: handed on at once it would come between the track's points and
// the point held back, and a .mp writer would cut the polyline in two.
class CGeneralize : public ITrackAcceptor, public IPointAcceptor {
public:
    CGeneralize(ITrackAcceptor* tracksOut, IPointAcceptor* pointsOut, double precision)
        : tracksOut_(tracksOut), pointsOut_(pointsOut), precision_(precision)
    {
    }

    void BeginTrack(int type, const char* label, double speed) override;
    void AddPoint(const Point& point, double time) override;
    void AddWaypoint(const Point& point, const char* label, int type) override;

    // The track interface has no end of input: the driver calls this once the
    // reader has returned, so that the last point of the last track is emitted.
    void EndInput();

private:
    void CloseTrack();

    struct Waypoint {
        Point point;
        std::string label;
        int type;
    };

    ITrackAcceptor* tracksOut_;
    IPointAcceptor* pointsOut_;
    double precision_;
    bool started_ = false;
    Point anchor_;
    // Points since the last emitted one. Only the newest is ever emitted, so
    // only its time is kept.
    std::vector<Point> pending_;
    TrackTime lastTime_ = 0.0;
    std::vector<Waypoint> heldWaypoints_;
};

}  // namespace trackmap
