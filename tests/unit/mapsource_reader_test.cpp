#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/mapsource_checks.h"
#include "support/mapsource_records.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/mapsource_reader.h"
#include "trackmap/platform/file.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

// ---- Building MapSource files byte by byte, laid out as MapSource does ----

std::string U32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Zeros(size_t count) { return std::string(count, '\0'); }

struct StoredPoint {
    std::int32_t lat = 0;  // semicircles
    std::int32_t lng = 0;
    bool timed = true;
    std::uint32_t seconds = 0;
};

// .gdb: each optional value follows its flag only when the flag is set.
std::string GdbPoint(const StoredPoint& p, bool altitude = false, bool depth = false,
                     bool temperature = false)
{
    std::string b = U32(static_cast<std::uint32_t>(p.lat)) + U32(static_cast<std::uint32_t>(p.lng));
    b += altitude ? "\x01" + std::string(8, '\x11') : Zeros(1);
    b += p.timed ? "\x01" + U32(p.seconds) : Zeros(1);
    b += depth ? "\x01" + std::string(8, '\x22') : Zeros(1);
    b += temperature ? "\x01" + std::string(8, '\x33') : Zeros(1);
    return b;
}

// .mps: 31 bytes, every field present.
std::string MpsPoint(const StoredPoint& p)
{
    return U32(static_cast<std::uint32_t>(p.lat)) + U32(static_cast<std::uint32_t>(p.lng)) +
           "\x01" + std::string(8, '\x11') + (p.timed ? "\x01" : Zeros(1)) + U32(p.seconds) +
           "\x01" + std::string(8, '\x22');
}

struct Format {
    const char* name;
    const wchar_t* extension;
    bool (*read)(const std::wstring&, ITrackAcceptor&);
    std::string signature;
    std::string (*point)(const StoredPoint&);
    test::PointLayout layout;
};

std::string PlainGdbPoint(const StoredPoint& p) { return GdbPoint(p); }

const Format kGdb{"gdb", L".gdb", ReadGdbFile, std::string("MsRcf\0", 6), PlainGdbPoint, test::PointLayout::kGdb};
const Format kMps{"mps", L".mps", ReadMpsFile, std::string("MsRcd\0", 6), MpsPoint, test::PointLayout::kMps};

std::string Frame(std::uint32_t length, char kind, const std::string& data)
{
    return U32(length) + kind + data;
}

std::string Record(char kind, const std::string& data)
{
    return Frame(static_cast<std::uint32_t>(data.size()), kind, data);
}

std::string TrackData(const std::string& name, std::uint32_t pointCount, const std::string& points,
                      const std::string& rest = "")
{
    return name + Zeros(1) + "\x01" + U32(0x00FF00FF) + U32(pointCount) + points + rest;
}

std::string TrackData(const Format& format, const std::vector<StoredPoint>& points)
{
    std::string bytes;
    for (const auto& p : points)
        bytes += format.point(p);
    return TrackData("track", static_cast<std::uint32_t>(points.size()), bytes);
}

std::string Track(const Format& format, const std::vector<StoredPoint>& points)
{
    return Record('T', TrackData(format, points));
}

// What MapSource puts first: its format version and its application record,
// followed outside its length by "MapSource" and a zero byte.
std::string Header(const Format& format)
{
    return format.signature + Record('D', std::string("m\0", 2)) +
           Record('A', std::string("\x2c\x01SQA\0Oct 20 2011\0", 18)) + std::string("MapSource\0", 10);
}

struct ReadResult {
    std::string log;
    std::string console;
    bool whole = false;  // what the reader returned
};

ReadResult ReadFile(bool (*read)(const std::wstring&, ITrackAcceptor&), const std::wstring& name)
{
    test::ConsoleCapture console;
    test::RecordingAcceptor tracks;
    const bool whole = read(name, tracks);
    return {tracks.log, console.all, whole};
}

// One folder for the whole run: the loops below write thousands of inputs.
const std::wstring& TempDir()
{
    static const std::wstring dir = test::MakeTempDir("mapsource");
    return dir;
}

std::wstring InputName(const Format& format) { return TempDir() + L"/input" + format.extension; }

