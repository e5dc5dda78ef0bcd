#pragma once

#include "geo.h"

namespace trackmap {

// The push pipeline: readers call these for every track start, point,
// waypoint and map feature. Arguments belong to the caller and live only for
// the duration of the call; an acceptor that keeps one copies it.

// Only this interface has a virtual destructor: writers are destroyed
// through it.
struct ITrackAcceptor {
    // A new track or segment begins. Every reader passes speed 0.0; only the
    // .mp writer gives it a meaning.
    virtual void BeginTrack(int type, const char* label, double speed) = 0;
    // May arrive before any BeginTrack: such points form an implicit first track.
    virtual void AddPoint(const Point& point, double time) = 0;
    virtual ~ITrackAcceptor() {}
};

struct IPointAcceptor {
    virtual void AddWaypoint(const Point& point, const char* label, int type) = 0;
};

// Labels are wide and may be null (an .img line or area without one).
struct IMapAcceptor {
    // Asked by the .img reader before each subdivision and each line or area;
    // false skips it whole.
    virtual bool AcceptBox(const Rect& box) = 0;
    virtual void AddPoint(const Point& point) = 0;
    virtual void AddPOI(int type, const Point& point, const wchar_t* label) = 0;
    virtual void BeginPolygon(int type, const wchar_t* label) = 0;
    virtual void BeginPolyline(int type, const wchar_t* label) = 0;
    // No caller looks at the result.
    virtual bool EndFeature() = 0;
};

struct ITransformPoint {
    // Writes into `out` the WGS 84 position of `in`; returns `out`.
    virtual Point& Transform(Point& out, const Point& in) const = 0;
};

// Stands in for an output of a kind nobody recognised: the run reads its
// inputs and writes nothing.
class AcceptorStub : public ITrackAcceptor, public IPointAcceptor {
public:
    void BeginTrack(int, const char*, double) override {}
    void AddPoint(const Point&, double) override {}
    void AddWaypoint(const Point&, const char*, int) override {}
};

}  // namespace trackmap
