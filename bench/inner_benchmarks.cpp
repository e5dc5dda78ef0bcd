// The inner functions of the new-road finder's run: the two distances, the
// number parser, and the .plt and .mp readers per line, against the floor
// of reading the same lines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "synthetic_drive.h"
#include "synthetic_files.h"
#include "synthetic_random.h"
#include "synthetic_roads.h"
#include "tools/Gapscout/gapscout.h"
#include "trackmap/distance.h"
#include "trackmap/mp_reader.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/plt_reader.h"
#include "trackmap/plt_writer.h"
#include "trackmap/text/line_reader.h"
#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

using namespace trackmap;
using trackmap::bench::Random;

namespace {

constexpr int kPairs = 4096;
constexpr int kFileLines = 100000;

// Positions a few hundred metres apart, as the finder meets them.
std::vector<Point> NearbyPoints(uint64_t seed)
{
    Random random(seed);
    std::vector<Point> points;
    for (int i = 0; i < kPairs; ++i)
        points.push_back({55.0 + random.Uniform(0.0, 0.01), 37.0 + random.Uniform(0.0, 0.01)});
    return points;
}

void BM_GreatCircleDistance(benchmark::State& state)
{
    const auto first = NearbyPoints(1);
    const auto second = NearbyPoints(2);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GreatCircleDistance(first[i], second[i]));
        i = (i + 1) % kPairs;
    }
}
BENCHMARK(BM_GreatCircleDistance);

void BM_SegmentDistance(benchmark::State& state)
{
    const auto ends = NearbyPoints(3);
    const auto points = NearbyPoints(4);
    size_t i = 0;
    for (auto _ : state) {
        const Segment piece = MakeSegment(ends[i], ends[(i + 1) % kPairs]);
        benchmark::DoNotOptimize(SegmentDistance(piece, points[i]));
        i = (i + 1) % kPairs;
    }
}
BENCHMARK(BM_SegmentDistance);

