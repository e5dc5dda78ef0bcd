#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/test_paths.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

const std::wstring kMap = test::DataPath("../../examples/roads.mp");
const std::wstring kTrack = test::DataPath("../../examples/drive.plt");

std::string Golden(const std::string& name) { return test::ReadFileBytes(test::DataPath("gapscout/" + name)); }

std::string ReadingTrack()
{
    // "1\r": the map's one point section, counted on the narrow output.
    return "1\rReading plt file " + WideToUtf8(kTrack) + "\nUsing datum WGS 84\nRead 289 points\n";
}

std::vector<std::wstring> Arguments(std::vector<std::wstring> options, const std::wstring& output)
{
    options.insert(options.end(), {kMap, kTrack, output});
    return options;
}

// The forest track and the field track, each with its lead-in and tail.
TEST(GapscoutExample, WritesTheStretchesTheMapDoesNotCover)
{
    const std::wstring dir = test::MakeTempDir("gapscout_example");
    for (const char* name : {"example-new-roads.plt", "example-new-roads.mp"}) {
        const test::ProcessResult result = test::RunTool("Gapscout", Arguments({}, Utf8ToWide(name)), dir);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, ReadingTrack());
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(test::ReadFileBytes(dir + L"/" + Utf8ToWide(name)), Golden(name)) << name;
    }
}

// A tail not given, given as -1 or not readable is four times the
// proximity, wherever the proximity stands among the options.
TEST(GapscoutExample, DefaultsTheTailToFourTimesTheProximity)
{
    const std::wstring dir = test::MakeTempDir("gapscout_options");
    const std::vector<std::vector<std::wstring>> sameAsDefault = {
        {L"--tail=abc"},
        {L"--tail=400", L"--proximity=100"},
        {L"--tail=-1", L"--proximity=100"},
    };
    for (const auto& options : sameAsDefault) {
        const test::ProcessResult result = test::RunTool("Gapscout", Arguments(options, L"out.plt"), dir);
        EXPECT_EQ(result.out, ReadingTrack());
        EXPECT_EQ(test::ReadFileBytes(dir + L"/out.plt"), Golden("example-new-roads.plt"))
            << WideToUtf8(options[0]);
    }
    test::RunTool("Gapscout", Arguments({L"--proximity=50"}, L"implied.plt"), dir);
    test::RunTool("Gapscout", Arguments({L"--tail=200", L"--proximity=50"}, L"given.plt"), dir);
    const std::string implied = test::ReadFileBytes(dir + L"/implied.plt");
    EXPECT_EQ(implied, test::ReadFileBytes(dir + L"/given.plt"));
    EXPECT_NE(implied, Golden("example-new-roads.plt"));
}

TEST(GapscoutExample, GoesOnPastUnknownOptionsAndExtraArguments)
{
    const std::wstring dir = test::MakeTempDir("gapscout_unknown_option");
    std::vector<std::wstring> arguments = Arguments({L"--fast"}, L"out.plt");
    arguments.push_back(L"extra.plt");
    const test::ProcessResult result = test::RunTool("Gapscout", arguments, dir);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "Unknown option: --fast\n" + ReadingTrack());
    EXPECT_EQ(test::ReadFileBytes(dir + L"/out.plt"), Golden("example-new-roads.plt"));
    EXPECT_FALSE(test::FileExists(dir + L"/extra.plt"));
}

}  // namespace
}  // namespace trackmap
