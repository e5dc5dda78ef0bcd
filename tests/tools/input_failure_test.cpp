#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "support/tool_test.h"

namespace trackmap::test {
namespace {

// The head of a .plt file that a tool writes with its track colour.
std::string PltHeader(const std::string& colour)
{
    return "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n0,2," + colour +
           ",,0,0,2,0\r\n1\r\n";
}

const std::string kGapscoutHeader = PltHeader("32767");
const std::string kEdgeclipHeader = PltHeader("65280");
const std::string kDamaged =
    "Map file damaged.img could not be read whole: the object sections of a subdivision do not add up\n";
const std::string kMapNotRead = "Map not read\n";

// An input named on the command line that could not be read whole ends the
// run with -1 after its reader's message, whichever tool reads it.
class InputFailureTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/box.mp", "tools/walk.plt", "tools/camps.wpt"});
        // grid.img with one byte spoilt in the object data of a subdivision
        // walked after others: part of its roads is read, then the fault.
        std::string grid = DataBytes("img/grid.img");
        grid.at(5661) = '\xFF';
        Write(L"damaged.img", grid);
    }

    struct Case {
        const char* program;
        std::vector<std::wstring> arguments;
        std::string out;
        const wchar_t* output;                // null, or a file that then holds
        std::optional<std::string> written;  // this, or does not exist
    };

    void Check(const Case& c) const
    {
        const ProcessResult result = Run(c.program, c.arguments);
        EXPECT_EQ(result.out, c.out) << c.program;
        EXPECT_EQ(result.exitCode, kExitMinusOne) << c.program << ": " << result.out;
        if (c.output && c.written) {
            EXPECT_EQ(Read(c.output), *c.written) << c.program;
        } else if (c.output) {
            EXPECT_FALSE(Exists(c.output)) << c.program;
        }
    }
};

