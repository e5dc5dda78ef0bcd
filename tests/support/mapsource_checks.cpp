#include "mapsource_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/console_capture.h"
#include "support/gpx_tracks.h"
#include "support/recording_acceptor.h"
#include "support/test_paths.h"
#include "trackmap/mapsource_reader.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

void ExpectSameTracks(const std::wstring& gdbName, const std::wstring& gpxName)
{
    const std::vector<GpxTrack> gpx = ReadGpxTracks(ReadFileBytes(gpxName));
    struct Event {
        bool begin;
        Point point;
        double time;
    };
    struct Collector : ITrackAcceptor {
        void BeginTrack(int type, const char* label, double speed) override
        {
            EXPECT_EQ(type, 0);
            EXPECT_STREQ(label, "");
            EXPECT_EQ(speed, 0.0);
            events.push_back({true, {}, 0});
        }
        void AddPoint(const Point& p, double t) override { events.push_back({false, p, t}); }
        std::vector<Event> events;
    } collector;
    ConsoleCapture console;
    EXPECT_TRUE(ReadGdbFile(gdbName, collector));

    std::vector<Event> expected;
    size_t total = 0;
    for (const auto& track : gpx) {
        for (size_t i = 0; i < track.size(); ++i) {
            const GpxPoint& p = track[i];
            if (p.hasTime && i == 0)
                expected.push_back({true, {}, 0});
            if (p.hasTime)
                expected.push_back({false, {p.lat, p.lng}, TrackTimeFromUnixSeconds(static_cast<double>(p.unixSeconds))});
        }
        total += track.size();
    }
    ASSERT_GT(expected.size(), 0u);
    ASSERT_EQ(collector.events.size(), expected.size());
    const double kSemicircleDegrees = 180.0 / 2147483648.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(collector.events[i].begin, expected[i].begin);
        EXPECT_NEAR(collector.events[i].point.lat, expected[i].point.lat, kSemicircleDegrees);
        EXPECT_NEAR(collector.events[i].point.lng, expected[i].point.lng, kSemicircleDegrees);
        EXPECT_EQ(collector.events[i].time, expected[i].time);
    }
    EXPECT_EQ(console.all.substr(console.all.rfind('\r') + 1), "Read " + std::to_string(total) + " points\n");
}

namespace {
struct Reading {
    std::string log;
    std::string console;
    bool whole;
};

Reading ReadWith(MapSourceRead read, const std::wstring& name)
{
    ConsoleCapture console;
    RecordingAcceptor tracks;
    const bool whole = read(name, tracks);
    return {tracks.log, console.all, whole};
}
}  // namespace

void ExpectEveryCutReadAsAPrefix(MapSourceRead read, const std::wstring& name, const std::string& bytes,
                                 const std::vector<size_t>& ends)
{
    WriteFileBytes(name, bytes);
    const Reading full = ReadWith(read, name);
    ASSERT_TRUE(full.whole);
    const std::string cutLine = "File " + WideToUtf8(name) + " is cut short\n";
    // Cut in place, not written anew: no bytes are written per cut.
    for (size_t size = bytes.size(); size-- > 0;) {
        std::filesystem::resize_file(std::filesystem::path(name), size);
        const Reading part = ReadWith(read, name);
        ASSERT_EQ(full.log.compare(0, part.log.size(), part.log), 0) << "cut at " << size;
        ASSERT_TRUE(part.log.empty() || part.log.back() == '\n') << "cut at " << size;
        const bool betweenRecords = std::find(ends.begin(), ends.end(), size) != ends.end();
        ASSERT_EQ(part.whole, betweenRecords) << "cut at " << size;
        const bool saysCut = part.console.size() >= cutLine.size() &&
                             part.console.compare(part.console.size() - cutLine.size(), cutLine.size(), cutLine) == 0;
        ASSERT_EQ(saysCut, !betweenRecords) << "cut at " << size;
    }
}

}  // namespace trackmap::test
