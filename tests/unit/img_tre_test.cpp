/*
 * Builds small IMG maps in memory through MapBuilder and reads them back, checking how the reader
 * walks the tree of subdivisions in the TRE section. Most tests go through Walk, which reads the
 * built bytes and returns the centres of the delivered boxes together with the console text. The
 * other tests open an ImgReader on a file and inspect the parsed Subdivision records directly. Sub
 * and CentreRecorder use the same map units, so a delivered box logs as the centre longitude that
 * Sub was given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/console_capture.h"
#include "support/img_builder.h"
#include "support/test_paths.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap::img {
namespace {

using test::LevelPlan;
using test::MapBuilder;
using test::SubdivisionPlan;

// Top bit of halfWidth. It marks the last subdivision of its sibling group, and the reader strips
// it from the width: 3 | kLastInGroup reads as half-width 3 with lastInGroup set.
constexpr std::uint16_t kLastInGroup = 0x8000;

// A subdivision known by the longitude of its centre, in map units; its
// child index is 1 + the 0-based index of its first child.
SubdivisionPlan Sub(std::int32_t centre, std::uint16_t firstChild = 0, bool lastInGroup = false)
{
    SubdivisionPlan s;
    s.centreLng = centre;
    // The flag shares halfWidth's 16 bits, so the real half-width here is 1 map unit whichever way
    // lastInGroup goes. A firstChild of 0 means the subdivision has no children.
    s.halfWidth = static_cast<std::uint16_t>(lastInGroup ? 1 | kLastInGroup : 1);
    s.halfHeight = 1;
    s.firstChild = firstChild;
    s.kinds = 0;
    return s;
}

// Logs the centre of every subdivision box it is asked about.
class CentreRecorder : public IMapAcceptor {
public:
    // Turns the mean of the box's longitudes from degrees back into map units, at 2^24 units per
    // 360 degrees, so Sub(10) logs 10. llround absorbs the floating error of the round trip.
    // Returning true lets the walk go on.
    bool AcceptBox(const Rect& box) override
    {
        const double units = (box.southWest.lng + box.northEast.lng) / 2 * 16777216.0 / 360.0;
        log += (log.empty() ? "" : " ") + std::to_string(std::llround(units));
        return true;
    }
    void AddPoint(const Point&) override {}
    void AddPOI(int, const Point&, const wchar_t*) override {}
    void BeginPolygon(int, const wchar_t*) override {}
    void BeginPolyline(int, const wchar_t*) override {}
    bool EndFeature() override { return true; }
    std::string log;
};

struct WalkResult {
    std::string delivered;
    std::string console;
};

// The console text is empty exactly when the map was read whole, and otherwise holds the single
// fault line.
WalkResult Walk(const MapBuilder& map)
{
    CentreRecorder recorder;
    std::string console = test::ReadMapBytes(map.Container().Build(), recorder);
    return {recorder.log, console};
}

TEST(ImgTre, WalkDeliversTheMostDetailedLevelDepthFirst)
{
    const struct {
        const char* name;
        MapBuilder map;
        const char* delivered;
    } cases[] = {
        {"one level in one group",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{24}, {Sub(10), Sub(11), Sub(12, 0, true)}}};
             return m;
         }(),
         "10 11 12"},
        {"the last of a level ends its group unflagged",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{24}, {Sub(10), Sub(11)}}};
             return m;
         }(),
         "10 11"},
        {"levels of 16, 20 and 24 bits",
         [] {
             MapBuilder m;
             // Indices run through the section: 0-2 at 16 bits, 3-5 at 20 bits, 6-9 at 24 bits.
             // 1<<16 leads to group 3,4 and then to 6,7 and 8. 2<<16 has no children. 3<<16 leads
             // to 5 and then to 9. Only the 24-bit level is logged.
             m.levels = {{LevelPlan{16}, {Sub(1 << 16, 1 + 3), Sub(2 << 16, 0), Sub(3 << 16, 1 + 5, true)}},
                         {LevelPlan{20}, {Sub(100 << 8, 1 + 6), Sub(101 << 8, 1 + 8, true), Sub(102 << 8, 1 + 9)}},
                         {LevelPlan{24}, {Sub(1000), Sub(1001, 0, true), Sub(1010, 0, true), Sub(1020)}}};
             return m;
         }(),
         "1000 1001 1010 1020"},
        {"a coarser subdivision without children delivers nothing",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 0), Sub(2 << 8, 1 + 2, true)}},
                         {LevelPlan{24}, {Sub(1000), Sub(1001)}}};
             return m;
         }(),
         "1000 1001"},
        {"a group shared by two parents is walked from each, and the walk goes on",
         [] {
             MapBuilder m;
             // The first two parents both point at index 3, so the group 1000,1001 (ended by
             // 1001's flag) is delivered twice before the third parent reaches 1010 at index 5.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1 + 3), Sub(2 << 8, 1 + 3), Sub(3 << 8, 1 + 5, true)}},
                         {LevelPlan{24}, {Sub(1000), Sub(1001, 0, true), Sub(1010)}}};
             return m;
         }(),
         "1000 1001 1000 1001 1010"},
        {"a level without subdivisions holds no records",
         [] {
             MapBuilder m;
             // The empty 18-bit level takes no index, so 1 + 1 names index 1, the first
             // subdivision at 24 bits.
             m.levels = {{LevelPlan{18}, {}}, {LevelPlan{20}, {Sub(1 << 8, 1 + 1, true)}},
                         {LevelPlan{24}, {Sub(1000), Sub(1001)}}};
             return m;
         }(),
         "1000 1001"},
    };
    for (const auto& c : cases) {
        const WalkResult result = Walk(c.map);
        EXPECT_EQ(result.delivered, c.delivered) << c.name;
        EXPECT_EQ(result.console, "") << c.name;
    }
}

TEST(ImgTre, SubdivisionRecordGivesItsBoxInMapUnits)
{
    MapBuilder map;
    // Level 20 is 4 bits coarser than 24, so its sizes scale by 16: a half-width of 3 becomes 48
    // and a half-height of 2 becomes 32.
    SubdivisionPlan coarse = Sub(1 << 20, 1 + 1, true);
    coarse.halfWidth = 3 | kLastInGroup;
    coarse.halfHeight = 2;
    coarse.centreLat = -1;
    SubdivisionPlan fine = Sub(-5);
    // At 24 bits nothing is scaled. 0x7FFF is the widest half-width that leaves the flag bit
    // clear. halfHeight carries no flag, so 0xFFFF is read as a full 16-bit size.
    fine.halfWidth = 0x7FFF;
    fine.halfHeight = 0xFFFF;
    map.levels = {{LevelPlan{20}, {coarse}}, {LevelPlan{24}, {fine}}};
    fine.data = "";
    ImgReader reader;
    const std::wstring name = test::MakeTempDir("img-tre") + L"/map.img";
    test::WriteFileBytes(name, map.Container().Build());
    ASSERT_TRUE(reader.Open(name));
    reader.Tre().ReadSubdivisions();
    const Subdivision& c = *reader.Tre().subdivisionIndex[0];
    EXPECT_EQ(c.minLng, (1 << 20) - 48);
    EXPECT_EQ(c.maxLng, (1 << 20) + 48);
    EXPECT_EQ(c.minLat, -1 - 32);
    EXPECT_EQ(c.maxLat, -1 + 32);
    EXPECT_TRUE(c.lastInGroup);
    // firstChild keeps the stored 1-based value: 2 names index 1, the fine subdivision.
    EXPECT_EQ(c.firstChild, 2);
    const Subdivision& f = *reader.Tre().subdivisionIndex[1];
    EXPECT_EQ(f.minLng, -5 - 0x7FFF);
    EXPECT_EQ(f.maxLat, 0xFFFF);
    EXPECT_EQ(f.firstChild, 0);
}

TEST(ImgTre, EachSubdivisionsDataRunsToTheNextOnesInSectionOrder)
{
    MapBuilder map;
    SubdivisionPlan top = Sub(1 << 16, 1 + 1, true);
    // Each length is the distance from one subdivision's data offset to the next one's. b holds no
    // data, so its length is 0, and c, the last, runs to the end of the data.
    top.data = std::string(7, '\0');
    SubdivisionPlan a = Sub(10), b = Sub(11), c = Sub(12);
    a.data = std::string(5, '\0');
    c.data = std::string(9, '\0');
    map.levels = {{LevelPlan{16}, {top}}, {LevelPlan{24}, {a, b, c}}};
    const std::wstring name = test::MakeTempDir("img-tre") + L"/map.img";
    test::WriteFileBytes(name, map.Container().Build());
    ImgReader reader;
    ASSERT_TRUE(reader.Open(name));
    reader.Tre().ReadSubdivisions();
    std::vector<std::uint32_t> lengths;
    for (const Subdivision* s : reader.Tre().subdivisionIndex)
        lengths.push_back(s->rgnLength);
    EXPECT_EQ(lengths, (std::vector<std::uint32_t>{7, 5, 0, 9}));
}

TEST(ImgTre, StructuralFaultsEndTheReadingWithOneLine)
{
    const struct {
        const char* name;
        MapBuilder map;
        const char* delivered;
        const char* fault;
    } cases[] = {
        {"section two bytes longer than its records",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{24}, {Sub(10)}}};
             m.subdivisionSectionExtra = 6;
             return m;
         }(),
         "", "the subdivision section does not match its levels"},
        {"a level left short",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{24, 3}, {Sub(10), Sub(11)}}};
             return m;
         }(),
         "", "the subdivision section does not match its levels"},
        {"a record past the end",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{24}, {Sub(10), Sub(11)}}};
             m.subdivisionSectionExtra = -5;
             return m;
         }(),
         "", "the subdivision section does not match its levels"},
        {"a level of more than 24 bits",
         [] {
             MapBuilder m;
             m.levels = {{LevelPlan{25}, {Sub(10)}}};
             return m;
         }(),
         "", "a map level has more than 24 bits"},
        // Dropping its branch would pass part of the map off as all of it.
        {"a child index beyond the last subdivision",
         [] {
             MapBuilder m;
             // The stored 9 names index 8, but there are only 3 subdivisions. The first parent's
             // group (1000) is delivered before the second parent is reached, and only then is the
             // fault reported.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1 + 2), Sub(2 << 8, 9, true)}}, {LevelPlan{24}, {Sub(1000)}}};
             return m;
         }(),
         "1000", "a subdivision's child index lies outside the subdivision table"},
        // A damaged child index or section offset that stays inside the
        // table leaves part of the level read out, or all of it.
        {"one level whose first group ends before the level does",
         [] {
             MapBuilder m;
             // The walk of the top group stops at 11's flag, so 12 and 13 are never reached.
             m.levels = {{LevelPlan{24}, {Sub(10), Sub(11, 0, true), Sub(12), Sub(13)}}};
             return m;
         }(),
         "10 11", "a subdivision of the level read lies outside the subdivision tree"},
        {"a coarser subdivision without children above a group of its own",
         [] {
             MapBuilder m;
             // Only the first parent leads anywhere, to index 2 (1000, flagged last). 1001 at
             // index 3 has no parent.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1 + 2), Sub(2 << 8, 0, true)}},
                         {LevelPlan{24}, {Sub(1000, 0, true), Sub(1001)}}};
             return m;
         }(),
         "1000", "a subdivision of the level read lies outside the subdivision tree"},
        {"a child index that passes over the first of its group",
         [] {
             MapBuilder m;
             // The child index names index 3, so 1000 at index 2 is passed over and only 1001 is
             // delivered.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1 + 2, true)}}, {LevelPlan{24}, {Sub(1000), Sub(1001)}}};
             return m;
         }(),
         "1001", "a subdivision of the level read lies outside the subdivision tree"},
        {"a child on the same level",
         [] {
             MapBuilder m;
             // The stored 1 names index 0, which lies on level 20 itself and not below it. 1000
             // was already delivered through the first parent.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1 + 2), Sub(2 << 8, 1 + 0, true)}}, {LevelPlan{24}, {Sub(1000)}}};
             return m;
         }(),
         "1000", "a subdivision's child index leads back up"},
        {"a child that is its own parent",
         [] {
             MapBuilder m;
             // The stored 1 names index 0, the subdivision itself.
             m.levels = {{LevelPlan{20}, {Sub(1 << 8, 1, true)}}, {LevelPlan{24}, {Sub(1000)}}};
             return m;
         }(),
         "", "a subdivision's child index leads back up"},
        {"a size that leaves the range of map units",
         [] {
             MapBuilder m;
             // At 8 bits sizes scale by 2^16, so 0x7FFF·2^16 + 2^23 comes to 2155806720, which is
             // more than 2^31 − 1.
             SubdivisionPlan wide = Sub(1 << 23, 1 + 1, true);
             wide.halfWidth = 0x7FFF | kLastInGroup;
             m.levels = {{LevelPlan{8}, {wide}}, {LevelPlan{24}, {Sub(1000)}}};
             return m;
         }(),
         "", "coordinates out of range"},
    };
    for (const auto& c : cases) {
        const WalkResult result = Walk(c.map);
        EXPECT_EQ(result.delivered, c.delivered) << c.name;
        // The whole console must be this one line, so any other output also fails the case.
        EXPECT_EQ(result.console, std::string("Map file MAP could not be read whole: ") + c.fault + "\n") << c.name;
    }
}

// Two subdivisions on each of 30 levels, both parents of the next level's
// pair: a walk of 2^30 steps, which ends the reading at once instead.
TEST(ImgTre, GroupsSharedOnLevelAfterLevelEndTheReadingWithOneLine)
{
    constexpr int kLevels = 30;
    MapBuilder map;
    for (int level = 0; level < kLevels; ++level) {
        // Level L's pair sits at indices 2L and 2L+1, so the next level's pair starts at 2(L+1),
        // stored as 1-based.
        const auto next = static_cast<std::uint16_t>(1 + 2 * (level + 1));
        map.levels.push_back({LevelPlan{16}, {Sub(1 << 8, next), Sub(2 << 8, next, true)}});
    }
    // The finest pair sits at indices 60 and 61. 1001 is flagged, so every walk of this group
    // delivers two boxes.
    map.levels.push_back({LevelPlan{24}, {Sub(1000), Sub(1001, 0, true)}});
    const WalkResult result = Walk(map);
    // rfind at position 0 tests for a prefix: at least two groups are delivered before the reader
    // stops.
    EXPECT_EQ(result.delivered.rfind("1000 1001 1000 1001 ", 0), 0u);
    EXPECT_EQ(result.console, "Map file MAP could not be read whole: the subdivisions' child groups are shared too "
                              "often to walk\n");
}

TEST(ImgTre, LevelSectionOfPartRecordsEndsTheReading)
{
    MapBuilder map;
    map.levels = {{LevelPlan{24}, {Sub(10)}}};
    // Taken as raw bytes so that one byte can be changed before the container is assembled from
    // the three subfiles.
    std::string tre = map.Tre();
    tre[0x25] = 5;  // the level section claims a byte of the next section
    test::ContainerBuilder container;
    container.AddSubfile("TRE", tre);
    container.AddSubfile("RGN", map.Rgn());
    container.AddSubfile("LBL", map.Lbl());
    CentreRecorder recorder;
    EXPECT_NE(test::ReadMapBytes(container.Build(), recorder).find("the level section does not hold whole records"),
              std::string::npos);
}

// Its encrypted levels would read as garbage, of more than 24 bits or not.
TEST(ImgTre, ALockedMapIsRefusedAsLocked)
{
    // A level of 0xC3 bits would otherwise bring the "more than 24 bits" fault. Getting the locked
    // message for both values shows that the lock is checked before any level is.
    for (const std::uint8_t bits : {24, 0xC3}) {
        MapBuilder map;
        map.levels = {{LevelPlan{bits}, {Sub(10)}}};
        std::string tre = map.Tre();
        tre[0x0D] = '\x80';
        test::ContainerBuilder container;
        container.AddSubfile("TRE", tre);
        container.AddSubfile("RGN", map.Rgn());
        container.AddSubfile("LBL", map.Lbl());
        CentreRecorder recorder;
        EXPECT_EQ(test::ReadMapBytes(container.Build(), recorder), "Cannot read map file MAP: the map is locked\n");
        EXPECT_EQ(recorder.log, "");
    }
}

TEST(ImgTre, SecondWalkDeliversTheSameWithoutDecodingAgain)
{
    MapBuilder map;
    SubdivisionPlan s = Sub(10);
    s.kinds = 0x10;
    s.data = test::PointRecord(0x05, 0, 1, 2);
    map.levels = {{LevelPlan{24}, {s}}};
    const std::wstring name = test::MakeTempDir("img-tre") + L"/map.img";
    test::WriteFileBytes(name, map.Container().Build());
    ImgReader reader;
    ASSERT_TRUE(reader.Open(name));
    // 24 is the only level this map has.
    const int bits = reader.ChooseLevel();
    EXPECT_EQ(bits, 24);
    test::UnitsRecorder first, second;
    reader.Traverse(0, 0x10, first, bits);
    EXPECT_TRUE(reader.Tre().subdivisions.front().decoded);
    reader.Traverse(0, 0x10, second, bits);
    // Sub(10) with half-sizes of 1 gives latitude -1 to 1 and longitude 9 to 11.
    EXPECT_EQ(first.log, "Box -1 9 1 11\nPOI 1280 2 11 \"\"\n");
    EXPECT_EQ(second.log, first.log);
    // Still one point: the second Traverse reused the decoded points rather than decoding the
    // record again and adding to them.
    EXPECT_EQ(reader.Tre().subdivisions.front().points.size(), 1u);
}

}  // namespace
}  // namespace trackmap::img
