// Makes the benchmark's synthetic map and track, and checks a finder's
// output against what the generator knows is off the map.
//
//   gapscout_bench_data generate <folder> [--size=small|medium|large|day]
//                       [--roads=N] [--points=N] [--seed=N]
//   gapscout_bench_data segment <folder>
//   gapscout_bench_data check <folder>/expected.txt <found.plt> <proximity>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "synthetic_drive.h"
#include "synthetic_files.h"
#include "synthetic_road_index.h"
#include "synthetic_roads.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/text/line_reader.h"
#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

using namespace trackmap;
using namespace trackmap::bench;

namespace {

// Points farther than this from every mapped road are listed as expected.
constexpr double kListedMetres = 15.0;
// The plane and the sphere disagree by a fraction of a percent over the
// region; points this close to the proximity are not judged.
constexpr double kCheckSlackShare = 0.02;
constexpr double kCheckSlackMetres = 3.0;

struct Size {
    const char* name;
    int roads;
    int points;
};
// "day": a day's drive over the large size's region, where reading the map
// is most of the work.
constexpr Size kSizes[] = {
    {"small", 5000, 200000}, {"medium", 50000, 1000000}, {"large", 150000, 4000000}, {"day", 150000, 300000}};

std::string Narrow(const wchar_t* text) { return WideToUtf8(text); }

bool ReadOption(const std::string& argument, const char* prefix, std::string& value)
{
    const std::string_view view(argument);
    if (view.substr(0, std::char_traits<char>::length(prefix)) != prefix)
        return false;
    value = argument.substr(std::char_traits<char>::length(prefix));
    return true;
}

double PathMetres(const std::vector<Vec>& vertices)
{
    double total = 0.0;
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        total += std::hypot(vertices[i + 1].x - vertices[i].x, vertices[i + 1].y - vertices[i].y);
    return total;
}

int Generate(const std::wstring& folder, const std::vector<std::string>& options)
{
    int roads = 5000;
    int points = 200000;
    uint64_t seed = 1;
    for (const auto& option : options) {
        std::string value;
        if (ReadOption(option, "--size=", value)) {
            bool known = false;
            for (const auto& size : kSizes)
                if (value == size.name) {
                    roads = size.roads;
                    points = size.points;
                    known = true;
                }
            if (!known) {
                NarrowErr() << "unknown size: " << value << "\n";
                return 2;
            }
        } else if (ReadOption(option, "--roads=", value)) {
            roads = std::stoi(value);
        } else if (ReadOption(option, "--points=", value)) {
            points = std::stoi(value);
        } else if (ReadOption(option, "--seed=", value)) {
            seed = std::stoull(value);
        } else {
            NarrowErr() << "unknown option: " << option << "\n";
            return 2;
        }
    }

    Random random(seed);
    const RoadNetwork network = BuildRoadNetwork(roads, random);
    WriteMapFile(folder + L"/map.mp", network);

    const MappedRoadIndex index(network);
    TrackFileWriter track(folder + L"/track.plt");
    FilePtr expected = OpenFile(folder + L"/expected.txt", "wb");
    if (!track.Ok() || !expected) {
        NarrowErr() << "cannot write into " << WideToUtf8(folder) << "\n";
        return 1;
    }
    std::string listed = "# track time, metres from the nearest mapped road\n";
    long unmapped = 0;
    long off100 = 0;
    long off15 = 0;
    double altitude = 450.0;
    Drive(network, points, random, [&](const DrivenPoint& point) {
        altitude = std::min(900.0, std::max(100.0, altitude + random.Uniform(-1.0, 1.0)));
        track.Add(ToDegrees(point.position), point.startsSegment, altitude, point.seconds);
        if (!point.onUnmappedRoad)
            return;
        ++unmapped;
        const double distance = index.DistanceTo(point.position);
        if (distance <= kListedMetres)
            return;
        off100 += distance > 100.0;
        off15 += distance > 15.0;
        listed += TrackTimeText(point.seconds);
        listed += ' ';
        listed += FormatGeneral(std::round(distance * 10.0) / 10.0, 6);
        listed += '\n';
        if (listed.size() > (1 << 20)) {
            WriteBytes(expected.get(), listed);
            listed.clear();
        }
    });
    WriteBytes(expected.get(), listed);

    long vertices = 0;
    double metres = 0.0;
    for (const auto& road : network.roads) {
        vertices += static_cast<long>(road.vertices.size());
        metres += PathMetres(road.vertices);
    }
    std::string stats;
    stats += "roads " + std::to_string(network.roads.size()) + "\n";
    stats += "vertices " + std::to_string(vertices) + "\n";
    stats += "road_km " + std::to_string(static_cast<long>(metres / 1000.0)) + "\n";
    stats += "points " + std::to_string(points) + "\n";
    stats += "points_on_unmapped_roads " + std::to_string(unmapped) + "\n";
    stats += "points_beyond_100m " + std::to_string(off100) + "\n";
    stats += "points_beyond_15m " + std::to_string(off15) + "\n";
    FilePtr statsFile = OpenFile(folder + L"/stats.txt", "wb");
    WriteBytes(statsFile.get(), stats);
    NarrowOut() << stats;
    return 0;
}

// A map of one straight line of 100 km between two vertices, as long roads,
// ferries and borders have in sparse maps, and a drive of 100,000 points
// along it, a metre apart with 0.3 m of noise across.
int GenerateSegment(const std::wstring& folder)
{
    constexpr double kSegmentMetres = 100000.0;
    constexpr int kPoints = 100000;
    constexpr double kNoiseMetres = 0.3;
    const Vec start{20000.0, 30000.0};
    const Vec direction{0.8, 0.6};
    RoadNetwork network;
    MapRoad road;
    road.type = 0x1b;
    road.label = "Ferry";
    road.vertices = {start, {start.x + direction.x * kSegmentMetres, start.y + direction.y * kSegmentMetres}};
    network.roads.push_back(road);
    WriteMapFile(folder + L"/map.mp", network);
    TrackFileWriter track(folder + L"/track.plt");
    if (!track.Ok()) {
        NarrowErr() << "cannot write into " << WideToUtf8(folder) << "\n";
        return 1;
    }
    // Along the line as filed, straight in degrees; the noise across it in
    // metres at the point's latitude.
    const Point a = ToDegrees(road.vertices[0]);
    const Point b = ToDegrees(road.vertices[1]);
    Random random(1);
    for (int i = 0; i < kPoints; ++i) {
        const double share = static_cast<double>(i) / kPoints;
        const Point on{a.lat + (b.lat - a.lat) * share, a.lng + (b.lng - a.lng) * share};
        const double across = kNoiseMetres * random.Gaussian();
        const double metresPerDegree = 111226.26;
        const double lat = on.lat + direction.x * across / metresPerDegree;
        const double lng = on.lng - direction.y * across / (metresPerDegree * std::cos(on.lat * 3.14159265358979 / 180));
        track.Add({lat, lng}, i == 0, 450.0, i);
    }
    return 0;
}

// The times of every point line of a track file.
bool ReadTimes(const std::wstring& name, std::set<double>& times)
{
    FilePtr file = OpenFile(name, "rb");
    if (!file)
        return false;
    LineReader lines(file.get());
    std::string_view line;
    for (int header = 0; header < 6 && lines.Next(line); ++header) {
    }
    while (lines.Next(line)) {
        const char* pos = line.data();
        const char* end = pos + line.size();
        int commas = 0;
        while (pos != end && commas < 4)
            commas += *pos++ == ',';
        double time = 0.0;
        if (commas == 4 && ParseClassicDouble(pos, end, time))
            times.insert(time);
    }
    return true;
}

int Check(const std::wstring& expectedName, const std::wstring& foundName, double proximity)
{
    std::set<double> found;
    if (!ReadTimes(foundName, found)) {
        NarrowErr() << "cannot read " << WideToUtf8(foundName) << "\n";
        return 1;
    }
    FilePtr file = OpenFile(expectedName, "rb");
    if (!file) {
        NarrowErr() << "cannot read " << WideToUtf8(expectedName) << "\n";
        return 1;
    }
    LineReader lines(file.get());
    std::string_view line;
    long judged = 0;
    long missing = 0;
    while (lines.Next(line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const char* pos = line.data();
        const char* end = pos + line.size();
        double time = 0.0;
        double distance = 0.0;
        if (!ParseClassicDouble(pos, end, time) || !ParseClassicDouble(pos, end, distance))
            continue;
        if (distance <= proximity * (1.0 + kCheckSlackShare) + kCheckSlackMetres)
            continue;
        ++judged;
        missing += found.count(time) == 0;
    }
    NarrowOut() << "expected off the map: " << judged << ", missing from the output: " << missing
                << ", output points: " << static_cast<long>(found.size()) << "\n";
    return missing == 0 && judged > 0 ? 0 : 1;
}

void Usage()
{
    NarrowErr() << "usage: gapscout_bench_data generate <folder> [--size=small|medium|large|day] [--roads=N] "
                   "[--points=N] [--seed=N]\n"
                   "       gapscout_bench_data segment <folder>\n"
                   "       gapscout_bench_data check <expected.txt> <found.plt> <proximity>\n";
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 3 && Narrow(argv[1]) == "generate") {
        std::vector<std::string> options;
        for (int i = 3; i < argc; ++i)
            options.push_back(Narrow(argv[i]));
        return Generate(argv[2], options);
    }
    if (argc == 3 && Narrow(argv[1]) == "segment")
        return GenerateSegment(argv[2]);
    if (argc == 5 && Narrow(argv[1]) == "check") {
        const std::string text = Narrow(argv[4]);
        const char* pos = text.data();
        double proximity = 0.0;
        if (ParseClassicDouble(pos, text.data() + text.size(), proximity))
            return Check(argv[2], argv[3], proximity);
    }
    Usage();
    return 2;
}
