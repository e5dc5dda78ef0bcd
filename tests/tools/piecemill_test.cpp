#include <gtest/gtest.h>

#include "support/tool_test.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {
namespace {

class PiecemillTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/segments.plt"});
    }
};

const std::string kSegmentsRead = "Reading plt file segments.plt\nUsing datum WGS 84\n";
const std::string kPltHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,255,,0,0,2,0\r\n1\r\n";

// segments.plt: two points before any segment start, then two segments.
const std::string kPieces[] = {
    kPltHeader + "55,37,1,0,39002.1,\r\n55.001,37,0,0,39002.2,\r\n",
    kPltHeader + "56,37,1,0,39002.3,\r\n56.001,37,0,0,39002.4,\r\n",
    kPltHeader + "57,37,1,0,39002.5,\r\n",
};

std::string Announced(const std::string& baseName)
{
    std::string out;
    for (const char* number : {"000", "001", "002"})
        out += "Creating file " + baseName + number + ".plt\n";
    return out;
}

TEST_F(PiecemillTest, WritesOnePieceForEverySegmentIntoAFolder)
{
    MakeFolder(L"pieces");
    Write(L"pieces/001.plt", "an older piece");
    const ProcessResult result = Run("Piecemill", {L"segments.plt", L"pieces/"});
    EXPECT_EQ(result.out, kSegmentsRead + Announced("pieces/") + "Read 5 points\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"pieces/000.plt"), kPieces[0]);
    EXPECT_EQ(Read(L"pieces/001.plt"), kPieces[1]);
    EXPECT_EQ(Read(L"pieces/002.plt"), kPieces[2]);
    EXPECT_FALSE(Exists(L"pieces/003.plt"));
}

TEST_F(PiecemillTest, ABaseNameWithoutAFolderIsAPrefix)
{
    const ProcessResult result = Run("Piecemill", {L"segments.plt", L"part", L"ignored"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(L"part000.plt"), kPieces[0]);
    EXPECT_EQ(Read(L"part002.plt"), kPieces[2]);
}

#ifdef _WIN32
// As the workflow's batch file names the piece folder.
TEST_F(PiecemillTest, ABackslashEndsAWindowsFolderName)
{
    MakeFolder(L"ResultTracks");
    const ProcessResult result = Run("Piecemill", {L"segments.plt", L"ResultTracks\\"});
    EXPECT_EQ(result.out, kSegmentsRead + Announced("ResultTracks\\") + "Read 5 points\n");
    EXPECT_EQ(Read(L"ResultTracks/001.plt"), kPieces[1]);
}
#endif

TEST_F(PiecemillTest, PiecesThatCannotBeCreatedAreReportedOneByOne)
{
    // A base name far longer than any file name. (A folder that is not
    // there is refused before any piece.)
    const std::wstring base(1200, L'n');
    const std::string baseText = WideToUtf8(base);
    std::string expected = kSegmentsRead;
    for (const char* number : {"000", "001", "002"}) {
        const std::string name = baseText + number + ".plt";
        expected += "Creating file " + name + "\nCannot create file " + name + "\n";
    }
    const ProcessResult result = Run("Piecemill", {L"segments.plt", base});
    EXPECT_EQ(result.out, expected + "Read 5 points\n");
    EXPECT_EQ(result.exitCode, kExitMinusOne);
}

TEST_F(PiecemillTest, ASourceThatCannotBeReadMakesNoPiece)
{
    const struct {
        const wchar_t* source;
        std::string out;
    } cases[] = {
        {L"missing.plt", "Cannot open file missing.plt\n"},
        {L"segments.wpt", "Unknown track file type: segments.wpt\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = Run("Piecemill", {c.source, L"part"});
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, kExitMinusOne);
        EXPECT_FALSE(Exists(L"part000.plt"));
    }
}

}  // namespace
}  // namespace trackmap::test
