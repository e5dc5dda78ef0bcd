#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_paths.h"
#include "support/tool_test.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {
namespace {

using OutputFailureTest = ToolTest;

// Links in a folder to the device that is always full, for as long as the
// object lives. Under Wine the test asks the Linux beneath, as Wine makes no
// such link and its runtime cannot clear a folder that holds one; a real
// Windows has no such device.
class FullDeviceLinks {
public:
    explicit FullDeviceLinks(const std::wstring& dir) : dir_(dir) {}
    FullDeviceLinks(const FullDeviceLinks&) = delete;
    FullDeviceLinks& operator=(const FullDeviceLinks&) = delete;
    ~FullDeviceLinks()
    {
#ifdef _WIN32
        std::vector<std::wstring> arguments{L"-f"};
        arguments.insert(arguments.end(), names_.begin(), names_.end());
        try {
            RunProgram(L"Z:\\bin\\rm", arguments, dir_);
        } catch (const std::exception&) {
        }
#else
        for (const std::wstring& name : names_)
            std::filesystem::remove(std::filesystem::path(dir_ + L"/" + name));
#endif
    }

    bool Add(const std::wstring& name)
    {
#ifdef _WIN32
        try {
            if (RunProgram(L"Z:\\bin\\ln", {L"-s", L"/dev/full", name}, dir_).exitCode != 0)
                return false;
        } catch (const std::exception&) {
            return false;
        }
#else
        if (!std::filesystem::exists("/dev/full"))
            return false;
        std::filesystem::create_symlink("/dev/full", std::filesystem::path(dir_ + L"/" + name));
#endif
        names_.push_back(name);
        return true;
    }

private:
    std::wstring dir_;
    std::vector<std::wstring> names_;
};

// A disk that fills while an output is written: the file is not what the
// tool made, so the run says so and fails, whichever tool wrote it. Small
// outputs reach the disk only as the file is closed, where Wine's runtime
// reports no failure.
TEST_F(OutputFailureTest, AWriteThatFailsIsReportedAndFailsTheRun)
{
    CopyData({"tools/box.mp", "tools/walk.plt", "tools/camps.wpt"});
    FullDeviceLinks links(dir);
    for (const wchar_t* name : {L"full.plt", L"full.mp", L"full.wpt", L"piece000.plt"}) {
        if (!links.Add(name))
            GTEST_SKIP() << "no device that is always full";
    }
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

#ifndef _WIN32
// A file that may grow to `bytes` and no further, as on a disk nearly full.
ProcessResult RunWithFileLimit(const std::string& program, const std::vector<std::wstring>& arguments,
                               const std::wstring& dir, int bytes)
{
    // Beyond the limit a write fails, rather than the signal ending the tool.
    std::vector<std::wstring> shellArguments{L"-c", L"trap '' XFSZ; exec prlimit --fsize=" + std::to_wstring(bytes) +
                                                        L" -- \"$0\" \"$@\"",
                                             ToolPath(program)};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    return RunProgram(L"sh", shellArguments, dir);
}

// A line cut by a full disk reads as a point: the file appended to is left
// as long as it was, and one the run made is not left at all.
TEST_F(OutputFailureTest, AFileThatCannotBeAppendedToWholeIsLeftAsItWas)
{
    CopyData({"tools/base.plt", "tools/walk.plt"});
    if (RunProgram(L"prlimit", {L"--version"}, dir).exitCode != 0)
        GTEST_SKIP() << "no prlimit";
    const auto before = Files();
    const int limit = static_cast<int>(Read(L"base.plt").size()) + 100;
    for (const wchar_t* modified : {L"base.plt", L"new.plt"}) {
        const ProcessResult result = RunWithFileLimit("Concatenate", {modified, L"walk.plt"}, dir, limit);
        EXPECT_NE(result.out.find("Cannot write file " + WideToUtf8(modified) + "\n"), std::string::npos) << result.out;
        EXPECT_EQ(result.exitCode, kExitMinusOne);
        EXPECT_EQ(Files(), before);
    }
}
#endif

}  // namespace
}  // namespace trackmap::test