ReadResult ReadBytes(const Format& format, const std::string& bytes)
{
    test::WriteFileBytes(InputName(format), bytes);
    return ReadFile(format.read, InputName(format));
}

// The line that follows the count when the file read was cut short.
std::string CutShortLine(const std::wstring& name) { return "File " + WideToUtf8(name) + " is cut short\n"; }

const char* const kCutShort = "is cut short";
const char* const kPointsPastTheRecord = "is damaged: a track's points run past the end of its record";
const char* const kBeyondAPole = "is damaged: a track point lies beyond a pole";

const Format* const kFormats[] = {&kGdb, &kMps};

// Positions 1 and 2 degrees north and east, times a minute apart.
const std::int32_t kOneDegree = 11930465;  // 2^31 / 180, rounded down
StoredPoint P(int i, bool timed = true)
{
    return {i * kOneDegree, 2 * i * kOneDegree, timed, static_cast<std::uint32_t>(60 * i)};
}

// The log lines of P(i) as the recording acceptor writes them.
std::string Logged(int i)
{
    const double deg = static_cast<double>(i * kOneDegree) * 180 / 2147483648.0;
    test::RecordingAcceptor expected;
    expected.AddPoint(Point{deg, 2 * deg}, 25569 + 60.0 * i / 86400);
    return expected.log;
}

const std::string kBegin = "BeginTrack 0 \"\" 0\n";

// A file built for both formats, with the calls and the count it gives.
struct FileCase {
    const char* what;
    std::function<std::string(const Format&)> file;
    std::string log;
    int count;
};

// Each case in both formats: its calls, its count line, followed by the line
// that names the file and its `fault` when it has one, and whether it was
// read whole.
template <size_t N>
void ExpectReadings(const FileCase (&cases)[N], const char* fault = nullptr)
{
    for (const Format* format : kFormats) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(format->name) + ": " + c.what);
            const ReadResult result = ReadBytes(*format, c.file(*format));
            EXPECT_EQ(result.log, c.log);
            EXPECT_EQ(result.console, "Read " + std::to_string(c.count) + " points\n" +
                                          (fault ? "File " + WideToUtf8(InputName(*format)) + " " + fault + "\n" : ""));
            EXPECT_EQ(result.whole, !fault);
        }
    }
}

// ---- Behaviour common to both formats ----

TEST(MapSourceReader, DeliversTimedPointsOfTrackRecords)
{
    const FileCase cases[] = {
        {"signature only", [](const Format& f) { return f.signature; }, "", 0},
        {"header only", [](const Format& f) { return Header(f); }, "", 0},
        {"one track after the MapSource trailer",
         [](const Format& f) { return Header(f) + Track(f, {P(1), P(2)}); },
         kBegin + Logged(1) + Logged(2), 2},
        {"trailer in any case",
         [](const Format& f) {
             return f.signature + Record('A', "x") + std::string("mApSoUrCe\0", 10) + Track(f, {P(1)});
         },
         kBegin + Logged(1), 1},
        {"BaseCamp's name after its application record",
         [](const Format& f) {
             return f.signature + Record('A', "x") + std::string("BaseCamp\0", 9) + Track(f, {P(1)});
         },
         kBegin + Logged(1), 1},
        {"application record directly followed by a record",
         [](const Format& f) { return f.signature + Record('A', "xyz") + Track(f, {P(1)}); },
         kBegin + Logged(1), 1},
        {"application record last, no trailer", [](const Format& f) { return f.signature + Record('A', "xyz"); },
         "", 0},
        {"no application record at all", [](const Format& f) { return f.signature + Track(f, {P(3)}); },
         kBegin + Logged(3), 1},
        {"track with no points, remainder passed over",
         [](const Format& f) {
             return Header(f) + Record('T', TrackData("empty", 0, "", "remainder")) + Track(f, {P(1)});
         },
         kBegin + Logged(1), 1},
        {"points without time are counted, not delivered",
         [](const Format& f) { return Header(f) + Track(f, {P(1, false), P(2, false)}); }, "", 2},
        {"one BeginTrack per record whose first point has a time",
         [](const Format& f) { return Header(f) + Track(f, {P(1), P(2)}) + Track(f, {P(3)}); },
         kBegin + Logged(1) + Logged(2) + kBegin + Logged(3), 3},
        {"a record whose first point has no time continues the last track",
         [](const Format& f) { return Header(f) + Track(f, {P(1)}) + Track(f, {P(2, false), P(3), P(4)}); },
         kBegin + Logged(1) + Logged(3) + Logged(4), 4},
        {"at the start of the file such points come before any BeginTrack",
         [](const Format& f) { return Header(f) + Track(f, {P(1, false), P(2)}) + Track(f, {P(3)}); },
         Logged(2) + kBegin + Logged(3), 3},
        {"untimed points inside a track",
         [](const Format& f) { return Header(f) + Track(f, {P(1), P(2, false), P(3)}); },
         kBegin + Logged(1) + Logged(3), 3},
        {"other records passed over whatever their kind",
         [](const Format& f) {
             return Header(f) + Record('W', std::string(40, 'T')) + Record('R', "") + Track(f, {P(1)}) +
                    Record('L', "x") + Record('V', std::string(3, '\0'));
         },
         kBegin + Logged(1), 1},
        {"track data after the points passed over",
         [](const Format& f) {
             return Header(f) + Record('T', TrackData("t", 1, f.point(P(1)), "http://x\0more")) + Track(f, {P(2)});
         },
         kBegin + Logged(1) + kBegin + Logged(2), 2},
    };
    ExpectReadings(cases);
}

