// Road extracts drawn at random, compiled by mkgmap under several option
// sets: every road of every map must come out. A handful of maps per option
// set here; scripts/sweep-mkgmap runs many more through the same test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/console_capture.h"
#include "support/random_roads.h"
#include "support/road_match.h"
#include "support/run_process.h"
#include "support/test_paths.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap {
namespace {

using test::NameScript;
using test::OsmWay;

struct OptionSet {
    const char* name;  // also the name of its folder
    std::vector<std::wstring> options;
    NameScript script;
    int levelBits;
    bool labelsInRoutingData;  // routable roads keep their names elsewhere
};

const OptionSet kOptionSets[] = {
    {"six-bit", {}, NameScript::Latin, 24, false},
    {"routable", {L"--route"}, NameScript::Latin, 24, true},
    {"cp1251", {L"--code-page=1251", L"--lower-case"}, NameScript::Cyrillic, 24, false},
    {"cp1251-routable", {L"--code-page=1251", L"--lower-case", L"--route"}, NameScript::Cyrillic, 24, true},
    // Its converter may keep a label's last letter back for a combining mark.
    {"cp1258", {L"--code-page=1258", L"--lower-case"}, NameScript::Latin, 24, false},
    // A coarser level also simplifies the lines, unless told not to.
    {"levels", {L"--levels=0:23,1:21,2:18", L"--reduce-point-density=0"}, NameScript::Latin, 23, false},
};

// The maps per option set and the first seed: small for every test run,
// larger from the sweep script. The default seeds include maps whose label
// data ends within a label window of the end of its subfile.
std::uint32_t Setting(const char* name, std::uint32_t otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir = rest.substr(0, colon);
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program))
            return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

// Compiles the extracts of `seeds` in one mkgmap run, which names the tiles
// 63240001.img on in the order of its inputs.
bool Compile(const OptionSet& set, const std::wstring& dir, const std::vector<std::uint32_t>& seeds)
{
    std::vector<std::wstring> arguments{L"--output-dir=out"};
    arguments.insert(arguments.end(), set.options.begin(), set.options.end());
    for (std::uint32_t seed : seeds) {
        const std::wstring source = L"roads-" + std::to_wstring(seed) + L".osm";
        test::WriteFileBytes(dir + L"/" + source, test::RandomRoadExtract(seed, set.script).osm);
        arguments.push_back(source);
    }
    const test::ProcessResult result = test::RunProgram(L"mkgmap", arguments, dir);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    return result.exitCode == 0;
}

TEST(RandomMkgmapMaps, EveryRoadOfEveryMapComesOut)
{
    if (!OnPath("mkgmap"))
        GTEST_SKIP() << "mkgmap is not installed (scripts/install-deps installs it)";
    const std::uint32_t maps = Setting("MKGMAP_MAPS", 12);
    const std::uint32_t firstSeed = Setting("MKGMAP_FIRST_SEED", 1);
    int labelsAtTheEndOfLines = 0;  // over every set whose lines carry labels
    for (const OptionSet& set : kOptionSets) {
        SCOPED_TRACE(set.name);
        const std::wstring dir = test::MakeTempDir(std::string("random-mkgmap/") + set.name);
        std::vector<std::uint32_t> seeds;
        for (std::uint32_t i = 0; i < maps; ++i)
            seeds.push_back(firstSeed + i);
        if (!Compile(set, dir, seeds))
            continue;
        int labelsAtTheEnd = 0;
        int lostRoads = 0;
        for (size_t i = 0; i < seeds.size(); ++i) {
            const std::wstring map = dir + L"/out/" + std::to_wstring(63240001 + i) + L".img";
            img::ImgReader reader;
            ASSERT_TRUE(reader.Open(map)) << reader.OpenError();
            const img::LblHeader& lbl = reader.Lbl();
            labelsAtTheEnd += std::uint64_t{lbl.dataOffset} + lbl.dataSize + img::kLabelWindowBytes > lbl.lblFile->Length();

            test::FeatureCollector collector;
            test::ConsoleCapture console;
            ReadImgMap(map, collector);
            EXPECT_EQ(console.all, "") << "seed " << seeds[i];
            test::RoadMatchRules rules;
            rules.toleranceUnits = 1.5 * (1 << (24 - set.levelBits));
            rules.nodesAreVertices = false;
            rules.expectedLabel = [&](const OsmWay& way) -> std::optional<std::string> {
                if (set.labelsInRoutingData)
                    return std::nullopt;
                return way.name;
            };
            const std::vector<OsmWay> ways = test::RandomRoadExtract(seeds[i], set.script).ways;
            const std::vector<std::string> faults = test::RoadFaults(collector.features, ways, rules);
            lostRoads += !faults.empty();
            for (const std::string& fault : faults)
                ADD_FAILURE() << "seed " << seeds[i] << " (" << WideToUtf8(map) << "): " << fault;
        }
        // One line per option set, which the sweep script gathers.
        std::printf("mkgmap %s: %u maps from seed %u, %d with labels ending the subfile, %d losing a road\n", set.name,
                    maps, firstSeed, labelsAtTheEnd, lostRoads);
        if (!set.labelsInRoutingData)
            labelsAtTheEndOfLines += labelsAtTheEnd;
    }
    // Lines that carry their labels are read through the label window at the
    // end of the subfile only when some map puts labels there. Which maps do
    // depends on mkgmap's version and on how many maps are drawn, so any set
    // will do.
    EXPECT_GT(labelsAtTheEndOfLines, 0) << "no map has label data that ends its label subfile";
}

}  // namespace
}  // namespace trackmap
