#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "osm_ways.h"

namespace trackmap::test {

enum class NameScript { Latin, Cyrillic };

// A small road extract as OSM XML, and the ways it holds.
struct RoadExtract {
    std::string osm;
    std::vector<OsmWay> ways;
};

// The same extract for the same seed on every platform: 5 to 150 named
// roads of 2 to 12 nodes with steps of 25 to 250 m, some starting on a node
// of an earlier road, in a box of some 9 by 8 km. A name has one to four
// words, each a number or a capitalised word of letters of `script`
// (hyphens and apostrophes within), so that it reads back unchanged from
// six-bit labels (Latin) or code page 1251 labels (either).
RoadExtract RandomRoadExtract(std::uint32_t seed, NameScript script);

}  // namespace trackmap::test