TEST(MapSourceReader, ConvertsSemicirclesAndUnixSecondsExactly)
{
    struct Case {
        std::int32_t semicircles;
        double degrees;
        std::uint32_t seconds;
        double time;
    } cases[] = {
        {0, 0.0, 0, 25569.0},
        {1 << 30, 90.0, 86400, 25570.0},
        {INT32_MIN, -180.0, 0xFFFFFFFFu, 25569 + 4294967295.0 / 86400},  // never before 1970
        {INT32_MAX, 180.0 - 180.0 / 2147483648.0, 0x80000000u, 25569 + 2147483648.0 / 86400},
        {-1, -180.0 / 2147483648.0, 2977544, 25603.462314814813},  // days, hours, minutes in turn
        {-(1 << 30), -90.0, 1, 25569 + 1.0 / 86400},
    };
    for (const Format* format : kFormats) {
        for (const auto& c : cases) {
          // Each value as a longitude, and as a latitude where it lies within the poles.
          for (const bool latitude : {false, true}) {
            if (latitude && std::abs(c.degrees) > 90)
                continue;
            SCOPED_TRACE(std::string(format->name) + " " + std::to_string(c.semicircles) + (latitude ? " lat" : " lng"));
            struct Capture : ITrackAcceptor {
                void BeginTrack(int, const char*, double) override {}
                void AddPoint(const Point& p, double t) override
                {
                    point = p;
                    time = t;
                    ++calls;
                }
                Point point;
                double time = 0;
                int calls = 0;
            } capture;
            const std::wstring name = TempDir() + L"/c" + format->extension;
            const StoredPoint point{latitude ? c.semicircles : 0, latitude ? 0 : c.semicircles, true, c.seconds};
            test::WriteFileBytes(name, format->signature + Track(*format, {point}));
            test::ConsoleCapture console;
            EXPECT_TRUE(format->read(name, capture));
            ASSERT_EQ(capture.calls, 1);
            EXPECT_EQ(latitude ? capture.point.lat : capture.point.lng, c.degrees);
            EXPECT_EQ(latitude ? capture.point.lng : capture.point.lat, 0.0);
            EXPECT_EQ(capture.time, c.time);
          }
        }
    }
}

TEST(MapSourceReader, WritesProgressEveryThousandPoints)
{
    for (const Format* format : kFormats) {
        std::vector<StoredPoint> points;
        for (int i = 0; i < 1250; ++i)
            points.push_back(P(i % 50, i % 2 == 0));
        const ReadResult result = ReadBytes(*format, Header(*format) + Track(*format, points) + Track(*format, points));
        EXPECT_EQ(result.console, "1000 points \r2000 points \rRead 2500 points\n") << format->name;
    }
}

