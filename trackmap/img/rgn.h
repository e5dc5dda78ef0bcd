#pragma once

#include <cstdint>
#include <vector>

namespace trackmap::img {

class Subfile;

// The RGN header values that locate the object data of the subdivisions.
struct RgnHeader {
    void Load(const Subfile& file);

    // The `length` bytes of object data at `offset`. The data of a map is
    // stored once, so the reader never takes more of it in all than the
    // container holds; subdivisions whose data overlap cannot make it
    // decode the same bytes without end.
    std::vector<std::uint8_t> ReadObjectData(std::uint32_t offset, std::uint32_t length);

    const Subfile* rgnFile = nullptr;
    std::uint32_t dataSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint64_t bytesTaken = 0;
};

}  // namespace trackmap::img
