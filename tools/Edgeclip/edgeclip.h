#pragma once

#include "trackmap/acceptors.h"

namespace trackmap {

// A point of a track with the time it was recorded.
struct TimedPoint {
    Point point;
    TrackTime time = 0.0;
};

// True when the step between two kept points is a gap in the track: a jump of
// more than 200 m after more than a minute, or faster than 60 m/s counted
// over one second more than the step took.
bool IsTrackBreak(const TimedPoint& last, const TimedPoint& next);

// Passes on the points that lie strictly inside a box, starting a new output
// track wherever the kept points jump. The source's own segment breaks are
// ignored. Without an output it only notes whether anything was inside.
class CEdgeclip : public ITrackAcceptor {
public:
    // The box starts wider than any coordinate, so bounds only ever narrow it.
    static constexpr double kOpenBound = 200.0;

    explicit CEdgeclip(ITrackAcceptor* output) : output_(output) {}

    // For an output made once the box is known.
    void SetOutput(ITrackAcceptor* output) { output_ = output; }

    void BeginTrack(int, const char*, double) override {}
    void AddPoint(const Point& point, double time) override;

    // Narrows the box to its intersection with the given one; never widens it.
    void Intersect(double minLat, double maxLat, double minLng, double maxLng);
    // The box on the console, one line for latitudes and one for longitudes.
    void PrintBox() const;

    bool found() const { return found_; }

private:
    double minLat_ = -kOpenBound;
    double maxLat_ = kOpenBound;
    double minLng_ = -kOpenBound;
    double maxLng_ = kOpenBound;
    ITrackAcceptor* output_;
    bool haveLast_ = false;
    TimedPoint last_;
    bool found_ = false;
};

}  // namespace trackmap
