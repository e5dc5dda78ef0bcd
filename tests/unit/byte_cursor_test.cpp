#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "trackmap/byte_cursor.h"

namespace trackmap {
namespace {

const unsigned char kBytes[] = {0x01, 0x80, 0xFF, 0x7F, 0xFE, 0xFF, 0xFF, 0xFF};

TEST(ByteCursor, AssemblesLittleEndianValues)
{
    ByteCursor in(kBytes, sizeof kBytes);
    std::uint8_t u8;
    std::uint16_t u16;
    std::uint32_t u24;
    ASSERT_TRUE(in.ReadU8(u8));
    EXPECT_EQ(u8, 0x01);
    ASSERT_TRUE(in.ReadU16(u16));
    EXPECT_EQ(u16, 0xFF80);
    ASSERT_TRUE(in.ReadU24(u24));
    EXPECT_EQ(u24, 0xFFFE7Fu);
    EXPECT_EQ(in.Offset(), 6u);
    EXPECT_EQ(in.Remaining(), 2u);

    struct SignedCase {
        size_t offset;
        bool wide;  // 32 bits rather than 24
        std::int32_t value;
    } cases[] = {
        {0, true, 0x7FFF8001},
        {4, true, -2},
        {1, false, 0x7FFF80},
        {3, false, -385},
        {5, false, -1},
    };
    for (const auto& c : cases) {
        ByteCursor at(kBytes, sizeof kBytes);
        ASSERT_TRUE(at.Seek(c.offset));
        std::int32_t value = 0;
        ASSERT_TRUE(c.wide ? at.ReadI32(value) : at.ReadI24(value)) << c.offset;
        EXPECT_EQ(value, c.value) << c.offset;
    }
}

TEST(ByteCursor, ReadsDoublesStoredLittleEndian)
{
    const unsigned char oneAndHalf[] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    ByteCursor in(oneAndHalf, sizeof oneAndHalf);
    double value = 0;
    ASSERT_TRUE(in.ReadDouble(value));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(in.Remaining(), 0u);
}

// A read that does not fit fails whole and leaves the cursor where it was.
TEST(ByteCursor, RefusesReadsPastTheEnd)
{
    ByteCursor in(kBytes, 3);
    ASSERT_TRUE(in.Skip(1));
    std::uint32_t u32 = 7;
    std::uint32_t u24 = 7;
    double d = 7;
    unsigned char buffer[4] = {};
    EXPECT_FALSE(in.ReadU32(u32));
    EXPECT_FALSE(in.ReadU24(u24));
    EXPECT_FALSE(in.ReadDouble(d));
    EXPECT_FALSE(in.ReadBytes(buffer, 3));
    EXPECT_FALSE(in.Skip(3));
    EXPECT_FALSE(in.Seek(4));
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(in.Offset(), 1u);
    EXPECT_TRUE(in.ReadBytes(buffer, 2));
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_TRUE(in.Skip(0));
    EXPECT_FALSE(in.Skip(static_cast<size_t>(-1)));

    ByteCursor empty;
    std::uint8_t u8;
    EXPECT_FALSE(empty.ReadU8(u8));
    EXPECT_TRUE(empty.Skip(0));
}

TEST(ByteCursor, SubCursorSeesOnlyItsBytes)
{
    ByteCursor in(kBytes, sizeof kBytes);
    ByteCursor sub;
    ASSERT_TRUE(in.Skip(2));
    ASSERT_TRUE(in.ReadSub(3, sub));
    EXPECT_EQ(in.Offset(), 5u);
    EXPECT_EQ(sub.Size(), 3u);
    std::uint16_t u16;
    std::uint32_t u32;
    EXPECT_FALSE(sub.ReadU32(u32));
    ASSERT_TRUE(sub.ReadU16(u16));
    EXPECT_EQ(u16, 0x7FFF);
    EXPECT_FALSE(sub.ReadU16(u16));
    EXPECT_FALSE(in.ReadSub(4, sub));
    EXPECT_EQ(in.Offset(), 5u);
}

}  // namespace
}  // namespace trackmap
