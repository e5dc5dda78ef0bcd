#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "trackmap/wpt_writer.h"

namespace trackmap {
namespace {

const std::string kHeader = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";

// Appending keeps what the file holds and numbers on from its last waypoint.
TEST(WPTWriter, AppendsAfterTheWaypointsOfAnExistingFile)
{
    const struct {
        const char* existing;
        const char* appended;
    } cases[] = {
        {"1,A,1,2\r\n2,B,3,4\r\n", "3, C, 5, 6\r\n"},
        {"   1,A  ,1,2\r\n   5 ,B,3,4\r\n", "6, C, 5, 6\r\n"},
        {"1,A,1,2\r\n2,B,3,4\r\n\r\n  \r\n", "3, C, 5, 6\r\n"},
        // A last line without a line end is ended first.
        {"1,A,1,2", "\r\n2, C, 5, 6\r\n"},
        // No plain number on the last line: go on from the count of lines.
        {"7,A,1,2\r\nB,3,4\r\nC,5,6\r\n", "4, C, 5, 6\r\n"},
        {"1,A,1,2\r\n99999999999,B,3,4\r\n", "3, C, 5, 6\r\n"},
        {"", "1, C, 5, 6\r\n"},
    };
    const std::wstring name = test::MakeTempDir("wpt_append") + L"/camps.wpt";
    for (const auto& c : cases) {
        const std::string before = kHeader + c.existing;
        test::WriteFileBytes(name, before);
        {
            WPTWriter writer(name, true);
            EXPECT_TRUE(writer.IsOpen());
            writer.AddWaypoint(Point{5, 6}, "C", 0);
        }
        EXPECT_EQ(test::ReadFileBytes(name), before + c.appended) << c.existing;
    }
}

TEST(WPTWriter, AppendingToAMissingFileCreatesItWithTheHeader)
{
    const std::wstring name = test::MakeTempDir("wpt_append_new") + L"/camps.wpt";
    {
        WPTWriter writer(name, true);
        writer.AddWaypoint(Point{5, 6}, "C", 0);
    }
    EXPECT_EQ(test::ReadFileBytes(name), kHeader + "1, C, 5, 6\r\n");
    {
        WPTWriter writer(name, false);
        writer.AddWaypoint(Point{7, 8}, "D", 0);
    }
    EXPECT_EQ(test::ReadFileBytes(name), kHeader + "1, D, 7, 8\r\n");
}

}  // namespace
}  // namespace trackmap
