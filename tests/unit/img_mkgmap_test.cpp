// Maps compiled by mkgmap from the OSM files beside them (tests/data/img):
// every road comes out, on its polyline, with every node, and its label.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/console_capture.h"
#include "support/osm_ways.h"
#include "support/test_paths.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

using test::OsmWay;

struct Feature {
    int type = 0;
    std::optional<std::string> label;
    std::vector<Point> vertices;
};

class FeatureCollector : public IMapAcceptor {
public:
    bool AcceptBox(const Rect&) override { return true; }
    void AddPoint(const Point& point) override { features.back().vertices.push_back(point); }
    void AddPOI(int, const Point&, const wchar_t*) override { ++pois; }
    void BeginPolygon(int, const wchar_t*) override { ++areas; }
    void BeginPolyline(int type, const wchar_t* label) override
    {
        features.emplace_back();
        features.back().type = type;
        if (label)
            features.back().label = WideToUtf8(label);
    }
    bool EndFeature() override { return true; }

    std::vector<Feature> features;
    int pois = 0;
    int areas = 0;
};

constexpr double kUnitsPerDegree = 16777216.0 / 360.0;

// Distance in map units from `p` to the segment a-b, on the plane of units.
double UnitsToSegment(const Point& p, const Point& a, const Point& b)
{
    const double px = p.lng * kUnitsPerDegree, py = p.lat * kUnitsPerDegree;
    const double ax = a.lng * kUnitsPerDegree, ay = a.lat * kUnitsPerDegree;
    const double bx = b.lng * kUnitsPerDegree, by = b.lat * kUnitsPerDegree;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

double UnitsToPolyline(const Point& p, const std::vector<Point>& line)
{
    double best = UnitsToSegment(p, line.front(), line.front());
    for (size_t i = 1; i < line.size(); ++i)
        best = std::fmin(best, UnitsToSegment(p, line[i - 1], line[i]));
    return best;
}

bool OnWay(const Feature& feature, const OsmWay& way, double tolerance)
{
    for (const Point& vertex : feature.vertices)
        if (UnitsToPolyline(vertex, way.nodes) > tolerance)
            return false;
    return true;
}

struct MapCase {
    const char* map;
    const char* osm;
    int levelBits;
    // The label each OSM name decodes to; a name not listed decodes to
    // itself, and an empty result stands for no label at all.
    std::vector<std::pair<std::string, std::string>> labels;
    bool labelsInRoutingData;  // routable roads keep their names elsewhere
    // The last label ends less than a label window before the end of the
    // label subfile, so that the windows of the last labels run past it.
    bool labelsEndTheSubfile;
};

const MapCase kMaps[] = {
    {"roads.img", "roads.osm", 24, {}, false, false},
    {"roads-routable.img", "roads-routable.osm", 24, {}, true, false},
    // Six-bit labels hold Latin capitals only: mkgmap transliterates.
    {"cyrillic-6bit.img",
     "cyrillic.osm",
     24,
     {{"Тверская улица", "Tvierskaia Ulitsa"}, {"Проезд Шмидта 2", "Proiezd Shmidta 2"}},
     false,
     false},
    {"cyrillic-cp1251.img", "cyrillic.osm", 24, {}, false, false},
    {"grid.img", "grid.osm", 23, {}, false, false},
    {"labels-at-end.img", "labels-at-end.osm", 24, {}, false, true},
    {"labels-at-end-routable.img", "labels-at-end.osm", 24, {}, true, true},
    {"labels-at-end-cp1251.img", "labels-at-end-cyrillic.osm", 24, {}, false, true},
};

std::optional<std::string> ExpectedLabel(const MapCase& c, const OsmWay& way)
{
    if (c.labelsInRoutingData || way.name.empty())
        return std::nullopt;
    for (const auto& [name, label] : c.labels)
        if (name == way.name)
            return label;
    return way.name;
}

TEST(ImgMkgmapMaps, EveryRoadComesOutOnItsPolylineWithEveryNodeAndItsLabel)
{
    for (const MapCase& c : kMaps) {
        SCOPED_TRACE(c.map);
        const std::wstring path = test::DataPath(std::string("img/") + c.map);
        img::ImgReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.OpenError();
        EXPECT_EQ(reader.ChooseLevel(), c.levelBits);
        const img::LblHeader& lbl = reader.Lbl();
        const std::uint64_t labelsEnd = std::uint64_t{lbl.dataOffset} + lbl.dataSize;
        EXPECT_EQ(labelsEnd + img::kLabelWindowBytes > lbl.lblFile->Length(), c.labelsEndTheSubfile);

        FeatureCollector collector;
        test::ConsoleCapture console;
        ReadImgMap(path, collector);
        EXPECT_EQ(console.all, "");
        EXPECT_EQ(collector.pois + collector.areas, 0);

        // mkgmap rounds each position to the level's resolution.
        const double tolerance = 1.5 * (1 << (24 - c.levelBits));
        const std::vector<OsmWay> ways = test::ReadOsmWays(test::DataPath(std::string("img/") + c.osm));
        std::vector<std::vector<const Feature*>> byWay(ways.size());
        for (const Feature& feature : collector.features) {
            bool placed = false;
            for (size_t w = 0; w < ways.size(); ++w)
                if (feature.label == ExpectedLabel(c, ways[w]) && OnWay(feature, ways[w], tolerance)) {
                    byWay[w].push_back(&feature);
                    placed = true;
                }
            EXPECT_TRUE(placed) << "a line off every road, labelled " << feature.label.value_or("(null)");
        }
        for (size_t w = 0; w < ways.size(); ++w) {
            SCOPED_TRACE(ways[w].name);
            EXPECT_FALSE(byWay[w].empty()) << "road missing";
            for (const Point& node : ways[w].nodes) {
                bool matched = false;
                for (const Feature* feature : byWay[w])
                    for (const Point& vertex : feature->vertices)
                        matched = matched || UnitsToSegment(node, vertex, vertex) <= tolerance;
                EXPECT_TRUE(matched) << "node " << node.lat << " " << node.lng << " not delivered";
            }
        }
    }
}

TEST(ImgMkgmapMaps, LargeMapHasSeveralSubdivisionsOnEachOfSeveralLevels)
{
    img::ImgReader reader;
    ASSERT_TRUE(reader.Open(test::DataPath("img/grid.img")));
    reader.Tre().ReadSubdivisions();
    const img::TreState& tre = reader.Tre();
    ASSERT_GE(tre.levels.size(), 3u);
    int onChosenLevel = 0;
    for (const img::Subdivision& subdivision : tre.subdivisions)
        onChosenLevel += subdivision.bits == 23;
    EXPECT_GE(onChosenLevel, 3);
}

}  // namespace
}  // namespace trackmap