void BM_ParseClassicDouble(benchmark::State& state)
{
    const std::string text = "  55.752220";
    for (auto _ : state) {
        const char* pos = text.data();
        double value = 0.0;
        benchmark::DoNotOptimize(ParseClassicDouble(pos, text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseClassicDouble);

// Console output of the readers goes nowhere while they are measured.
class QuietConsole : public ConsoleSink {
public:
    QuietConsole() : previous_(SetConsoleSink(this)) {}
    ~QuietConsole() { SetConsoleSink(previous_); }
    void Write(ConsoleStream, std::string_view, bool) override {}

private:
    ConsoleSink* previous_;
};

class CountingAcceptor : public ITrackAcceptor, public IMapAcceptor {
public:
    void BeginTrack(int, const char*, double) override { ++calls; }
    void AddPoint(const Point& point, double time) override { sum += point.lat + point.lng + time; }
    bool AcceptBox(const Rect&) override { return true; }
    void AddPoint(const Point& point) override { sum += point.lat + point.lng; }
    void AddPOI(int, const Point&, const wchar_t*) override { ++calls; }
    void BeginPolygon(int, const wchar_t*) override { ++calls; }
    void BeginPolyline(int, const wchar_t*) override { ++calls; }
    bool EndFeature() override { return false; }
    double sum = 0.0;
    long calls = 0;
};

std::wstring TempFile(const char* name, const std::string& content)
{
    const std::string path = std::string(TRACKMAP_BENCH_TEMP_DIR) + "/" + name;
    const std::wstring wide = Utf8ToWide(path);
    FilePtr file = OpenFile(wide, "wb");
    WriteBytes(file.get(), content);
    return wide;
}

const std::wstring& PltFile()
{
    static const std::wstring name = [] {
        std::string text =
            "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
            "0,2,255,Track,1,0,2,8421376,0\r\n0\r\n";
        for (int i = 0; i < kFileLines; ++i)
            text += "  55.752220,  37.615560,0,  492.1,39083.5104861, 01-Jan-07, 12:15:06\r\n";
        return TempFile("lines.plt", text);
    }();
    return name;
}

const std::wstring& MpFile()
{
    static const std::wstring name = [] {
        std::string text = "[IMG ID]\r\nID=1\r\n[END-IMG ID]\r\n";
        for (int i = 0; i < kFileLines / 8; ++i) {
            text += "[POLYLINE]\r\nType=0x06\r\nLabel=Street\r\nData0=";
            for (int v = 0; v < 8; ++v)
                text += v ? ",(55.752220,37.615560)" : "(55.752220,37.615560)";
            text += "\r\n[END]\r\n";
        }
        return TempFile("lines.mp", text);
    }();
    return name;
}

void BM_LineReaderPerLine(benchmark::State& state)
{
    for (auto _ : state) {
        FilePtr file = OpenFile(PltFile(), "rb");
        LineReader lines(file.get());
        std::string_view line;
        long count = 0;
        while (lines.Next(line))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kFileLines);
}
BENCHMARK(BM_LineReaderPerLine)->Unit(benchmark::kMillisecond);

void BM_ReadPltFilePerLine(benchmark::State& state)
{
    QuietConsole quiet;
    CountingAcceptor acceptor;
    for (auto _ : state)
        ReadPltFile(PltFile(), acceptor);
    benchmark::DoNotOptimize(acceptor.sum);
    state.SetItemsProcessed(state.iterations() * kFileLines);
}
BENCHMARK(BM_ReadPltFilePerLine)->Unit(benchmark::kMillisecond);

void BM_ReadMpFilePerVertex(benchmark::State& state)
{
    QuietConsole quiet;
    CountingAcceptor acceptor;
    MpReader reader(MpFile());
    reader.map = &acceptor;
    for (auto _ : state)
        ReadMpFile(reader);
    benchmark::DoNotOptimize(acceptor.sum);
    state.SetItemsProcessed(state.iterations() * (kFileLines / 8) * 8);
}
BENCHMARK(BM_ReadMpFilePerVertex)->Unit(benchmark::kMillisecond);

// Track points as a finder hands them on: positions read from a file with
// six decimals, times one second apart.
void BM_PLTWriterPerPoint(benchmark::State& state)
{
    Random random(5);
    std::vector<Point> points;
    for (int i = 0; i < kPairs; ++i)
        points.push_back({std::round(random.Uniform(-80.0, 80.0) * 1e6) / 1e6,
                          std::round(random.Uniform(-180.0, 180.0) * 1e6) / 1e6});
    const std::wstring name = TempFile("written.plt", "");
    for (auto _ : state) {
        PLTWriter writer(name, 255);
        double time = 39083.0;
        for (int i = 0; i < kFileLines; ++i) {
            if (i % 64 == 0)
                writer.BeginTrack(0, "", 0.0);
            writer.AddPoint(points[static_cast<size_t>(i % kPairs)], time += 1.0 / 86400);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFileLines);
}
BENCHMARK(BM_PLTWriterPerPoint)->Unit(benchmark::kMillisecond);

// The finder itself, with the input already in memory: the synthetic towns
// of the small benchmark size.
struct FinderInput {
    std::vector<std::vector<Point>> lines;
    std::vector<Point> track;
};

const FinderInput& Towns()
{
    static const FinderInput input = [] {
        FinderInput made;
        Random random(1);
        const bench::RoadNetwork network = bench::BuildRoadNetwork(5000, random);
        for (const auto& road : network.roads) {
            made.lines.emplace_back();
            for (const auto& vertex : road.vertices)
                made.lines.back().push_back(bench::ToDegrees(vertex));
        }
        bench::Drive(network, 200000, random,
                     [&](const bench::DrivenPoint& point) { made.track.push_back(bench::ToDegrees(point.position)); });
        return made;
    }();
    return input;
}

void FileMap(CGapscout& finder)
{
    for (const auto& line : Towns().lines) {
        finder.BeginPolyline(0, nullptr);
        for (const Point& vertex : line)
            finder.AddPoint(vertex);
        finder.EndFeature();
    }
}

void BM_GapscoutMapPerVertex(benchmark::State& state)
{
    proximity = static_cast<double>(state.range(0));
    long vertices = 0;
    for (const auto& line : Towns().lines)
        vertices += static_cast<long>(line.size());
    for (auto _ : state) {
        AcceptorStub output;
        CGapscout finder(&output);
        FileMap(finder);
    }
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_GapscoutMapPerVertex)->Arg(100)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_GapscoutTrackPerPoint(benchmark::State& state)
{
    proximity = static_cast<double>(state.range(0));
    AcceptorStub output;
    CGapscout finder(&output);
    finder.tail = 4 * proximity;
    FileMap(finder);
    const auto& track = Towns().track;
    for (auto _ : state) {
        double time = 0.0;
        for (const Point& point : track)
            finder.AddPoint(point, time += 1.0);
        finder.BeginTrack(0, "", 0.0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(track.size()));
}
BENCHMARK(BM_GapscoutTrackPerPoint)->Arg(100)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
