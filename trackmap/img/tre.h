#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "map_area.h"
#include "subdivision.h"
#include "trackmap/acceptors.h"

namespace trackmap::img {

class Subfile;
struct LblHeader;
struct RgnHeader;

struct MapLevel {
    std::uint8_t bits = 0;  // significant bits of the 24 of a position
    int subdivisionCount = 0;
    bool isLast = false;  // the most detailed level
};

// The TRE part of a map: its header values, and on demand its levels and
// subdivisions.
struct TreState {
    TreState() = default;
    TreState(const TreState&) = delete;
    TreState& operator=(const TreState&) = delete;

    void Load(const Subfile& file);
    void ReadLevels();
    void ReadSubdivisions();

    // Walks the group of siblings that starts at `firstIndex` and everything
    // below them down to the level of `levelBits`, depth first. A walk from
    // the first subdivision must reach every subdivision of that level.
    void Walk(int firstIndex, int objectMask, IMapAcceptor& acceptor, int levelBits);

    MapArea area;  // what the map says it covers
    std::uint32_t levelsOffset = 0;
    std::uint32_t levelsSize = 0;
    std::uint32_t subdivisionsOffset = 0;
    std::uint32_t subdivisionsSize = 0;
    std::vector<MapLevel> levels;
    std::deque<Subdivision> subdivisions;
    std::vector<Subdivision*> subdivisionIndex;
    RgnHeader* rgn = nullptr;
    LblHeader* lbl = nullptr;
    const Subfile* treFile = nullptr;
    bool subdivisionsRead = false;
    bool levelsRead = false;
};

}  // namespace trackmap::img