TEST_F(InputFailureTest, AMapNotReadWholeEndsTheRunWithMinusOneAndHandsOnNothing)
{
    const Case cases[] = {
        // Part of the roads would make the rest of the track new roads.
        {"Gapscout", {L"damaged.img", L"walk.plt", L"new.plt"}, kDamaged + kMapNotRead, L"new.plt", std::nullopt},
        {"Gapscout", {L"missing.mp", L"walk.plt", L"new.plt"}, "Cannot open file missing.mp\n" + kMapNotRead,
         L"new.plt", std::nullopt},
        // A name of no map kind reads nothing; this line alone says so.
        {"Gapscout", {L"box.txt", L"walk.plt", L"new.plt"}, kMapNotRead, L"new.plt", std::nullopt},
        // Part of the map has a smaller box than the whole.
        {"Edgeclip", {L"damaged.img", L"walk.plt", L"trimmed.plt"}, kDamaged + kMapNotRead, L"trimmed.plt",
         std::nullopt},
        {"Edgeclip", {L"--checkonly", L"damaged.img", L"walk.plt"}, kDamaged + kMapNotRead, nullptr, {}},
        {"Extentor", {L"damaged.img"}, kDamaged, nullptr, {}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST_F(InputFailureTest, ATrackNotReadEndsTheRunWithMinusOne)
{
    const Case cases[] = {
        {"Gapscout", {L"box.mp", L"missing.plt", L"new.plt"}, "1\rCannot open file missing.plt\n", L"new.plt",
         std::nullopt},
        {"Gapscout", {L"box.mp", L"walk.gpx", L"new.plt"}, "1\rUnknown track file type: walk.gpx\n", L"new.plt",
         std::nullopt},
        {"Edgeclip", {L"box.mp", L"walk.gpx", L"trimmed.plt"},
         "1\rLatitude:\t55.7 .. 55.85\nLongitude:\t37.5 .. 37.7\nUnknown track file type: walk.gpx\n", L"trimmed.plt",
         std::nullopt},
        {"Generalize", {L"camps.gpx", L"thin.wpt"}, "Unknown file type: camps.gpx\n", L"thin.wpt", std::nullopt},
    };
    for (const Case& c : cases)
        Check(c);
}

// walk.gdb and walk.mps cut inside their first track, after two points:
// every tool reads those two, names the file as cut short and ends -1. Its
// outputs hold what was read, as they would for a whole file of two points,
// but for the file Concatenate appends to, which stays as it was (and one
// that was not there is not made); no other file changes.
TEST_F(InputFailureTest, AMapSourceFileCutShortEndsTheRunWithMinusOne)
{
    const std::string twoPoints =
        "55.7500000298,37.5999999885,1,0,39000.5,\r\n55.7505000103,37.5999999885,0,0,39000.5003472,\r\n";
    const std::string walk = DataBytes("tools/walk.plt");
    Write(L"joined.plt", walk);
    for (const std::string extension : {"gdb", "mps"}) {
        SCOPED_TRACE(extension);
        const std::wstring cut = L"cut." + std::wstring(extension.begin(), extension.end());
        Write(cut, DataBytes("mapsource/walk." + extension).substr(0, 140));
        const std::string read = "Read 2 points\nFile cut." + extension + " is cut short\n";
        const struct {
            const char* program;
            std::vector<std::wstring> arguments;
            std::string out;
            std::vector<std::pair<std::string, std::string>> written;  // every file written, with its bytes
        } runs[] = {
            {"Odomark", {cut}, read + "0.055611 km\n", {}},
            // Both points lie on the road.
            {"Gapscout", {L"box.mp", cut, L"new.plt"}, "1\r" + read, {{"new.plt", kGapscoutHeader}}},
            {"Edgeclip", {L"box.mp", cut, L"trimmed.plt"},
             "1\rLatitude:\t55.7 .. 55.85\nLongitude:\t37.5 .. 37.7\n" + read,
             {{"trimmed.plt", kEdgeclipHeader + twoPoints}}},
            {"Generalize", {cut, L"thin.plt"}, read, {{"thin.plt", PltHeader("127") + twoPoints}}},
            // Appended, they would be in twice once the whole file is.
            {"Concatenate", {L"joined.plt", cut}, read, {}},
            {"Concatenate", {L"fresh.plt", cut}, read, {}},
            {"Piecemill", {cut, L"piece"}, "Creating file piece000.plt\n" + read,
             {{"piece000.plt", PltHeader("255") + twoPoints}}},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(run.program);
            Write(L"joined.plt", walk);
            std::map<std::string, std::string> expected = Files();
            for (const auto& [name, bytes] : run.written)
                expected[name] = bytes;
            const ProcessResult result = Run(run.program, run.arguments);
            EXPECT_EQ(result.out, run.out);
            EXPECT_EQ(result.exitCode, kExitMinusOne);
            EXPECT_EQ(Files(), expected);
        }
    }
}

#ifndef _WIN32
// A file that opens but whose bytes cannot be read: the process's own
// memory, unmapped at offset 0, answers every read with an error.
TEST_F(InputFailureTest, AReadErrorEndsTheRunWithMinusOne)
{
    for (const wchar_t* name : {L"unreadable.plt", L"unreadable.wpt", L"unreadable.mp"})
        std::filesystem::create_symlink("/proc/self/mem", Path(name));
    const Case cases[] = {
        {"Gapscout", {L"unreadable.mp", L"walk.plt", L"new.plt"}, kMapNotRead, L"new.plt", std::nullopt},
        {"Odomark", {L"unreadable.plt"}, "Reading plt file unreadable.plt\nRead 0 points\n0 km\n", nullptr, {}},
        {"Generalize", {L"unreadable.wpt", L"thin.plt"}, "Read 0 points\n", L"thin.plt", std::nullopt},
        {"Concatenate", {L"camps.wpt", L"unreadable.mp"}, "", L"camps.wpt", DataBytes("tools/camps.wpt")},
    };
    for (const Case& c : cases)
        Check(c);
}
#endif

}  // namespace
}  // namespace trackmap::test
