#pragma once

#include <string>
#include <vector>

#include "synthetic_random.h"

namespace trackmap::bench {

// Positions on a local plane, metres east and north of the region's
// south-west corner.
struct Vec {
    double x = 0.0;
    double y = 0.0;
};

// One drivable stretch between two junctions (or a loop back to its own
// junction). Only mapped edges appear in the map file.
struct RoadEdge {
    int from = 0;
    int to = 0;
    std::vector<Vec> path;  // from the `from` junction to the `to` junction
    double speedMetresPerSecond = 10.0;
    bool mapped = true;
};

// One polyline of the map file.
struct MapRoad {
    int type = 0;
    std::string label;
    std::vector<Vec> vertices;
};

struct RoadNetwork {
    std::vector<Vec> junctions;
    std::vector<RoadEdge> edges;
    std::vector<std::vector<int>> edgesAt;  // junction -> edges that touch it
    std::vector<MapRoad> roads;
    std::vector<Vec> placeMarks;             // point objects of the map
    std::vector<std::vector<Vec>> townAreas; // area objects, skipped by the readers
};

// Towns of street grids on a square lattice, neighbours joined by winding
// highways. A few street runs are left out of the map, and from town corners
// unmapped loops lead into the empty land between the highways; both are
// driven by the track but covered by no map line.
RoadNetwork BuildRoadNetwork(int targetRoads, Random& random);

}  // namespace trackmap::bench