TEST(MapSourceReader, ReportsAFileThatCannotBeOpened)
{
    const std::wstring name = TempDir() + L"/missing \u0442\u0440\u0435\u043a.gdb";
    for (const Format* format : kFormats) {
        const ReadResult result = ReadFile(format->read, name);
        EXPECT_EQ(result.log, "");
        EXPECT_EQ(result.console, "Cannot open file " + WideToUtf8(name) + "\n");
        EXPECT_FALSE(result.whole);
    }
}

TEST(GdbReader, OptionalValuesFollowTheirFlags)
{
    std::string points;
    for (int flags = 0; flags < 8; ++flags)
        points += GdbPoint(P(flags + 1), flags & 1, flags & 2, flags & 4);
    EXPECT_EQ(GdbPoint(P(1)).size(), 12u + 4u);
    EXPECT_EQ(GdbPoint(P(1), true, true, true).size(), 40u);
    const ReadResult result =
        ReadBytes(kGdb, Header(kGdb) + Record('T', TrackData("flags", 8, points)) + Track(kGdb, {P(9)}));
    std::string expected = kBegin;
    for (int i = 1; i <= 8; ++i)
        expected += Logged(i);
    EXPECT_EQ(result.log, expected + kBegin + Logged(9));
}

// ---- Bad input: what was read whole is delivered, nothing outside the file
// is read, and the reading ends with its count line ----

TEST(MapSourceReader, ReadsTrackNamesOfAnyLengthAndRecordsOfNoLength)
{
    const std::string longName(5000, 'n');
    const FileCase cases[] = {
        {"names of 999, 1000 and 5000 bytes",
         [&](const Format& f) {
             std::string file = Header(f);
             for (size_t length : {size_t(999), size_t(1000), longName.size()})
                 file += Record('T', TrackData(longName.substr(0, length), 1, f.point(P(static_cast<int>(length % 7)))));
             return file;
         },
         kBegin + Logged(999 % 7) + kBegin + Logged(1000 % 7) + kBegin + Logged(5000 % 7), 3},
        {"zero lengths everywhere", [](const Format& f) { return f.signature + std::string(100, '\0'); }, "", 0},
        {"a signature of no MapSource kind",
         [](const Format& f) { return std::string("MsRcx\0", 6) + Track(f, {P(1)}); }, kBegin + Logged(1), 1},
    };
    ExpectReadings(cases);
}

// A track record that the file holds whole but whose name, fields or points
// run past its length is damaged (one changed byte in a name, a flag or a
// count makes one): what it held whole is delivered, the records after it
// are read, and the file is not read whole.
TEST(MapSourceReader, ReportsATrackRecordThatItsPointsRunPast)
{
    const FileCase cases[] = {
        {"length smaller than the track's points: the next record follows at the declared end",
         [](const Format& f) {
             const std::string data = TrackData(f, {P(1), P(2)});
             const std::string shortened = data.substr(0, data.size() - f.point(P(2)).size() / 2);
             return Header(f) + Record('T', shortened) + Track(f, {P(3)});
         },
         kBegin + Logged(1) + kBegin + Logged(3), 2},
        {"length smaller than the track's own fields",
         [](const Format& f) {
             return Header(f) + Frame(3, 'T', "abc") + Record('T', TrackData("x", 1, "") + "\x01") +
                    Track(f, {P(1)});
         },
         kBegin + Logged(1), 1},
        {"point count far beyond the points there",
         [](const Format& f) {
             return Header(f) + Record('T', TrackData("many", 0xFFFFFFFFu, f.point(P(1)) + f.point(P(2)))) +
                    Track(f, {P(3)});
         },
         kBegin + Logged(1) + Logged(2) + kBegin + Logged(3), 3},
        {"name without its zero byte inside the record",
         [](const Format& f) { return Header(f) + Record('T', "no terminator") + Track(f, {P(1)}); },
         kBegin + Logged(1), 1},
        {"a name that runs into the points",
         [](const Format& f) {
             std::string data = TrackData(f, {P(1), P(2)});
             data[5] = 'x';  // the zero byte after "track"
             return Header(f) + Record('T', data) + Track(f, {P(3)});
         },
         kBegin + Logged(3), 2},  // one untimed point of garbage
    };
    ExpectReadings(cases, kPointsPastTheRecord);
}

