#pragma once

#include <cstdint>

namespace trackmap::img {

// 90 and 180 degrees in map units.
constexpr std::int32_t kQuarterCircle = 1 << 22;
constexpr std::int32_t kHalfCircle = 1 << 23;

// The rectangle a map's TRE header says the map covers, in map units.
struct MapArea {
    // Whether the area, widened by `margin` map units on every side, holds
    // the position; none lies beyond the poles, whatever the margin.
    // Longitudes go round the circle: an east edge below the west edge runs
    // over the antimeridian (where +180 degrees is stored as -180), and a
    // line that crosses it may go on past 180 degrees, east or west, as far
    // as the area runs over it; equal edges take in every longitude up to
    // 180 degrees.
    bool Holds(std::int32_t lat, std::int32_t lng, std::int32_t margin) const;

    // Whether the longitudes held, widened by `margin`, run from west to east
    // without a break at 180 degrees, so that a box holds nothing outside the
    // area when its two corners are held. An area over the antimeridian
    // holds the two ends of the range and not what lies between them.
    bool HoldsOneRunOfLongitudes(std::int32_t margin) const;

    std::int32_t north = 0;
    std::int32_t east = 0;
    std::int32_t south = 0;
    std::int32_t west = 0;
};

}  // namespace trackmap::img
