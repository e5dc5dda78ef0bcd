#include <gtest/gtest.h>

#include <string>

#include "support/run_process.h"
#include "support/test_paths.h"
#include "support/tool_test.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

TEST(Gapscout, PrintsItsUsageForTooFewArguments)
{
    const std::wstring dir = test::MakeTempDir("gapscout_usage");
    const test::ProcessResult result = test::RunTool("Gapscout", {L"--tail=5", L"map.mp", L"out.plt"}, dir);
    EXPECT_EQ(result.exitCode, test::kExitMinusOne);
    EXPECT_EQ(result.out,
              "Find new tracks\n"
              "Usage: Gapscout.exe [--proximity=<radius>] [--tail=<length>] <examined map>.img "
              "<source track>.plt <new track>.plt\n");
    EXPECT_FALSE(test::FileExists(dir + L"/out.plt"));
}

// A map read whole without a line covers nothing: the track comes out
// whole, here as one segment, since its points carry no segment start.
TEST(Gapscout, HandsOnTheWholeTrackWhenTheMapHoldsNoLine)
{
    const std::wstring dir = test::MakeTempDir("gapscout_no_line");
    const std::wstring map = test::DataPath("tools/areas.mp");
    const std::wstring track = test::DataPath("plt/ozi-explorer-20070813.plt");
    const test::ProcessResult result = test::RunTool("Gapscout", {map, track, L"out.plt"}, dir);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "Reading plt file " + WideToUtf8(track) + "\nUsing datum WGS 84\nRead 44 points\n");
    const std::string written = test::ReadFileBytes(dir + L"/out.plt");
    size_t lines = 0;
    size_t segments = 0;
    for (size_t start = 0, end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2) {
        ++lines;
        // The break flag is the third field.
        const size_t flag = written.find(',', written.find(',', start) + 1) + 1;
        segments += lines > 6 && written.compare(flag, 2, "1,") == 0;
    }
    EXPECT_EQ(lines, 6u + 44u);
    EXPECT_EQ(segments, 1u);
    EXPECT_NE(written.find("\r\n47.466222,3.747318,1,0,39307.3279977,\r\n"), std::string::npos);
}

class GapscoutTest : public test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/box.mp", "tools/walk.plt"});
    }
};

// Creating the output would empty an input before it is read.
TEST_F(GapscoutTest, RefusesAnOutputThatIsOneOfItsInputs)
{
    const std::string map = Read(L"box.mp");
    const std::string walk = Read(L"walk.plt");
    for (const wchar_t* output : {L"walk.plt", L"./box.mp"}) {
        const test::ProcessResult result = Run("Gapscout", {L"box.mp", L"walk.plt", output});
        EXPECT_EQ(result.out, "Input and output are the same file: " + WideToUtf8(output) + "\n");
        EXPECT_EQ(result.exitCode, test::kExitMinusOne);
    }
    EXPECT_EQ(Read(L"box.mp"), map);
    EXPECT_EQ(Read(L"walk.plt"), walk);
}

TEST_F(GapscoutTest, AnOutputThatCannotBeCreatedIsReportedAndFailsTheRun)
{
    const test::ProcessResult result = Run("Gapscout", {L"box.mp", L"walk.plt", L"missing/new.plt"});
    EXPECT_EQ(result.out, "1\rCannot create file missing/new.plt\nReading plt file walk.plt\nUsing datum WGS 84\n"
                          "Read 8 points\n");
    EXPECT_EQ(result.exitCode, test::kExitMinusOne);
}

// A proximity whose pieces cannot be told apart stops the run at once with
// one line, before any file is made or touched.
TEST_F(GapscoutTest, RefusesAProximityTooSmallBeforeTouchingTheOutput)
{
    const test::ProcessResult tooSmall = Run("Gapscout", {L"--proximity=0.00001", L"box.mp", L"walk.plt", L"new.plt"});
    EXPECT_EQ(tooSmall.out, "Proximity 1e-05 m is too small: give at least 0.0001 m\n");
    EXPECT_EQ(tooSmall.exitCode, test::kExitMinusOne);
    EXPECT_FALSE(test::FileExists(dir + L"/new.plt"));

    const std::string earlier = "an earlier run's output\r\n";
    Write(L"new.plt", earlier);
    const auto before = Files();
    EXPECT_EQ(Run("Gapscout", {L"--proximity=0.00001", L"box.mp", L"walk.plt", L"new.plt"}).out, tooSmall.out);
    EXPECT_EQ(Files(), before);
}

// The map's line of 16 km is 65 million pieces at a millimetre, and 650
// million at the least proximity: more than are filed, so each point
// measures those near it; the run ends as one at 100 m does.
TEST_F(GapscoutTest, MeasuresALineOfMorePiecesThanAreFiled)
{
    const test::ProcessResult at100 = Run("Gapscout", {L"box.mp", L"walk.plt", L"at100.plt"});
    ASSERT_EQ(at100.exitCode, 0);
    for (const wchar_t* proximity : {L"--proximity=0.001", L"--proximity=0.0001"}) {
        const test::ProcessResult result = Run("Gapscout", {proximity, L"box.mp", L"walk.plt", L"new.plt"});
        EXPECT_EQ(result.out, at100.out) << proximity;
        EXPECT_EQ(result.exitCode, 0) << proximity;
        EXPECT_EQ(Read(L"new.plt"), Read(L"at100.plt")) << proximity;
    }
}

}  // namespace
}  // namespace trackmap