// A timed point beyond a pole is damage, never a position: it is not
// delivered and ends its record. An untimed one is never delivered, so it
// is let be.
TEST(MapSourceReader, ReportsATrackPointBeyondAPole)
{
    const StoredPoint north{(1 << 30) + 1, 0, true, 0};
    const StoredPoint south{-(1 << 30) - 1, 0, true, 0};
    const FileCase beyond[] = {
        {"north", [&](const Format& f) { return Header(f) + Track(f, {P(1), north, P(2)}) + Track(f, {P(3)}); },
         kBegin + Logged(1) + kBegin + Logged(3), 2},
        {"south, first in its record", [&](const Format& f) { return Header(f) + Track(f, {south, P(2)}); }, "", 0},
    };
    ExpectReadings(beyond, kBeyondAPole);
    const FileCase untimed[] = {
        {"untimed", [&](const Format& f) { return Header(f) + Track(f, {P(1), {INT32_MAX, 0, false, 0}, P(2)}); },
         kBegin + Logged(1) + Logged(2), 3},
    };
    ExpectReadings(untimed);
}

// A .gdb renamed .mps, or the other way round, would read as garbage.
TEST(MapSourceReader, RefusesAFileOfTheOtherKindUnread)
{
    for (const Format* format : kFormats) {
        const Format& other = format == &kGdb ? kMps : kGdb;
        const ReadResult result = ReadBytes(*format, Header(other) + Track(other, {P(1)}));
        EXPECT_EQ(result.log, "") << format->name;
        EXPECT_EQ(result.console, "File " + WideToUtf8(InputName(*format)) +
                                      (format == &kGdb ? " is an .mps file, not a .gdb file\n"
                                                       : " is a .gdb file, not an .mps file\n"));
        EXPECT_FALSE(result.whole) << format->name;
    }
}

// A copy or download cut short: what it holds is delivered, and the reading
// ends with its count, a line that names the file, and the file not read
// whole. So does a record whose length runs past the end of the file, for
// which the file is too short.
TEST(MapSourceReader, ReportsAFileCutShort)
{
    const FileCase cases[] = {
        {"empty file", [](const Format&) { return std::string(); }, "", 0},
        {"inside the signature", [](const Format& f) { return f.signature.substr(0, 4); }, "", 0},
        {"inside the version record", [](const Format& f) { return Header(f).substr(0, 12); }, "", 0},
        {"inside the application record", [](const Format& f) { return Header(f).substr(0, 20); }, "", 0},
        {"inside the program name after it",
         [](const Format& f) { return Header(f).substr(0, Header(f).size() - 3); }, "", 0},
        {"inside a frame",
         [](const Format& f) { return Header(f) + Track(f, {P(1)}) + U32(50).substr(0, 3); },
         kBegin + Logged(1), 1},
        {"inside a waypoint record",
         [](const Format& f) { return Header(f) + Track(f, {P(1)}) + Record('W', std::string(40, 'w')).substr(0, 30); },
         kBegin + Logged(1), 1},
        {"inside the name of the only track",
         [](const Format& f) { return Header(f) + Track(f, {P(1), P(2)}).substr(0, 8); }, "", 0},
        {"inside the fields of the only track",
         [](const Format& f) { return Header(f) + Track(f, {P(1), P(2)}).substr(0, 15); }, "", 0},
        {"inside a point of the last track",
         [](const Format& f) {
             const std::string last = Track(f, {P(2), P(3), P(4)});
             return Header(f) + Track(f, {P(1)}) + last.substr(0, last.size() - 3);
         },
         kBegin + Logged(1) + kBegin + Logged(2) + Logged(3), 3},
        {"inside the last track after its points",
         [](const Format& f) {
             const std::string last = Record('T', TrackData("t", 1, f.point(P(1)), "http://x\0more"));
             return Header(f) + last.substr(0, last.size() - 2);
         },
         kBegin + Logged(1), 1},
        {"inside the record after the last track",
         [](const Format& f) { return Header(f) + Track(f, {P(1)}) + Record('V', std::string(6, 'v')).substr(0, 7); },
         kBegin + Logged(1), 1},
        {"length past the end of the file",
         [](const Format& f) { return Header(f) + Frame(100000, 'T', TrackData(f, {P(1), P(2)})); },
         kBegin + Logged(1) + Logged(2), 2},
        {"length that would reach back before the start",
         [](const Format& f) {
             return Header(f) + Track(f, {P(1)}) + Frame(0xFFFFFFF0u, 'W', "waypoint") + Track(f, {P(2)});
         },
         kBegin + Logged(1), 1},
        {"track length with the top bit set",
         [](const Format& f) { return Header(f) + Frame(0x80000000u, 'T', TrackData(f, {P(1)})); },
         kBegin + Logged(1), 1},
        // Most files of another kind read as such a record.
        {"a text file",
         [](const Format&) { return std::string("<?xml version=\"1.0\"?>\n<gpx>\n</gpx>\n"); }, "", 0},
    };
    ExpectReadings(cases, kCutShort);
}

