#include "synthetic_roads.h"

#include <cmath>

namespace trackmap::bench {

namespace {

constexpr int kStreetsPerTown = 12;        // each way
constexpr double kBlockMetres = 120.0;
constexpr int kBlocksPerStreetRoad = 4;    // street runs are cut into map roads of this many blocks
constexpr double kTownSpacingMetres = 8000.0;
constexpr double kHighwayVertexMetres = 70.0;
constexpr int kHighwaySegmentsPerRoad = 8;
constexpr double kHighwayWiggleMetres = 250.0;
constexpr double kOmittedStreetRunShare = 0.04;
constexpr int kRoadsPerTown = 2 * kStreetsPerTown * 3 + 2 * 12;  // streets + two highways

constexpr double kTownSpeed = 10.0;
constexpr double kHighwaySpeed = 25.0;
constexpr double kLoopSpeed = 8.0;
constexpr double kPi = 3.14159265358979323846;

Vec Along(const Vec& a, const Vec& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

struct Builder {
    RoadNetwork& net;
    Random& random;

    int AddJunction(Vec position)
    {
        net.junctions.push_back(position);
        net.edgesAt.emplace_back();
        return static_cast<int>(net.junctions.size() - 1);
    }

    int AddEdge(int from, int to, std::vector<Vec> path, double speed, bool mapped)
    {
        RoadEdge edge;
        edge.from = from;
        edge.to = to;
        edge.path = std::move(path);
        edge.speedMetresPerSecond = speed;
        edge.mapped = mapped;
        net.edges.push_back(std::move(edge));
        const int id = static_cast<int>(net.edges.size() - 1);
        net.edgesAt[static_cast<size_t>(from)].push_back(id);
        if (to != from)
            net.edgesAt[static_cast<size_t>(to)].push_back(id);
        return id;
    }

    // A street block: straight, with one slightly displaced middle vertex.
    std::vector<Vec> BlockPath(const Vec& a, const Vec& b)
    {
        Vec middle = Along(a, b, 0.5);
        middle.x += random.Uniform(-2.0, 2.0);
        middle.y += random.Uniform(-2.0, 2.0);
        return {a, middle, b};
    }

    // One street run of blocks, cut into map roads; some runs are left out.
    void AddStreet(const std::vector<int>& junctionsAlong, const std::string& name, int type)
    {
        for (size_t first = 0; first + 1 < junctionsAlong.size(); first += kBlocksPerStreetRoad) {
            const bool mapped = !random.Chance(kOmittedStreetRunShare);
            MapRoad road;
            road.type = type;
            road.label = name;
            for (size_t i = first; i + 1 < junctionsAlong.size() && i < first + kBlocksPerStreetRoad; ++i) {
                const int from = junctionsAlong[i];
                const int to = junctionsAlong[i + 1];
                auto path = BlockPath(net.junctions[static_cast<size_t>(from)], net.junctions[static_cast<size_t>(to)]);
                if (road.vertices.empty())
                    road.vertices.push_back(path.front());
                road.vertices.insert(road.vertices.end(), path.begin() + 1, path.end());
                AddEdge(from, to, std::move(path), kTownSpeed, mapped);
            }
            if (mapped)
                net.roads.push_back(std::move(road));
        }
    }

    // Junction ids of one town, indexed [column][row].
    std::vector<std::vector<int>> AddTown(const Vec& centre, int number)
    {
        std::vector<std::vector<int>> grid(kStreetsPerTown, std::vector<int>(kStreetsPerTown));
        const double half = (kStreetsPerTown - 1) * 0.5;
        for (int i = 0; i < kStreetsPerTown; ++i)
            for (int j = 0; j < kStreetsPerTown; ++j)
                grid[i][j] = AddJunction({centre.x + (i - half) * kBlockMetres + random.Uniform(-8.0, 8.0),
                                          centre.y + (j - half) * kBlockMetres + random.Uniform(-8.0, 8.0)});
        const std::string town = "Town " + std::to_string(number);
        for (int j = 0; j < kStreetsPerTown; ++j) {
            std::vector<int> row;
            for (int i = 0; i < kStreetsPerTown; ++i)
                row.push_back(grid[i][j]);
            AddStreet(row, town + " Street " + std::to_string(j + 1), 0x06);
        }
        for (int i = 0; i < kStreetsPerTown; ++i)
            AddStreet(grid[i], town + " Avenue " + std::to_string(i + 1), 0x05);

        const double edge = half * kBlockMetres + 40.0;
        net.townAreas.push_back({{centre.x - edge, centre.y - edge}, {centre.x + edge, centre.y - edge},
                                 {centre.x + edge, centre.y + edge}, {centre.x - edge, centre.y + edge}});
        net.placeMarks.push_back(centre);
        AddLoops(grid);
        return grid;
    }

    // Unmapped loops from the four corners, out into the empty quadrants.
    void AddLoops(const std::vector<std::vector<int>>& grid)
    {
        const int last = kStreetsPerTown - 1;
        const int corners[4][2] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
        for (const auto& corner : corners) {
            const int junction = grid[corner[0]][corner[1]];
            const Vec start = net.junctions[static_cast<size_t>(junction)];
            const double outward = std::atan2(corner[1] == 0 ? -1.0 : 1.0, corner[0] == 0 ? -1.0 : 1.0) +
                                   random.Uniform(-0.25, 0.25);
            const double length = random.Uniform(500.0, 1500.0);
            const double width = random.Uniform(200.0, 400.0);
            const Vec far{start.x + std::cos(outward) * length, start.y + std::sin(outward) * length};
            const Vec side{far.x - std::sin(outward) * width, far.y + std::cos(outward) * width};
            std::vector<Vec> path;
            const Vec legs[4] = {start, far, side, start};
            for (int leg = 0; leg < 3; ++leg) {
                const double legLength = std::hypot(legs[leg + 1].x - legs[leg].x, legs[leg + 1].y - legs[leg].y);
                const int steps = std::max(1, static_cast<int>(legLength / 40.0));
                for (int s = 0; s < steps; ++s)
                    path.push_back(Along(legs[leg], legs[leg + 1], static_cast<double>(s) / steps));
            }
            path.push_back(start);
            AddEdge(junction, junction, std::move(path), kLoopSpeed, false);
        }
    }

    void AddHighway(int from, int to, const std::string& name)
    {
        const Vec a = net.junctions[static_cast<size_t>(from)];
        const Vec b = net.junctions[static_cast<size_t>(to)];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const Vec across{-(b.y - a.y) / length, (b.x - a.x) / length};
        const int steps = std::max(2, static_cast<int>(length / kHighwayVertexMetres));
        const double amplitude = random.Uniform(0.2, 1.0) * kHighwayWiggleMetres;
        const double waves = static_cast<double>(1 + random.Below(3));
        const double phase = random.Uniform(0.0, 2.0 * kPi);
        std::vector<Vec> path;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            const double offset = amplitude * std::sin(kPi * t) * std::sin(waves * kPi * t + phase);
            Vec p = Along(a, b, t);
            if (s != 0 && s != steps) {
                p.x += across.x * offset + random.Uniform(-3.0, 3.0);
                p.y += across.y * offset + random.Uniform(-3.0, 3.0);
            }
            path.push_back(p);
        }
        for (size_t first = 0; first + 1 < path.size(); first += kHighwaySegmentsPerRoad) {
            MapRoad road;
            road.type = 0x01;
            road.label = name;
            const size_t end = std::min(path.size(), first + kHighwaySegmentsPerRoad + 1);
            road.vertices.assign(path.begin() + static_cast<std::ptrdiff_t>(first),
                                 path.begin() + static_cast<std::ptrdiff_t>(end));
            net.roads.push_back(std::move(road));
        }
        AddEdge(from, to, std::move(path), kHighwaySpeed, true);
    }
};

}  // namespace

RoadNetwork BuildRoadNetwork(int targetRoads, Random& random)
{
    RoadNetwork net;
    Builder builder{net, random};
    const int towns = std::max(1, targetRoads / kRoadsPerTown);
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(towns)))));
    const int rows = (towns + columns - 1) / columns;
    const int last = kStreetsPerTown - 1;
    const int middle = kStreetsPerTown / 2;

    std::vector<std::vector<std::vector<int>>> grids;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Vec centre{(c + 0.5) * kTownSpacingMetres, (r + 0.5) * kTownSpacingMetres};
            grids.push_back(builder.AddTown(centre, r * columns + c + 1));
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto& here = grids[static_cast<size_t>(r * columns + c)];
            if (c + 1 < columns)
                builder.AddHighway(here[last][middle], grids[static_cast<size_t>(r * columns + c + 1)][0][middle],
                                   "E" + std::to_string(r + 1));
            if (r + 1 < rows)
                builder.AddHighway(here[middle][last], grids[static_cast<size_t>((r + 1) * columns + c)][middle][0],
                                   "N" + std::to_string(c + 1));
        }
    return net;
}

}  // namespace trackmap::bench
