#include <gtest/gtest.h>

#include <filesystem>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

using OutputFailureTest = ToolTest;

#ifndef _WIN32
// A disk that fills while an output is written: the file is not what the
// tool made, so the run says so and fails, whichever tool wrote it.
TEST_F(OutputFailureTest, AWriteThatFailsIsReportedAndFailsTheRun)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no device that is always full";
    CopyData({"tools/box.mp", "tools/walk.plt", "tools/camps.wpt"});
    for (const wchar_t* name : {L"full.plt", L"full.mp", L"full.wpt", L"piece000.plt"})
        std::filesystem::create_symlink("/dev/full", Path(name));
    const struct {
        const char* program;
        std::vector<std::wstring> arguments;
        std::string file;
    } cases[] = {
        {"Gapscout", {L"box.mp", L"walk.plt", L"full.plt"}, "full.plt"},
        {"Edgeclip", {L"box.mp", L"walk.plt", L"full.mp"}, "full.mp"},
        {"Generalize", {L"camps.wpt", L"full.wpt"}, "full.wpt"},
        {"Concatenate", {L"full.plt", L"walk.plt"}, "full.plt"},
        // The second piece is written whole; the first is lost all the same.
        {"Piecemill", {L"walk.plt", L"piece"}, "piece000.plt"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run(c.program, c.arguments);
        EXPECT_NE(result.out.find("\nCannot write file " + c.file + "\n"), std::string::npos)
            << c.program << ": " << result.out;
        EXPECT_EQ(result.exitCode, kExitMinusOne) << c.program;
    }
}
#endif

}  // namespace
}  // namespace trackmap::test