TEST(MapSourceReader, ReadsEveryCutAsFarAsItGoes)
{
    for (const Format* format : kFormats) {
        SCOPED_TRACE(format->name);
        const std::string pieces[] = {
            format->signature,
            Record('D', std::string("m\0", 2)),
            Record('A', "app"),
            std::string("MapSource\0", 10),
            Record('W', std::string(20, 'w')),
            Track(*format, {P(1), P(2, false), P(3)}),
            Record('T', TrackData("\xD1\xF2\xE0\xF0\xFB\xE9", 2, format->point(P(4)) + format->point(P(5)), "rest")),
            Record('V', std::string(3, 'v')),
        };
        std::string whole;
        std::vector<size_t> ends;
        for (const std::string& piece : pieces) {
            whole += piece;
            ends.push_back(whole.size());
        }
        EXPECT_EQ(test::WalkMapSourceRecords(whole, format->layout).ends, ends);
        test::ExpectEveryCutReadAsAPrefix(format->read, InputName(*format), whole, ends);
    }
}

#ifndef _WIN32
// A read that fails inside the last track record is the file not read
// whole, whatever follows the record. The file is cut short on disk while
// the record is read, past the first window of it.
TEST(MapSourceReader, AReadFailureInTheLastTrackIsNoWholeRead)
{
    std::vector<StoredPoint> points;
    for (int i = 0; i < 5000; ++i)
        points.push_back(P(i % 50));
    const std::string head = Header(kMps) + Track(kMps, points);
    const std::wstring name = InputName(kMps);
    struct Truncating : ITrackAcceptor {
        void BeginTrack(int, const char*, double) override {}
        void AddPoint(const Point&, double) override
        {
            if (++delivered == 1)
                std::filesystem::resize_file(std::filesystem::path(file), 100000);
        }
        std::wstring file;
        int delivered = 0;
    };
    for (const std::string& after : {std::string(), U32(7).substr(0, 3), Record('V', "v")}) {
        SCOPED_TRACE(after.size());
        test::WriteFileBytes(name, head + after);
        Truncating tracks;
        tracks.file = name;
        test::ConsoleCapture console;
        EXPECT_FALSE(ReadMpsFile(name, tracks));
        EXPECT_GT(tracks.delivered, 1000);
        EXPECT_LT(tracks.delivered, 5000);
    }
}
#endif

// A track record of nearly 2 GB (a damaged length in a large file reads the
// same) is more than a 32-bit process can hold at once; its points and the
// record after it still arrive. The file is sparse: only its ends are written.
TEST(MapSourceReader, ReadsARecordLargerThanMemoryCanHold)
{
    const std::uint32_t length = 0x7FFF0000;
    for (const Format* format : kFormats) {
        SCOPED_TRACE(format->name);
        const std::wstring name = TempDir() + L"/large" + format->extension;
        const std::string head = format->signature + Frame(length, 'T', TrackData(*format, {P(1)}));
        const long recordEnd = static_cast<long>(format->signature.size() + 5 + length);
        {
            FilePtr file = OpenFile(name, "wb");
            ASSERT_TRUE(WriteBytes(file.get(), head));
            ASSERT_EQ(std::fseek(file.get(), recordEnd, SEEK_SET), 0);
            ASSERT_TRUE(WriteBytes(file.get(), Track(*format, {P(2)})));
        }
        const ReadResult result = ReadFile(format->read, name);
        std::filesystem::remove(std::filesystem::path(name));
        EXPECT_EQ(result.log, kBegin + Logged(1) + kBegin + Logged(2));
        EXPECT_EQ(result.console, "Read 2 points\n");
    }
}

