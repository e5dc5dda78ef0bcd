#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "img_cursor.h"
#include "trackmap/acceptors.h"

namespace trackmap::img {

struct Subdivision;

// Object kinds: the bits of a subdivision's `kinds` and of an object mask.
constexpr int kPointObjects = 0x10;
constexpr int kIndexedPointObjects = 0x20;
constexpr int kLineObjects = 0x40;
constexpr int kAreaObjects = 0x80;

struct MapVertex {
    std::int32_t lng;
    std::int32_t lat;
};

struct PointObject {
    // Decodes the record at the start of `record` (which runs to the end of
    // its section) and returns its length.
    std::uint32_t Decode(ImgCursor record, std::int32_t centreLng, std::int32_t centreLat, int bits,
                         const Subdivision& owner);

    int type = 0;  // type in bits 8 to 14, subtype in bits 0 to 7
    std::wstring label;
    std::int32_t lng = 0;
    std::int32_t lat = 0;
};

// A line or an area.
struct PolyObject {
    // Decodes the record at the start of `record` (which runs to the end of
    // its section) and returns its length. `kind`, `subdivision`, the centre
    // and `bits` are set first.
    std::uint32_t Decode(ImgCursor record);
    void Deliver(IMapAcceptor& acceptor) const;

    int kind = kLineObjects;
    std::vector<MapVertex> vertices;
    std::wstring label;
    const Subdivision* subdivision = nullptr;
    std::uint8_t type = 0;
    std::int32_t centreLng = 0;
    std::int32_t centreLat = 0;
    int bits = 0;
    std::int32_t minLng = 0;
    std::int32_t minLat = 0;
    std::int32_t maxLng = 0;
    std::int32_t maxLat = 0;

private:
    void AddVertex(std::int64_t stepsLng, std::int64_t stepsLat);
};

}  // namespace trackmap::img
