#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trackmap::test {

// The track points of a GPX file as GPSBabel writes and reads them: the
// ground truth that MapSource files made from or read into GPX are checked
// against. Only <trk> elements are looked at.
struct GpxPoint {
    double lat = 0;
    double lng = 0;
    bool hasTime = false;
    std::int64_t unixSeconds = 0;  // whole seconds, UTC
};

using GpxTrack = std::vector<GpxPoint>;  // all segments of one <trk>

std::vector<GpxTrack> ReadGpxTracks(const std::string& gpxText);

}  // namespace trackmap::test
