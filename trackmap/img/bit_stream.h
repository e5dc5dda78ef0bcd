#pragma once

#include <cstdint>

namespace trackmap::img {

// A bit cursor over a byte buffer it does not own. Six-bit label codes are
// packed from the top bit of each byte down, coordinate deltas from the
// bottom bit up; one stream is only ever read in one of the two orders.
// No read looks at a byte at or past `size`.
struct BitStream {
    BitStream(const std::uint8_t* bytes, std::uint32_t count) : size(count), data(bytes) {}

    // One six-bit code, or kNoCode once the buffer is used up. A code whose
    // last bit is the last bit of the buffer is never returned.
    int ReadCode6();

    // One bit, least significant first; 0 when no byte is left.
    bool ReadFlag();
    // Passes over one bit; false when no bit was left.
    bool SkipBit();

    struct Delta {
        std::int64_t value = 0;
        bool complete = false;  // false: the buffer ran out of bits
    };
    // A coordinate delta of `width` bits (2 to 25). With `sameSign` the bits
    // are a magnitude whose sign is `negative`; otherwise they are two's
    // complement, and the sign bit alone announces a continuation value.
    Delta ReadDelta(std::uint32_t width, bool sameSign, bool negative);

    static constexpr int kNoCode = 0xFFFF;

    std::uint32_t size;
    std::uint32_t bitPos = 0;
    std::uint32_t bytePos = 0;
    const std::uint8_t* data;

private:
    // `width` bits (at most 32), least significant first; false when the
    // buffer ran out, which leaves the cursor at its end.
    bool ReadBits(std::uint32_t width, std::uint32_t& value);
};

}  // namespace trackmap::img
