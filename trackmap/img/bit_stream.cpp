#include "bit_stream.h"

namespace trackmap::img {

int BitStream::ReadCode6()
{
    if (bytePos >= size)
        return kNoCode;
    const std::uint32_t left = 8 - bitPos;
    const std::uint32_t current = data[bytePos];
    if (left > 6) {
        bitPos += 6;
        return static_cast<int>((current >> (left - 6)) & 0x3F);
    }
    const std::uint32_t high = current & ((1u << left) - 1);
    ++bytePos;
    bitPos = 0;
    if (bytePos >= size)
        return kNoCode;
    const std::uint32_t low = 6 - left;
    bitPos = low;
    return static_cast<int>((high << low) | (static_cast<std::uint32_t>(data[bytePos]) >> (8 - low)));
}

bool BitStream::ReadBits(std::uint32_t width, std::uint32_t& value)
{
    value = 0;
    if (width == 0)
        return true;
    if (bytePos >= size)
        return false;
    // Whole bytes at a time: at most five hold the bits asked for.
    const std::uint64_t bitsLeft = std::uint64_t{size - bytePos} * 8 - bitPos;
    if (width > bitsLeft) {
        bytePos = size;
        bitPos = 0;
        return false;
    }
    const std::uint32_t end = bitPos + width;
    const std::uint32_t bytes = (end + 7) / 8;
    std::uint64_t word = 0;
    for (std::uint32_t i = 0; i < bytes; ++i)
        word |= std::uint64_t{data[bytePos + i]} << (8 * i);
    value = static_cast<std::uint32_t>((word >> bitPos) & ((std::uint64_t{1} << width) - 1));
    bytePos += end / 8;
    bitPos = end % 8;
    return true;
}

bool BitStream::ReadFlag()
{
    std::uint32_t bit = 0;
    return ReadBits(1, bit) && bit != 0;
}

bool BitStream::SkipBit()
{
    std::uint32_t bit = 0;
    return ReadBits(1, bit);
}

BitStream::Delta BitStream::ReadDelta(std::uint32_t width, bool sameSign, bool negative)
{
    Delta delta;
    std::uint32_t bits = 0;
    if (sameSign) {
        if (!ReadBits(width, bits))
            return delta;
        delta.value = negative ? -static_cast<std::int64_t>(bits) : bits;
        delta.complete = true;
        return delta;
    }
    // Each continuation carries the magnitude s - 1 on to the value that
    // follows it; a loop rather than recursion, since a long run of them
    // must not deepen the stack.
    const std::int64_t signBit = std::int64_t{1} << (width - 1);
    std::int64_t carried = 0;
    for (;;) {
        if (!ReadBits(width, bits))
            return delta;
        if (bits != signBit)
            break;
        carried += signBit - 1;
    }
    const std::int64_t value = bits < signBit ? std::int64_t{bits} : std::int64_t{bits} - 2 * signBit;
    delta.value = value >= 0 ? value + carried : value - carried;
    delta.complete = true;
    return delta;
}

}  // namespace trackmap::img
