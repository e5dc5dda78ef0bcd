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
    const Case cases[] = {
        {"Concatenate", {L"cut-base.plt", L"missing.plt"}, "Cannot open file missing.plt\n", {}, {}},
        {"Concatenate", {L"cut-roads.mp", L"missing.mp"}, "Cannot open file missing.mp\n", {}, {}},
        {"Concatenate", {L"cut-camps.wpt", L"missing.wpt"}, "Cannot open file missing.wpt\n", {}, {}},
        {"Concatenate", {L"cut-base.plt", L"added.txt"}, "Unknown file type: added.txt\n", {}, {}},
        // A file that did not exist is created, holding only its header, as
        // every tool leaves an output it has made.
        {"Concatenate", {L"new.plt", L"added.txt"}, "Unknown file type: added.txt\n", {{"new.plt", kPltHeader}}, {}},
    };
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
    };
    for (const Case& c : cases)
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

// Found only when that piece came due, the earlier pieces were already
// written; and writing it would have emptied the track being read.
TEST_F(FailedRunTest, ABaseNameUnderWhichTheTrackIsAPieceIsRefused)
{
    Write(L"part002.plt", Read(L"segments.plt"));
    MakeFolder(L"pieces");
    Write(L"pieces/1000.plt", Read(L"segments.plt"));
    const Case cases[] = {
        {"Piecemill", {L"part002.plt", L"part"}, "Input and output are the same file: part002.plt\n", {}, {}},
        {"Piecemill", {L"./part002.plt", L"part"}, "Input and output are the same file: part002.plt\n", {}, {}},
        {"Piecemill", {L"pieces/1000.plt", L"./pieces/"}, "Input and output are the same file: ./pieces/1000.plt\n",
         {}, {}},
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
