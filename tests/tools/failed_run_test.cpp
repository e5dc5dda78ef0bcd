#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "support/test_paths.h"
#include "support/tool_test.h"
#include "trackmap/text/utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trackmap::test {
namespace {

const std::string kSegmentsRead = "Reading plt file segments.plt\nUsing datum WGS 84\n";
// As Piecemill and Concatenate begin a track file.
const std::string kPltHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved\r\n"
    "0,2,255,,0,0,2,0\r\n1\r\n";
const std::string kPiece0 = kPltHeader + "55,37,1,0,39002.1,\r\n55.001,37,0,0,39002.2,\r\n";
const std::string kPiece1 = kPltHeader + "56,37,1,0,39002.3,\r\n56.001,37,0,0,39002.4,\r\n";
const std::string kPiece2 = kPltHeader + "57,37,1,0,39002.5,\r\n";

// What the tool's user may not do with a file while it runs.
enum class Denied { Reading, Writing };

// A file of a case that the tool may open only one way.
struct Restriction {
    std::wstring name;
    Denied denied;
};

// For as long as it lives: on Windows another program holds the file open,
// sharing it only the other way, which stops every user; on Linux the file's
// permissions say so, and a tool started by root runs as nobody (RunBound),
// since root passes every permission.
class RestrictedFile {
public:
    RestrictedFile(const std::wstring& path, Denied denied) : path_(path)
    {
#ifdef _WIN32
        handle_ = CreateFileW(path.c_str(), denied == Denied::Reading ? GENERIC_WRITE : GENERIC_READ,
                              denied == Denied::Reading ? FILE_SHARE_WRITE : FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << WideToUtf8(path);
#else
        EXPECT_EQ(chmod(WideToUtf8(path).c_str(), denied == Denied::Reading ? 0222 : 0444), 0);
#endif
    }
    RestrictedFile(const RestrictedFile&) = delete;
    RestrictedFile& operator=(const RestrictedFile&) = delete;
    ~RestrictedFile()
    {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        chmod(WideToUtf8(path_).c_str(), 0644);
#endif
    }

private:
    std::wstring path_;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

// A run that fails ends with -1 and one line that says why, and it leaves
// every file it was not asked to write as it was, byte for byte.
class FailedRunTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        CopyData({"tools/box.mp", "tools/walk.plt", "tools/base.plt", "tools/roads.mp", "tools/camps.wpt",
                  "tools/segments.plt"});
    }

    struct Case {
        const char* program;
        std::vector<std::wstring> arguments;
        std::string out;
        // The files the run makes or changes, with what they then hold
        // (kFolder for a folder); every other file stays as it was.
        std::map<std::string, std::string> written;
        std::vector<Restriction> restricted;
    };

    // Runs the tool as a user whom file permissions bind.
    ProcessResult RunBound(const std::string& program, const std::vector<std::wstring>& arguments) const
    {
#ifndef _WIN32
        if (geteuid() == 0) {
            // Nobody may create files here either, as the tool must.
            std::filesystem::permissions(std::filesystem::path(dir), std::filesystem::perms::all);
            std::vector<std::wstring> asNobody{L"--user", L"--", ToolPath(program)};
            asNobody.insert(asNobody.end(), arguments.begin(), arguments.end());
            return RunProgram(L"unshare", asNobody, dir);
        }
#endif
        return Run(program, arguments);
    }

