// The finder's table of cell numbers: what a lookup remembers must never
// hide a cell added after it.

#include <gtest/gtest.h>

#include <cstdint>

#include "tools/Gapscout/cell_table.h"

namespace trackmap {
namespace {

std::uint64_t Key(std::int32_t lat, std::int32_t lng)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(lat)) << 32 | static_cast<std::uint32_t>(lng);
}

TEST(GapscoutCellTableTest, AddsACellThatALookupFoundAbsent)
{
    CellTable table;
    EXPECT_EQ(table.FindOrAdd(Key(3, 4)), 0u);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), CellTable::kAbsent);
    EXPECT_EQ(table.FindOrAdd(Key(3, 5)), 1u);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), 1u);
    EXPECT_EQ(table.FindOrAdd(Key(3, 5)), 1u);
    EXPECT_EQ(table.size(), 2u);
    // The same cache slot, another cell.
    EXPECT_EQ(table.FindOrAdd(Key(3 + 16, 5 - 32)), 2u);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), 1u);
    EXPECT_EQ(table.KeyOf(2), Key(3 + 16, 5 - 32));
}

TEST(GapscoutCellTableTest, KeepsEveryCellWhileItGrows)
{
    CellTable table;
    std::uint32_t next = 0;
    // Far cells too: keys that use all 64 bits.
    const std::int32_t offsets[] = {0, INT32_MIN + 100, INT32_MAX - 100};
    for (const std::int32_t offset : offsets)
        for (std::int32_t lat = -40; lat < 40; ++lat)
            for (std::int32_t lng = -40; lng < 40; ++lng, ++next)
                ASSERT_EQ(table.FindOrAdd(Key(lat + offset, lng - offset)), next);
    EXPECT_EQ(table.size(), next);
    next = 0;
    for (const std::int32_t offset : offsets)
        for (std::int32_t lat = -40; lat < 40; ++lat)
            for (std::int32_t lng = -40; lng < 40; ++lng, ++next) {
                EXPECT_EQ(table.Find(Key(lat + offset, lng - offset)), next);
                EXPECT_EQ(table.FindOrAdd(Key(lat + offset, lng - offset)), next);
                EXPECT_EQ(table.KeyOf(next), Key(lat + offset, lng - offset));
            }
    EXPECT_EQ(table.size(), next);
    EXPECT_EQ(table.Find(Key(40, 0)), CellTable::kAbsent);
}

}  // namespace
}  // namespace trackmap
