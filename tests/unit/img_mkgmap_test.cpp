// Maps compiled by mkgmap from the OSM files beside them (tests/data/img):
// every road comes out, on its polyline, with every node, and its label.
#include <gtest/gtest.h>

#include <optional>

#include "support/console_capture.h"
#include "support/osm_ways.h"
#include "support/road_match.h"
#include "support/test_paths.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"

namespace trackmap {
namespace {

using test::FeatureCollector;
using test::OsmWay;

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
    // Code pages whose converters may keep a last letter back, in case a
    // combining mark follows it.
    {"vietnamese-cp1258.img", "vietnamese.osm", 24, {}, false, false},
    {"hebrew-cp1255.img", "hebrew.osm", 24, {}, false, false},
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

        test::RoadMatchRules rules;
        // mkgmap rounds each position to the level's resolution.
        rules.toleranceUnits = 1.5 * (1 << (24 - c.levelBits));
        rules.expectedLabel = [&](const OsmWay& way) { return ExpectedLabel(c, way); };
        const std::vector<OsmWay> ways = test::ReadOsmWays(test::DataPath(std::string("img/") + c.osm));
        for (const std::string& fault : test::RoadFaults(collector.features, ways, rules))
            ADD_FAILURE() << fault;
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
