#include <gtest/gtest.h>

#include "support/img_builder.h"
#include "trackmap/img/bit_stream.h"

namespace trackmap::img {
namespace {

using test::BitWriter;
using test::PackSixBit;

BitStream Over(const std::string& bytes)
{
    return BitStream(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

TEST(ImgBitStream, SixBitCodesRunFromTheTopBitAcrossBytes)
{
    const std::string bytes = PackSixBit({1, 63, 0, 42, 21, 7, 33, 12});  // six bytes exactly
    BitStream stream = Over(bytes);
    for (int expected : {1, 63, 0, 42, 21, 7, 33})
        EXPECT_EQ(stream.ReadCode6(), expected);
    // The code whose last bit is the buffer's last bit is not returned.
    EXPECT_EQ(stream.ReadCode6(), BitStream::kNoCode);
    EXPECT_EQ(stream.ReadCode6(), BitStream::kNoCode);
    EXPECT_EQ(stream.bytePos, 6u);
}

TEST(ImgBitStream, DeltasReadLeastSignificantBitFirst)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, int>> bits;  // value, width as written
        std::uint32_t width;
        bool sameSign;
        bool negative;
        long long value;
        bool complete;
    } cases[] = {
        {"positive", {{0b0111, 4}}, 4, false, false, 7, true},
        {"negative", {{0b1001, 4}}, 4, false, false, -7, true},
        {"continued positive", {{0b1000, 4}, {0b0011, 4}}, 4, false, false, 10, true},
        {"continued zero", {{0b1000, 4}, {0b0000, 4}}, 4, false, false, 7, true},
        {"continued negative", {{0b1000, 4}, {0b1101, 4}}, 4, false, false, -10, true},
        {"continued twice", {{0b1000, 4}, {0b1000, 4}, {0b0001, 4}}, 4, false, false, 15, true},
        {"continuation runs out", {{0x80, 8}}, 8, false, false, 0, false},
        {"magnitude", {{0b1000, 4}}, 4, true, false, 8, true},
        {"negated magnitude", {{0b1001, 4}}, 4, true, true, -9, true},
        {"width 25", {{0x1FFFFFF, 25}}, 25, true, false, 0x1FFFFFF, true},
        {"width 25 negative", {{0x1000001, 25}}, 25, false, false, -0xFFFFFF, true},
        {"width 2", {{0b11, 2}}, 2, false, false, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitWriter writer;
        for (const auto& [value, width] : c.bits)
            writer.Put(value, width);
        const std::string bytes = writer.Bytes();
        BitStream stream = Over(bytes);
        const BitStream::Delta delta = stream.ReadDelta(c.width, c.sameSign, c.negative);
        EXPECT_EQ(delta.value, c.value);
        EXPECT_EQ(delta.complete, c.complete);
    }
}

TEST(ImgBitStream, ValueEndingOnTheLastBitIsCompleteOneBitMoreIsNot)
{
    const std::string bytes = BitWriter().Put(0b101, 3).Put(0b11111, 5).Bytes();
    BitStream stream = Over(bytes);
    EXPECT_EQ(stream.ReadDelta(3, true, false).value, 5);
    const BitStream::Delta last = stream.ReadDelta(5, true, false);
    EXPECT_TRUE(last.complete);
    EXPECT_EQ(last.value, 31);
    EXPECT_FALSE(stream.ReadDelta(1, true, false).complete);
    EXPECT_FALSE(stream.ReadFlag());
    EXPECT_FALSE(stream.SkipBit());
}

TEST(ImgBitStream, LongRunOfContinuationsDoesNotDeepenTheStack)
{
    // Every two bits a continuation: a deep recursion would overflow here.
    const std::string bytes(1 << 20, static_cast<char>(0xAA));
    BitStream stream = Over(bytes);
    const BitStream::Delta delta = stream.ReadDelta(2, false, false);
    EXPECT_FALSE(delta.complete);
}

}  // namespace
}  // namespace trackmap::img
