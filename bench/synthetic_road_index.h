#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "synthetic_roads.h"

namespace trackmap::bench {

// The mapped roads on the local plane, bucketed, to tell how far a driven
// point lies from the map: what the finder ought to find.
class MappedRoadIndex {
public:
    static constexpr double kReachMetres = 250.0;

    explicit MappedRoadIndex(const RoadNetwork& network);

    // Metres to the nearest mapped road, or kReachMetres when none is nearer.
    double DistanceTo(const Vec& position) const;

private:
    struct Piece {
        Vec a;
        Vec b;
    };
    static int64_t Key(int64_t column, int64_t row) { return column * 1000003 + row; }
    std::unordered_map<int64_t, std::vector<Piece>> buckets_;
};

}  // namespace trackmap::bench
