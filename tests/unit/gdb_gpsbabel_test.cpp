// Random tracks written by GPSBabel as .gdb files of every version it
// writes: each file reads whole with every point, and each of its prefixes
// that ends inside a record is read as far as it goes and reported cut
// short. A few files here; GDB_FILES=500 (and GDB_FIRST_SEED) run more.
// GPSBabel runs on the build machine: not under Wine.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "support/mapsource_checks.h"
#include "support/mapsource_records.h"
#include "support/run_process.h"
#include "support/test_paths.h"
#include "trackmap/mapsource_reader.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

std::uint32_t Setting(const char* name, std::uint32_t otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// A name of Latin and Cyrillic letters (Ё and ё too), digits and blanks, as
// UTF-8 for the GPX; empty now and then.
std::string RandomName(std::mt19937& random)
{
    static const char* const kPieces[] = {"a", "Z", "q", "7", " ", "-", "Ж", "ё", "Ё", "ш", "Я", "д",
                                          "ъ", "Трек", "дорога", "Road", "№"};
    std::string name;
    for (size_t length = random() % 25; length > 0; --length)
        name += kPieces[random() % (sizeof kPieces / sizeof *kPieces)];
    return name;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", value);
    return text;
}

std::string Time(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// One to four tracks of 1 to 120 points wandering from a random place (a
// pole now and then), most points timed (the first of the first track
// always), some with elevation, temperature or depth; now and then waypoints
// and a route, which make records of other kinds.
std::string RandomGpx(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> lat(-80, 80), lng(-179, 179), step(-0.01, 0.01);
    std::string gpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"trackmap tests\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n";
    for (int i = random() % 3 == 0 ? 1 + static_cast<int>(random() % 5) : 0; i > 0; --i)
        gpx += "<wpt lat=\"" + Number(lat(random)) + "\" lon=\"" + Number(lng(random)) + "\"><name>" +
               RandomName(random) + "</name></wpt>\n";
    if (random() % 3 == 0)
        gpx += "<rte><name>" + RandomName(random) + "</name><rtept lat=\"1\" lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte>\n";
    std::int64_t time = 946684800 + static_cast<std::int64_t>(random() % 900000000);  // 2000 to 2028
    const int tracks = 1 + static_cast<int>(random() % 4);
    for (int t = 0; t < tracks; ++t) {
        gpx += "<trk><name>" + RandomName(random) + "</name><trkseg>\n";
        // Now and then from a pole, the last latitude a point may have.
        double y = random() % 8 == 0 ? (random() % 2 ? 90.0 : -90.0) : lat(random), x = lng(random);
        for (int p = 1 + static_cast<int>(random() % 120); p > 0;
             --p, y = std::clamp(y + step(random), -90.0, 90.0), x += step(random)) {
            gpx += "<trkpt lat=\"" + Number(y) + "\" lon=\"" + Number(x) + "\">";
            if (random() % 4 == 0)
                gpx += "<ele>" + Number(static_cast<double>(random() % 3000)) + "</ele>";
            time += static_cast<std::int64_t>(random() % 100);
            if ((t == 0 && gpx.find("<time>") == std::string::npos) || random() % 10 != 0)
                gpx += "<time>" + Time(time) + "</time>";
            if (random() % 5 == 0)
                gpx += "<extensions><gpxtpx:TrackPointExtension><gpxtpx:atemp>" + Number(random() % 40) +
                       "</gpxtpx:atemp><gpxtpx:depth>" + Number(random() % 50) +
                       "</gpxtpx:depth></gpxtpx:TrackPointExtension></extensions>";
            gpx += "</trkpt>\n";
        }
        gpx += "</trkseg></trk>\n";
    }
    return gpx + "</gpx>\n";
}

TEST(GdbFromGpsBabel, EveryFileReadsWholeAndEveryCutInsideARecordIsCutShort)
{
    const std::uint32_t files = Setting("GDB_FILES", 6);
    const std::uint32_t firstSeed = Setting("GDB_FIRST_SEED", 1);
    const std::wstring dir = test::MakeTempDir("random-gdb");
    for (std::uint32_t seed = firstSeed; seed < firstSeed + files; ++seed) {
        const std::wstring gpx = dir + L"/tracks-" + std::to_wstring(seed) + L".gpx";
        test::WriteFileBytes(gpx, RandomGpx(seed));
        for (const char* version : {"1", "2", "3"}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", version " + version);
            const std::wstring gdb = dir + L"/tracks-" + std::to_wstring(seed) + L"-v" + Utf8ToWide(version) + L".gdb";
            const test::ProcessResult made = test::RunProgram(
                L"gpsbabel", {L"-i", L"gpx", L"-f", gpx, L"-o", L"gdb,ver=" + Utf8ToWide(version), L"-F", gdb}, dir);
            ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
            test::ExpectSameTracks(gdb, gpx);
            const std::string bytes = test::ReadFileBytes(gdb);
            const test::MapSourceRecords records = test::WalkMapSourceRecords(bytes, test::PointLayout::kGdb);
            ASSERT_TRUE(records.ReadWhole(bytes.size()));
            // Cut in a copy, so that a failing file stays for a look.
            test::ExpectEveryCutReadAsAPrefix(ReadGdbFile, dir + L"/cut.gdb", bytes, records.ends);
            if (HasFatalFailure())
                return;
        }
    }
}

}  // namespace
}  // namespace trackmap

#endif
