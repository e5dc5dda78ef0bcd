#pragma once

#include <cstdint>
#include <vector>

#include "img_cursor.h"
#include "objects.h"
#include "trackmap/acceptors.h"

namespace trackmap::img {

struct MapLevel;
struct TreState;

// A rectangle of one map level that owns a stretch of the RGN object data;
// subdivisions of coarser levels name their children on the next.
struct Subdivision {
    // Fills the subdivision from one record of the subdivision section;
    // `bits` is set first.
    void ParseRecord(ImgCursor record, bool lastLevel);

    // One step of the walk down to the level of `levelBits`: delivers the
    // subdivision when it lies on that level. Returns the 0-based index of
    // the child group to walk next, or -1 when there is none.
    int Visit(IMapAcceptor& acceptor, int levelBits, int objectMask);

    // Asks about the box, decodes the data the first time and delivers the
    // objects that `objectMask` selects.
    void Deliver(IMapAcceptor& acceptor, int objectMask);

    Rect Box() const;

    bool decoded = false;
    std::uint32_t rgnOffset = 0;
    std::uint32_t rgnLength = 0;
    std::uint8_t kinds = 0;
    std::int32_t centreLng = 0;
    std::int32_t centreLat = 0;
    std::int32_t minLng = 0;
    std::int32_t minLat = 0;
    std::int32_t maxLng = 0;
    std::int32_t maxLat = 0;
    int firstChild = 0;  // 1-based; 0: no children
    int bits = 0;
    bool lastInGroup = false;
    const MapLevel* level = nullptr;
    int levelIndex = 0;
    TreState* tre = nullptr;
    std::vector<PolyObject> lines;
    std::vector<PolyObject> areas;
    std::vector<PointObject> points;

private:
    void DecodeData();
    void DecodeSection(int kind, ImgCursor section);
    // Objects beyond the area the map declares are damage, not roads.
    void CheckObjectsInsideTheMap() const;
};

}  // namespace trackmap::img