// ---- Real files ----

TEST(GdbReader, ReadsEveryVersionGpsBabelWrites)
{
    for (const char* version : {"1", "2", "3"}) {
        SCOPED_TRACE(version);
        test::ExpectSameTracks(test::DataPath(std::string("mapsource/tracks-v") + version + ".gdb"),
                         test::DataPath("mapsource/tracks.gpx"));
    }
}

TEST(GdbReader, ReadsFilesWrittenByMapSource)
{
    const std::wstring tracks = test::DataPath("mapsource/gdb-sample.tracks.gpx");
    test::ExpectSameTracks(test::DataPath("mapsource/gdb-sample.gdb"), tracks);
    test::ExpectSameTracks(test::DataPath("mapsource/gdb-sample-v3.gdb"), tracks);
    test::ExpectSameTracks(test::DataPath("mapsource/gdb-sample2.gdb"), test::DataPath("mapsource/gdb-sample2.tracks.gpx"));
    const ReadResult noTracks = ReadFile(ReadGdbFile, test::DataPath("mapsource/gdb-sample-v3-autoroute.gdb"));
    EXPECT_EQ(noTracks.log, "");
    EXPECT_EQ(noTracks.console, "Read 0 points\n");
}

// Every prefix of a real file reads as a prefix of the whole file's calls,
// and one that ends inside a record is reported cut short.
TEST(GdbReader, ReadsEveryTruncatedPrefixCleanly)
{
    const std::string whole = test::ReadFileBytes(test::DataPath("mapsource/gdb-sample2.gdb"));
    const test::MapSourceRecords records = test::WalkMapSourceRecords(whole, test::PointLayout::kGdb);
    ASSERT_TRUE(records.ReadWhole(whole.size()));
    test::ExpectEveryCutReadAsAPrefix(kGdb.read, InputName(kGdb), whole, records.ends);
}

// Any single corrupted byte still gives a clean end with the count line;
// the file counts as cut short exactly when a record then runs past its
// end, and as damaged exactly when a track record it holds whole is.
TEST(MapSourceReader, SurvivesCorruptedBytes)
{
    const std::string tracks = test::ReadFileBytes(test::DataPath("mapsource/tracks-v3.gdb"));
    for (const Format* format : kFormats) {
        const std::string good = format->signature + tracks.substr(format->signature.size());
        int damaged = 0;
        for (size_t at = 0; at < good.size(); ++at) {
            for (char value : {'\0', '\xFF'}) {
                SCOPED_TRACE(std::string(format->name) + " byte " + std::to_string(at));
                std::string bad = good;
                bad[at] = value;
                const ReadResult result = ReadBytes(*format, bad);
                const size_t lastLine = result.console.rfind('\r');
                const std::string ending = result.console.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
                const test::MapSourceRecords records = test::WalkMapSourceRecords(bad, format->layout);
                const bool isDamaged = records.whole && !records.ReadWhole(bad.size());
                damaged += isDamaged;
                const std::string name = WideToUtf8(InputName(*format));
                ASSERT_EQ(ending.compare(0, 5, "Read "), 0);
                ASSERT_EQ(ending.find(CutShortLine(InputName(*format))) != std::string::npos, !records.whole);
                ASSERT_EQ(ending.find("File " + name + " is damaged: ") != std::string::npos, isDamaged);
                ASSERT_EQ(result.whole, records.ReadWhole(bad.size()));
            }
        }
        // The bytes that matter are there to be changed in both layouts.
        EXPECT_GT(damaged, 0) << format->name;
    }
}

}  // namespace
}  // namespace trackmap
