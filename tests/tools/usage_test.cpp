#include <gtest/gtest.h>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

using UsageTest = ToolTest;

// Too few positional arguments: the name line, the usage line and exit code
// -1, with no file touched. Options are consumed before the count.
TEST_F(UsageTest, TooFewArgumentsGiveTheNameAndUsageLines)
{
    const std::string extentor = "Get map bounds\nUsage: Extentor.exe <examined map>\n";
    const std::string edgeclip =
        "Trim track by map bounds\n"
        "Usage: Edgeclip.exe [--minlat=<degree>] [--maxlat=<degree>] [--minlng=<degree>] [--maxlng=<degree>] "
        "[<bounding map>.img] <source track>.plt <trimmed track>.plt\n";
    const std::string generalize =
        "Generalize track\nUsage: Generalize.exe [--precision=<precision>] <source> <destnation>\n";
    const std::string concatenate =
        "Add one track to another\nUsage: Concatenate.exe <modified track>.plt <added track>.plt\n";
    const std::string piecemill = "Split tracks into pieces\nUsage: Piecemill.exe <original track>.plt <split basename>\n";
    const std::string odomark = "Measure track length\nUsage: Odomark.exe <measured track>.plt\n";
    const struct {
        const char* program;
        std::vector<std::wstring> arguments;
        std::string out;
    } cases[] = {
        {"Extentor", {}, extentor},
        {"Edgeclip", {}, edgeclip},
        {"Edgeclip", {L"map.mp", L"in.plt"}, edgeclip},
        {"Edgeclip", {L"--minlat=55", L"--maxlng=38", L"map.mp", L"in.plt"}, edgeclip},
        {"Edgeclip", {L"--checkonly", L"map.mp"}, edgeclip},
        {"Edgeclip", {L"--checkonly=1", L"map.mp", L"in.plt"}, "Unknown option: --checkonly=1\n" + edgeclip},
        {"Generalize", {}, generalize},
        {"Generalize", {L"in.plt"}, generalize},
        {"Generalize", {L"--precision=10", L"-x", L"in.plt"}, "Unknown option: -x\n" + generalize},
        {"Concatenate", {}, concatenate},
        {"Concatenate", {L"out.plt"}, concatenate},
        {"Piecemill", {}, piecemill},
        {"Piecemill", {L"in.plt"}, piecemill},
        {"Odomark", {}, odomark},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run(c.program, c.arguments);
        EXPECT_EQ(result.out, c.out) << c.program << " with " << c.arguments.size() << " arguments";
        EXPECT_EQ(result.err, "") << c.program;
        EXPECT_EQ(result.exitCode, kExitMinusOne) << c.program;
    }
}

}  // namespace
}  // namespace trackmap::test
