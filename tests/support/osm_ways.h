#pragma once

#include <string>
#include <vector>

#include "trackmap/geo.h"

namespace trackmap::test {

// A way of an OSM XML file as the tests' own fixtures write them.
struct OsmWay {
    std::string name;  // UTF-8; empty when the way has none
    std::vector<Point> nodes;
};

// The ways of an OSM XML file, with their nodes' positions.
std::vector<OsmWay> ReadOsmWays(const std::wstring& fileName);

}  // namespace trackmap::test