    void Check(const Case& c) const
    {
        std::map<std::string, std::string> expected = Files();
        for (const auto& [name, bytes] : c.written)
            expected[name] = bytes;
        ProcessResult result;
        {
            std::vector<std::unique_ptr<RestrictedFile>> restrictions;
            for (const Restriction& r : c.restricted)
                restrictions.push_back(std::make_unique<RestrictedFile>(Path(r.name), r.denied));
            result = c.restricted.empty() ? Run(c.program, c.arguments) : RunBound(c.program, c.arguments);
        }
        const std::string what = std::string(c.program) + " " + WideToUtf8(c.arguments.front());
        EXPECT_EQ(result.out, c.out) << what;
        EXPECT_EQ(result.exitCode, kExitMinusOne) << what;
        EXPECT_EQ(Files(), expected) << what;
    }
};

// Root runs the restricted cases as nobody, through a user namespace.
bool CanRunBound()
{
#ifndef _WIN32
    if (geteuid() == 0)
        return RunProgram(L"unshare", {L"--user", L"true"}, L".").exitCode == 0;
#endif
    return true;
}

const char* const kCannotRunBound = "run by root without user namespaces: no permission can stop this user";

// What Piecemill says when piece 001 of `base` cannot be written.
std::string PieceLost(const std::string& base)
{
    return kSegmentsRead + "Creating file " + base + "000.plt\nCreating file " + base + "001.plt\nCannot create file " +
           base + "001.plt\nCreating file " + base + "002.plt\nRead 5 points\n";
}

// Nothing asked for could be written: the inputs are not even read.
TEST_F(FailedRunTest, AnOutputOfNoKnownKindEndsTheRunBeforeAnyInputIsRead)
{
    const Case cases[] = {
        {"Gapscout", {L"box.mp", L"walk.plt", L"out.txt"}, "Unknown track file type: out.txt\n", {}, {}},
        {"Edgeclip", {L"box.mp", L"walk.plt", L"trimmed.txt"}, "Unknown track file type: trimmed.txt\n", {}, {}},
        {"Generalize", {L"walk.plt", L"thin.gpx"}, "Unknown file type: thin.gpx\n", {}, {}},
        {"Concatenate", {L"base.gpx", L"walk.plt"}, "Unknown file type: base.gpx\n", {}, {}},
    };
    for (const Case& c : cases)
        Check(c);
}

// Without its final line break, the file shows whether one was added first.
TEST_F(FailedRunTest, AnAddedFileNotReadLeavesTheModifiedFileAsItWas)
{
    for (const char* name : {"base.plt", "roads.mp", "camps.wpt"}) {
        const std::string bytes = DataBytes(std::string("tools/") + name);
        Write(Utf8ToWide(std::string("cut-") + name), bytes.substr(0, bytes.size() - 2));
    }
    Write(L"added.txt", "55.75,37.6,1,0,39000.5\r\n");
    Write(L"empty.plt", "");
    const Case cases[] = {
        {"Concatenate", {L"cut-base.plt", L"missing.plt"}, "Cannot open file missing.plt\n", {}, {}},
        {"Concatenate", {L"cut-roads.mp", L"missing.mp"}, "Cannot open file missing.mp\n", {}, {}},
        {"Concatenate", {L"cut-camps.wpt", L"missing.wpt"}, "Cannot open file missing.wpt\n", {}, {}},
        {"Concatenate", {L"cut-base.plt", L"added.txt"}, "Unknown file type: added.txt\n", {}, {}},
        // Neither is given a header, nor made.
        {"Concatenate", {L"empty.plt", L"missing.plt"}, "Cannot open file missing.plt\n", {}, {}},
        {"Concatenate", {L"new.plt", L"added.txt"}, "Unknown file type: added.txt\n", {}, {}},
        {"Concatenate", {L"new.plt", L"folder.plt"}, "Cannot open file folder.plt\n", {}, {}},
    };
    MakeFolder(L"folder.plt");
    for (const Case& c : cases)
        Check(c);
}

// Where its last line ends and whether it has a header cannot be told, and
// writing it anew would lose every point it holds.
TEST_F(FailedRunTest, AModifiedFileThatCannotBeReadIsRefused)
{
    if (!CanRunBound())
        GTEST_SKIP() << kCannotRunBound;
    const Case cases[] = {
        {"Concatenate", {L"base.plt", L"walk.plt"}, "Cannot append to base.plt: it cannot be read\n", {},
         {{L"base.plt", Denied::Reading}}},
        {"Concatenate", {L"roads.mp", L"walk.plt"}, "Cannot append to roads.mp: it cannot be read\n", {},
         {{L"roads.mp", Denied::Reading}}},
        {"Concatenate", {L"camps.wpt", L"roads.mp"}, "Cannot append to camps.wpt: it cannot be read\n", {},
         {{L"camps.wpt", Denied::Reading}}},
        // Read-only, or held by another program: it exists, so it is not
        // one that could not be created.
        {"Concatenate", {L"base.plt", L"walk.plt"}, "Cannot append to base.plt: it cannot be written\n", {},
         {{L"base.plt", Denied::Writing}}},
        {"Concatenate", {L"roads.mp", L"walk.plt"}, "Cannot append to roads.mp: it cannot be written\n", {},
         {{L"roads.mp", Denied::Writing}}},
    };
    for (const Case& c : cases)
        Check(c);
}

// In the workflow a mistyped map would wipe the stretches found by the last
// run: an input that cannot even be opened, or a map not read, leaves every
// output as it was, an existing one byte for byte, a missing one unmade.
TEST_F(FailedRunTest, AnInputNotReadLeavesTheOutputOfAnEarlierRunAsItWas)
{
    for (const wchar_t* name : {L"new.plt", L"new.mp", L"trimmed.plt", L"thin.plt", L"thin.wpt"})
        Write(name, "the result of an earlier run");
    MakeFolder(L"folder.plt");
    MakeFolder(L"folder.mp");
    Write(L"areas.mp", "[POLYGON]\r\nType=0x4a\r\nData0=(60,40),(61,41),(60,41)\r\n[END]\r\n");
    // A MapSource file of the other kind is refused unread, as one of no kind.
    Write(L"renamed.mps", DataBytes("mapsource/walk.gdb"));
    Write(L"renamed.gdb", DataBytes("mapsource/walk.mps"));
    const std::string box = "1\rLatitude:\t55.7 .. 55.85\nLongitude:\t37.5 .. 37.7\n";
    const Case cases[] = {
        {"Gapscout", {L"missing.mp", L"walk.plt", L"new.plt"}, "Cannot open file missing.mp\nMap not read\n", {}, {}},
        {"Gapscout", {L"folder.mp", L"walk.plt", L"new.mp"}, "Cannot open file folder.mp\nMap not read\n", {}, {}},
        {"Gapscout", {L"box.mp", L"missing.plt", L"new.plt"}, "1\rCannot open file missing.plt\n", {}, {}},
        {"Gapscout", {L"box.mp", L"folder.plt", L"fresh.plt"}, "1\rCannot open file folder.plt\n", {}, {}},
        {"Edgeclip", {L"missing.mp", L"walk.plt", L"trimmed.plt"}, "Cannot open file missing.mp\nMap not read\n", {},
         {}},
        {"Edgeclip", {L"areas.mp", L"walk.plt", L"trimmed.plt"}, "Map not read\n", {}, {}},
        {"Edgeclip", {L"box.mp", L"missing.gdb", L"trimmed.plt"}, box + "Cannot open file missing.gdb\n", {}, {}},
        {"Generalize", {L"nosuch.plt", L"thin.plt"}, "Cannot open file nosuch.plt\n", {}, {}},
        {"Generalize", {L"folder.mp", L"thin.wpt"}, "Cannot open file folder.mp\n", {}, {}},
        {"Generalize", {L"walk.txt", L"fresh.plt"}, "Unknown file type: walk.txt\n", {}, {}},
        {"Gapscout", {L"box.mp", L"renamed.mps", L"new.plt"}, "1\rFile renamed.mps is a .gdb file, not an .mps file\n",
         {}, {}},
        {"Edgeclip", {L"box.mp", L"renamed.gdb", L"trimmed.plt"},
         box + "File renamed.gdb is an .mps file, not a .gdb file\n", {}, {}},
        {"Generalize", {L"renamed.mps", L"thin.wpt"}, "File renamed.mps is a .gdb file, not an .mps file\n", {}, {}},
    };
    for (const Case& c : cases)
        Check(c);

    if (!CanRunBound())
        GTEST_SKIP() << kCannotRunBound;
    const Case unreadable[] = {
        {"Gapscout", {L"box.mp", L"walk.plt", L"new.plt"}, "1\rCannot open file walk.plt\n", {},
         {{L"walk.plt", Denied::Reading}}},
        {"Generalize", {L"walk.plt", L"thin.plt"}, "Cannot open file walk.plt\n", {}, {{L"walk.plt", Denied::Reading}}},
        {"Concatenate", {L"base.plt", L"walk.plt"}, "Cannot open file walk.plt\n", {}, {{L"walk.plt", Denied::Reading}}},
    };
    for (const Case& c : unreadable)
        Check(c);
}

// The other pieces are written; the one lost is named, and the run fails.
TEST_F(FailedRunTest, EveryPieceThatCannotBeWrittenIsReportedAndFailsTheRun)
{
    MakeFolder(L"part001.plt");
    Check({"Piecemill", {L"segments.plt", L"part"}, PieceLost("part"),
           {{"part000.plt", kPiece0}, {"part002.plt", kPiece2}}, {}});

    if (!CanRunBound())
        GTEST_SKIP() << kCannotRunBound;
    // Its stale content stays.
    Write(L"old001.plt", "an older piece");
    Check({"Piecemill", {L"segments.plt", L"old"}, PieceLost("old"),
           {{"old000.plt", kPiece0}, {"old002.plt", kPiece2}}, {{L"old001.plt", Denied::Writing}}});
}

// A track of `count` segments of one point each, the first at latitude 50.
std::string TrackOfSegments(int count)
{
    const std::string segments = DataBytes("tools/segments.plt");
    size_t headerEnd = 0;
    for (int line = 0; line < 6; ++line)
        headerEnd = segments.find('\n', headerEnd) + 1;
    std::string track = segments.substr(0, headerEnd);
    for (int i = 0; i < count; ++i)
        track += std::to_string(50 + i) + ",37,1,0,39002.1\r\n";
    return track;
}

// Found only when that piece came due, the earlier pieces were already
// written; and writing it would have emptied the track being read.
TEST_F(FailedRunTest, ABaseNameUnderWhichTheTrackIsAPieceIsRefused)
{
    Write(L"part002.plt", Read(L"segments.plt"));
    Write(L"pc024.plt", TrackOfSegments(25));
    const Case cases[] = {
        {"Piecemill", {L"part002.plt", L"part"}, "Input and output are the same file: part002.plt\n", {}, {}},
        {"Piecemill", {L"./part002.plt", L"part"}, "Input and output are the same file: part002.plt\n", {}, {}},
        // Its last piece.
        {"Piecemill", {L"pc024.plt", L"pc"}, "Input and output are the same file: pc024.plt\n", {}, {}},
    };
    for (const Case& c : cases)
        Check(c);
}

// As loggers name them: a track named like a piece of a higher number than
// it has segments is no piece of its own run, which writes all its pieces.
TEST_F(FailedRunTest, ATrackNamedLikeAPieceItDoesNotMakeIsSplit)
{
    const std::string segments = Read(L"segments.plt");
    for (const wchar_t* name : {L"trip2023.plt", L"track100.plt", L"20230815.plt"})
        Write(name, segments);
    Write(L"pc025.plt", TrackOfSegments(25));
    MakeFolder(L"pieces");
    Write(L"pieces/1000.plt", segments);
    std::map<std::string, std::string> pc;
    for (int i = 0; i < 25; ++i) {
        const std::string number = (i < 10 ? "00" : "0") + std::to_string(i);
        pc["pc" + number + ".plt"] = kPltHeader + std::to_string(50 + i) + ",37,1,0,39002.1,\r\n";
    }
    const auto threePieces = [](const std::string& base) {
        return std::map<std::string, std::string>{
            {base + "000.plt", kPiece0}, {base + "001.plt", kPiece1}, {base + "002.plt", kPiece2}};
    };
    const struct {
        std::vector<std::wstring> arguments;
        std::map<std::string, std::string> pieces;
    } runs[] = {
        {{L"trip2023.plt", L"trip"}, threePieces("trip")},
        {{L"track100.plt", L"track"}, threePieces("track")},
        {{L"pc025.plt", L"pc"}, pc},
        {{L"20230815.plt", L""}, threePieces("")},
        {{L"pieces/1000.plt", L"./pieces/"}, threePieces("pieces/")},
#ifdef _WIN32
        // The same file in other letter case.
        {{L"Trip2023.plt", L"trip"}, threePieces("trip")},
#endif
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(WideToUtf8(run.arguments.front()));
        std::map<std::string, std::string> expected = Files();
        for (const auto& [name, bytes] : run.pieces)
            expected[name] = bytes;
        const ProcessResult result = Run("Piecemill", run.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_EQ(Files(), expected);
    }
}

// Each piece would be refused in turn, one line each for a long track.
TEST_F(FailedRunTest, PiecesIntoAFolderThatIsNotThereAreRefusedAtOnce)
{
    Write(L"file", "not a folder");
    const Case cases[] = {
        {"Piecemill", {L"segments.plt", L"missing/"}, "Cannot create pieces: folder missing/ does not exist\n", {}, {}},
        {"Piecemill", {L"segments.plt", L"missing/part"}, "Cannot create pieces: folder missing/ does not exist\n", {},
         {}},
        {"Piecemill", {L"segments.plt", L"file/"}, "Cannot create pieces: folder file/ does not exist\n", {}, {}},
#ifdef _WIN32
        {"Piecemill", {L"segments.plt", L"missing\\"}, "Cannot create pieces: folder missing\\ does not exist\n", {},
         {}},
#endif
    };
    for (const Case& c : cases)
        Check(c);
}

// Step 1 of the workflow keeps every raw track that passes this check: a
// point of it on the map is on the map, however much of the file was lost.
TEST_F(FailedRunTest, CheckOnlyAnswersForWhatWasReadOfATrack)
{
    // Its first track lies in the map's box; the file ends inside its last record.
    const std::string gdb = DataBytes("mapsource/tracks-v3.gdb");
    Write(L"cut.gdb", gdb.substr(0, gdb.size() - 20));
    const auto before = Files();
    const ProcessResult result = Run("Edgeclip", {L"--checkonly", L"box.mp", L"cut.gdb"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    ASSERT_GE(result.out.size(), 14u);
    EXPECT_EQ(result.out.substr(result.out.size() - 14), "Found matches\n") << result.out;
    EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace trackmap::test
