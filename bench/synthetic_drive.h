#pragma once

#include <functional>

#include "synthetic_roads.h"

namespace trackmap::bench {

struct DrivenPoint {
    Vec position;             // with GPS noise
    double seconds = 0.0;     // since the start of the recording
    bool startsSegment = false;
    bool onUnmappedRoad = false;
};

// Drives the network at random, one point a second with a few metres of
// noise, taking an unmapped loop now and then; the recording pauses every
// few hours and resumes elsewhere as a new track segment.
void Drive(const RoadNetwork& network, int pointCount, Random& random,
           const std::function<void(const DrivenPoint&)>& emit);

}  // namespace trackmap::bench
