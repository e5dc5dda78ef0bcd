#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

using ConsoleTextTest = ToolTest;

// A file name outside ASCII is opened by its wide name and printed in the
// terminal's encoding, and the narrow datum line stays between the wide
// lines around it.
TEST_F(ConsoleTextTest, NonAsciiNamesAndMixedStreamsKeepTheirOrder)
{
    const std::wstring name = L"\u043c\u0430\u0440\u0448\u0440\u0443\u0442.plt";
    Write(name, DataBytes("tools/segments.plt"));
    const ProcessResult result = Run("Odomark", {name, L"ignored.plt"});
    EXPECT_EQ(result.exitCode, 0);
#ifdef _WIN32
    // Redirected output is in the console code page, which need not hold
    // Cyrillic letters; the order and the reading are what matter here.
    EXPECT_NE(result.out.find("Reading plt file "), std::string::npos);
    EXPECT_NE(result.out.find(".plt\nUsing datum WGS 84\nRead 5 points\n0.222453 km\n"),
              std::string::npos)
        << result.out;
#else
    EXPECT_EQ(result.out,
              "Reading plt file \xd0\xbc\xd0\xb0\xd1\x80\xd1\x88\xd1\x80\xd1\x83\xd1\x82.plt\n"
              "Using datum WGS 84\nRead 5 points\n0.222453 km\n");
#endif
}

}  // namespace
}  // namespace trackmap::test
