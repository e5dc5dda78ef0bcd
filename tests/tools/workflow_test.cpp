#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <cstring>
#include <string>
#include <vector>

#include "support/console_capture.h"
#include "support/test_paths.h"
#include "support/tool_test.h"
#include "trackmap/datum.h"
#include "trackmap/plt_reader.h"
#include "trackmap/text/number_text.h"

namespace trackmap::test {
namespace {

// The workflow from raw tracks to pieces, on the example: tracks in two
// datums are merged, trimmed to the map, searched for roads the map lacks,
// split into pieces and measured.

const std::wstring kMap = DataPath("../../examples/roads.mp");
const std::wstring kExampleDrive = DataPath("../../examples/drive.plt");
const char* const kPulkovo = "Pulkovo 1942 (1)";

using Segments = std::vector<std::vector<Point>>;

class Collector : public ITrackAcceptor {
public:
    explicit Collector(Segments& segments) : segments_(segments) {}
    void BeginTrack(int, const char*, double) override { segments_.emplace_back(); }
    void AddPoint(const Point& point, double) override
    {
        if (segments_.empty())
            segments_.emplace_back();
        segments_.back().push_back(point);
    }

private:
    Segments& segments_;
};

Segments ReadSegments(const std::wstring& name)
{
    Segments segments;
    Collector collector(segments);
    ConsoleCapture quiet;
    ReadPltFile(name, collector);
    return segments;
}

std::vector<Point> ReadPoints(const std::wstring& name)
{
    std::vector<Point> points;
    for (const auto& segment : ReadSegments(name))
        points.insert(points.end(), segment.begin(), segment.end());
    return points;
}

const Datum& DatumNamed(const char* pltName)
{
    for (const Datum& datum : datumTable) {
        if (datum.pltName && std::strcmp(datum.pltName, pltName) == 0)
            return datum;
    }
    throw std::runtime_error("no datum named " + std::string(pltName));
}

// The position in `datum` that the datum's conversion takes to `wgs84`:
// the conversion is a small smooth shift, so a few rounds of correction
// settle far below the precision of a track file.
Point InDatum(const Datum& datum, const Point& wgs84)
{
    Point guess = wgs84;
    for (int round = 0; round < 8; ++round) {
        Point converted;
        datum.Transform(converted, guess);
        guess.lat += wgs84.lat - converted.lat;
        guess.lng += wgs84.lng - converted.lng;
    }
    return guess;
}

std::string PltFile(const char* datumName, const std::vector<Point>& points, double firstTime)
{
    std::string text = "OziExplorer Track Point File Version 2.1\n" + std::string(datumName) +
                       "\nAltitude is in Feet\nReserved 3\n0,2,255,,0,0,2,8421376\n0\n";
    double time = firstTime;
    bool first = true;
    for (const Point& p : points) {
        text += FormatGeneral(p.lat, 12) + "," + FormatGeneral(p.lng, 12) + (first ? ",1" : ",0") + ",-777," +
                FormatGeneral(time, 12) + "\n";
        time += 5.0 / 86400;
        first = false;
    }
    return Crlf(text);
}

// Lines with their line ends.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
        lines.push_back(bytes.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The example's track holds two drives, one segment each: the first is kept
// as OziExplorer wrote it, the second as positions to be written anew.
struct Drives {
    std::string first;
    std::vector<Point> second;
};

constexpr size_t kPltHeaderLines = 6;

Drives SplitExampleDrives()
{
    const Segments segments = ReadSegments(kExampleDrive);
    const std::vector<std::string> lines = Lines(ReadFileBytes(kExampleDrive));
    Drives drives;
    for (size_t i = 0; i < kPltHeaderLines + segments.at(0).size(); ++i)
        drives.first += lines.at(i);
    drives.second = segments.at(1);
    return drives;
}

class WorkflowTest : public ToolTest {
protected:
    // The raw tracks: the first drive as recorded, the second drive and a
    // drive far from the map recorded in Pulkovo 1942.
    void SetUp() override
    {
        ToolTest::SetUp();
        drives = SplitExampleDrives();
        const Datum& pulkovo = DatumNamed(kPulkovo);
        std::vector<Point> nextDay, elsewhere;
        for (const Point& p : drives.second)
            nextDay.push_back(InDatum(pulkovo, p));
        for (int i = 0; i < 20; ++i)
            elsewhere.push_back(InDatum(pulkovo, Point{55.5 + i * 0.001, 37.5}));
        MakeFolder(L"raw");
        Write(L"raw/drive-morning.plt", drives.first);
        Write(L"raw/drive-next-day.plt", PltFile(kPulkovo, nextDay, 45459.7291667));
        Write(L"raw/elsewhere.plt", PltFile(kPulkovo, elsewhere, 45460.5));
        MakeFolder(L"Result");
        MakeFolder(L"ResultTracks");
    }

    ProcessResult Step(const std::string& program, const std::vector<std::wstring>& arguments)
    {
        const ProcessResult result = Run(program, arguments);
        EXPECT_EQ(result.exitCode, 0) << program << ": " << result.out;
        return result;
    }

    Drives drives;
};

bool Near(const Point& a, const Point& b) { return std::fabs(a.lat - b.lat) < 1e-8 && std::fabs(a.lng - b.lng) < 1e-8; }

// Strictly inside the box of the example map: its lines and its shop.
bool OnTheMap(const Point& p) { return 56.0 < p.lat && p.lat < 56.0405 && 37.99 < p.lng && p.lng < 38.11; }

std::vector<Point> OnTheMap(const std::vector<Point>& points)
{
    std::vector<Point> inside;
    std::copy_if(points.begin(), points.end(), std::back_inserter(inside), [](const Point& p) { return OnTheMap(p); });
    return inside;
}

TEST_F(WorkflowTest, FromRawTracksToMeasuredPieces)
{
    // Merge: every point arrives in WGS 84, whatever datum it was recorded in.
    for (const wchar_t* raw : {L"raw/drive-morning.plt", L"raw/drive-next-day.plt", L"raw/elsewhere.plt"})
        Step("Concatenate", {L"Result/result.plt", raw});
    const std::vector<Point> merged = ReadPoints(Path(L"Result/result.plt"));
    const std::vector<Point> example = ReadPoints(kExampleDrive);
    ASSERT_EQ(merged.size(), example.size() + 20);
    for (size_t i = 0; i < example.size(); ++i)
        EXPECT_TRUE(Near(merged[i], example[i])) << "point " << i;
    EXPECT_TRUE(Near(merged.back(), Point{55.519, 37.5}));

    // Trim: the batch file asks first whether anything lies on the map.
    const ProcessResult check = Step("Edgeclip", {L"--checkonly", kMap, L"Result/result.plt"});
    EXPECT_EQ(check.out.substr(check.out.size() - 14), "Found matches\n");
    Step("Edgeclip", {kMap, L"Result/result.plt", L"Result/result_trim.plt"});
    const std::vector<Point> trimmed = ReadPoints(Path(L"Result/result_trim.plt"));
    const std::vector<Point> inside = OnTheMap(merged);
    ASSERT_EQ(trimmed.size(), inside.size());
    for (size_t i = 0; i < inside.size(); ++i)
        EXPECT_TRUE(Near(trimmed[i], inside[i])) << "point " << i;

    // Find and split: one piece for each stretch the map lacks a road for
    // (the forest track and the field track with their lead-ins and tails),
    // each the stretch Gapscout finds on the example drive itself, less the
    // points that lie off the map.
    Step("Gapscout", {kMap, L"Result/result_trim.plt", L"Result/result_frag.plt"});
    const ProcessResult split = Step("Piecemill", {L"Result/result_frag.plt", L"ResultTracks/"});
    EXPECT_EQ(split.out,
              "Reading plt file Result/result_frag.plt\nUsing datum WGS 84\n"
              "Creating file ResultTracks/000.plt\nCreating file ResultTracks/001.plt\nRead 153 points\n");
    const Segments stretches = ReadSegments(DataPath("gapscout/example-new-roads.plt"));
    ASSERT_EQ(stretches.size(), 2u);
    const wchar_t* const pieces[] = {L"ResultTracks/000.plt", L"ResultTracks/001.plt"};
    for (size_t k = 0; k < 2; ++k) {
        const Segments piece = ReadSegments(Path(pieces[k]));
        const std::vector<Point> expected = OnTheMap(stretches[k]);
        ASSERT_EQ(piece.size(), 1u);
        ASSERT_EQ(piece[0].size(), expected.size()) << "piece " << k;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(piece[0][i].lat, expected[i].lat) << "piece " << k << " point " << i;
            EXPECT_EQ(piece[0][i].lng, expected[i].lng) << "piece " << k << " point " << i;
        }
    }
    EXPECT_FALSE(Exists(L"ResultTracks/002.plt"));

    // Measure: the forest track and the field track with their tails.
    const struct {
        const wchar_t* piece;
        const char* length;
    } lengths[] = {
        {L"ResultTracks/000.plt", "Read 49 points\n3.08676 km\n"},
        {L"ResultTracks/001.plt", "Read 104 points\n6.33831 km\n"},
    };
    for (const auto& c : lengths) {
        const std::string out = Step("Odomark", {c.piece}).out;
        EXPECT_EQ(out.substr(out.find("Read ")), c.length);
    }
}

}  // namespace
}  // namespace trackmap::test
