#pragma once

#include "trackmap/acceptors.h"

namespace trackmap {

// Adds up the great-circle steps between consecutive points of each segment;
// the jump from one segment to the next is not counted.
class CTrackLength : public ITrackAcceptor {
public:
    void BeginTrack(int, const char*, double) override { newSegment_ = true; }
    void AddPoint(const Point& point, double time) override;

    double metres() const { return length_; }

private:
    double length_ = 0.0;
    Point previous_;
    // The first point of the run starts a segment even without a BeginTrack.
    bool newSegment_ = true;
};

}  // namespace trackmap
