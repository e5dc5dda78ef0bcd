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
    bool added = false;
    EXPECT_EQ(table.FindOrAdd(Key(3, 4), 0, added), 0u);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), CellTable::kAbsent);
    EXPECT_EQ(table.FindOrAdd(Key(3, 5), 1, added), 1u);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), 1u);
    EXPECT_EQ(table.FindOrAdd(Key(3, 5), 2, added), 1u);
    EXPECT_FALSE(added);
    // The same cache slot, another cell.
    EXPECT_EQ(table.FindOrAdd(Key(3 + 16, 5 - 32), 2, added), 2u);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.FindNearby(Key(3, 5)), 1u);
}

TEST(GapscoutCellTableTest, KeepsEveryCellWhileItGrows)
{
    CellTable table;
    std::uint32_t next = 0;
    bool added = false;
    for (std::int32_t lat = -40; lat < 40; ++lat)
        for (std::int32_t lng = -40; lng < 40; ++lng, ++next)
            ASSERT_EQ(table.FindOrAdd(Key(lat, lng), next, added), next);
    next = 0;
    for (std::int32_t lat = -40; lat < 40; ++lat)
        for (std::int32_t lng = -40; lng < 40; ++lng, ++next) {
            EXPECT_EQ(table.Find(Key(lat, lng)), next);
            EXPECT_EQ(table.FindOrAdd(Key(lat, lng), 99999, added), next);
            EXPECT_FALSE(added);
        }
    EXPECT_EQ(table.Find(Key(40, 0)), CellTable::kAbsent);
}

}  // namespace
}  // namespace trackmap
