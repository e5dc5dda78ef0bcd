/*
 * Tests how objects in a subdivision's RGN data are decoded and delivered. Each test builds a map
 * with MapBuilder and reads it through Read, which gives back the recorder's log and any console
 * text. Points show their type and subtype and their label, lines their bitstream vertices, and
 * deltas are scaled to the level. The object mask chooses what comes out and the recorder's
 * answers can refuse boxes. Data that is inconsistent, or lies off the map's declared area, ends
 * the reading: subdivisions already delivered stay, and the report says the map could not be read
 * whole.
 */
#include <gtest/gtest.h>

#include "support/img_builder.h"

namespace trackmap::img {
namespace {

using test::BitWriter;
using test::LevelPlan;
using test::MapBuilder;
using test::PointRecord;
using test::PolyRecord;
using test::SubdivisionData;
using test::SubdivisionPlan;

// Bits above the 22-bit label offset. As these tests show, bit 23 gives a point record a subtype
// byte and leaves its label in place, but takes the label away from a line. Bit 22 on a line puts
// a routing-node bit before each point of its bitstream.
constexpr std::uint32_t kLabelBit23 = 0x800000;
constexpr std::uint32_t kLabelBit22 = 0x400000;

SubdivisionPlan Data(std::uint8_t kinds, const std::string& data)
{
    SubdivisionPlan s;
    s.kinds = kinds;
    s.data = data;
    return s;
}

struct Result {
    std::string log;
    std::string console;
};

// objectMask picks the kinds of object delivered and logBoxes adds a line for each box. The
// answers are handed in turn to the recorder's box questions, where false refuses a box. Returns
// the log and the console text.
Result Read(MapBuilder map, int objectMask, bool logBoxes = false, std::vector<bool> answers = {})
{
    test::UnitsRecorder recorder;
    recorder.logBoxes = logBoxes;
    recorder.answers = std::move(answers);
    const std::string console = test::ReadMapBytes(map.Container().Build(), recorder, objectMask);
    return {recorder.log, console};
}

Result ReadOne(const SubdivisionPlan& subdivision, int objectMask, int bits = 24)
{
    MapBuilder map;
    map.levels = {{LevelPlan{static_cast<std::uint8_t>(bits)}, {subdivision}}};
    return Read(map, objectMask);
}

TEST(ImgObjects, PointRecordsAreEightToTenBytesLongByTheirSubtypeFlags)
{
    // The logged type is the record type without bit 7, times 256, plus the subtype: 0x85 with
    // 0x11 gives 0x0511 = 1297. Label bit 23 also brings a subtype (0x533 = 1331). 0x7F with no
    // subtype gives 0x7F00 = 32512, and -32768 checks the most negative 16-bit delta.
    const std::string points = PointRecord(0x85, 0, 1, 2, 0x11) + PointRecord(0x85, kLabelBit23, 3, 4, 0x22) +
                               PointRecord(0x05, 0, 5, 6) + PointRecord(0x05, kLabelBit23, 7, 8, 0x33) +
                               PointRecord(0x7F, 0, -1, -32768);
    const Result result = ReadOne(Data(0x10, points), 0x10);
    EXPECT_EQ(result.log,
              "POI 1297 2 1 \"\"\n"
              "POI 1314 4 3 \"\"\n"
              "POI 1280 6 5 \"\"\n"
              "POI 1331 8 7 \"\"\n"
              "POI 32512 -32768 -1 \"\"\n");
    EXPECT_EQ(result.console, "");
}

TEST(ImgObjects, LabelsOfPointsAndLines)
{
    MapBuilder map;
    const std::uint32_t label = map.AddLabel(test::PackSixBit({1, 2, 63}));
    const std::string points = PointRecord(0x05, kLabelBit23 | label, 0, 0, 1) + PointRecord(0x06, 0, 0, 0);
    // One label offset, three outcomes: a plain offset labels the line "Ab", the same offset with
    // bit 23 gives the line (null), and offset 0 gives (null). A point with bit 23 still shows
    // "Ab" and a point at offset 0 shows "". Lines are logged before points even though the
    // points' section comes first.
    const std::string lines = PolyRecord(0x01, label, 0, 0, 0, "") + PolyRecord(0x02, kLabelBit23 | label, 0, 0, 0, "") +
                              PolyRecord(0x03, 0, 0, 0, 0, "");
    map.levels = {{LevelPlan{24}, {Data(0x50, SubdivisionData({points, lines}))}}};
    EXPECT_EQ(Read(map, 0x50).log,
              "Line 1 \"Ab\"\nV 0 0\nEnd\n"
              "Line 2 (null)\nV 0 0\nEnd\n"
              "Line 3 (null)\nV 0 0\nEnd\n"
              "POI 1281 0 0 \"Ab\"\n"
              "POI 1536 0 0 \"\"\n");
}

TEST(ImgObjects, LineBitstreamsDecodeToVertices)
{
    // Worked case for the routing-node bit: Put(0,2) gives neither axis a fixed sign, then one
    // node bit comes before each point. The signed 3-bit deltas 1 and 2 give V 2 1, and 0b111 = -1
    // and 0b110 = -2 bring the line back to V 0 0.
    const struct {
        const char* name;
        std::string record;
        const char* log;
    } cases[] = {
        {"no bitstream: the header's vertex alone", PolyRecord(0x01, 0, 5, -3, 0x00, ""),
         "Line 1 (null)\nV -3 5\nEnd\n"},
        {"info 0x4A: widths of 14 and 7 bits",
         PolyRecord(0x01, 0, 0, 0, 0x4A, BitWriter().Put(0, 1).Put(0, 1).Put(16384 - 1000, 14).Put(50, 7).Bytes()),
         "Line 1 (null)\nV 0 0\nV 50 -1000\nEnd\n"},
        {"one sign for every longitude delta",
         PolyRecord(0x01, 0, 0, 0, 0x00,
                    BitWriter().Put(1, 1).Put(1, 1).Put(0, 1).Put(3, 2).Put(1, 3).Put(1, 2).Put(0b110, 3).Bytes()),
         "Line 1 (null)\nV 0 0\nV 1 -3\nV -1 -4\nEnd\n"},
        {"continued deltas",
         PolyRecord(0x01, 0, 0, 0, 0x22,
                    BitWriter().Put(0, 2).Put(0b10000, 5).Put(0b00011, 5).Put(0b10000, 5).Put(0b11101, 5).Bytes()),
         "Line 1 (null)\nV 0 0\nV -18 18\nEnd\n"},
        {"routing-node bit before each point",
         PolyRecord(0x01, kLabelBit22, 0, 0, 0x00,
                    BitWriter().Put(0, 2).Put(1, 1).Put(1, 3).Put(2, 3).Put(0, 1).Put(0b111, 3).Put(0b110, 3).Bytes()),
         "Line 1 (null)\nV 0 0\nV 2 1\nV 0 0\nEnd\n"},
        {"two-byte bitstream length",
         PolyRecord(0x81, 0, 0, 0, 0x00, BitWriter().Put(0, 2).Put(1, 3).Put(1, 3).Bytes()),
         "Line 1 (null)\nV 0 0\nV 1 1\nEnd\n"},
        {"bits after the last whole point give nothing",
         PolyRecord(0x01, 0, 0, 0, 0x33, BitWriter().Put(0, 2).Put(1, 6).Put(1, 6).Bytes()),
         "Line 1 (null)\nV 0 0\nV 1 1\nEnd\n"},
        {"line types keep six bits", PolyRecord(0x7F, 0, 0, 0, 0x00, ""), "Line 63 (null)\nV 0 0\nEnd\n"},
    };
    for (const auto& c : cases) {
        const Result result = ReadOne(Data(0x40, c.record), 0x40);
        EXPECT_EQ(result.log, c.log) << c.name;
        EXPECT_EQ(result.console, "") << c.name;
    }
}

TEST(ImgObjects, CoarseLevelsScaleDeltasAroundTheCentre)
{
    SubdivisionPlan subdivision = Data(0x50, SubdivisionData({PointRecord(0x01, 0, -1, 2),
                                                              PolyRecord(0x01, 0, 1, -1, 0x00,
                                                                         BitWriter().Put(0, 2).Put(1, 3).Put(1, 3).Bytes())}));
    subdivision.centreLng = 1000;
    subdivision.centreLat = -2000;
    // At 20 bits each delta is multiplied by 2^(24-20) = 16. The point at (-1, 2) lands at lng
    // 1000-16 = 984 and lat -2000+32 = -1968. The line starts at lng 1016 and lat -2016, and its
    // deltas 1,1 take it on to lng 1032 and lat -2000.
    EXPECT_EQ(ReadOne(subdivision, 0x50, 20).log,
              "Line 1 (null)\nV -2016 1016\nV -2000 1032\nEnd\n"
              "POI 256 -1968 984 \"\"\n");
}

TEST(ImgObjects, AreasOfType4AAreNeverDelivered)
{
    const std::string areas = PolyRecord(0x4A, 0, 0, 0, 0, "") + PolyRecord(0x4B, 0, 1, 1, 0, "");
    MapBuilder map;
    map.levels = {{LevelPlan{24}, {Data(0x80, areas)}}};
    // Type 0x4A gives nothing, not even a box, while 0x4B gives its box and Area 75.
    EXPECT_EQ(Read(map, 0x80, true).log,
              "Box -16 -16 16 16\n"
              "Box 1 1 1 1\nArea 75 (null)\nV 1 1\nEnd\n");
}

TEST(ImgObjects, ObjectMaskChoosesWhatIsDeliveredInFixedOrder)
{
    const std::string data = SubdivisionData({PointRecord(0x01, 0, 0, 0), PointRecord(0x02, 0, 0, 0),
                                              PolyRecord(0x03, 0, 0, 0, 0, ""), PolyRecord(0x04, 0, 0, 0, 0, "")});
    // Mask 0x20 alone delivers nothing. Mask 0x10 delivers both points, type 2 (512) before type 1
    // (256). Mask 0xF0 gives lines, then areas, then points, whatever order the records take in
    // the data.
    const struct {
        int mask;
        const char* log;
    } cases[] = {
        {0x20, ""},
        {0x10, "POI 512 0 0 \"\"\nPOI 256 0 0 \"\"\n"},
        {0x40, "Line 3 (null)\nV 0 0\nEnd\n"},
        {0xF0, "Line 3 (null)\nV 0 0\nEnd\nArea 4 (null)\nV 0 0\nEnd\nPOI 512 0 0 \"\"\nPOI 256 0 0 \"\"\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOne(Data(0xF0, data), c.mask).log, c.log) << c.mask;
}

TEST(ImgObjects, RefusedBoxesSkipWhatTheyHold)
{
    MapBuilder map;
    // Data no decoder could take: it must not be read at all.
    map.levels = {{LevelPlan{24}, {Data(0x00, "junk")}}};
    // The answer false refuses the subdivision's box, so "junk" is never decoded and no fault is
    // printed.
    EXPECT_EQ(Read(map, 0xF0, true, {false}).log, "Box -16 -16 16 16\n");

    map.levels = {{LevelPlan{24}, {Data(0x00, "")}}};
    const Result empty = Read(map, 0xF0, true);
    EXPECT_EQ(empty.log, "Box -16 -16 16 16\n");
    EXPECT_EQ(empty.console, "");

    map.levels = {{LevelPlan{24}, {Data(0x40, PolyRecord(0x01, 0, 1, 2, 0, "") + PolyRecord(0x02, 0, 3, 4, 0, ""))}}};
    EXPECT_EQ(Read(map, 0x40, false, {true, false, true}).log, "Line 2 (null)\nV 4 3\nEnd\n");
}

TEST(ImgObjects, DataThatDoesNotAddUpEndsTheReadingBeforeTheSubdivisionDelivers)
{
    const std::string line = PolyRecord(0x01, 0, 0, 0, 0, "");
    // Worked faults: a pointer of 1 lands inside the 2-byte pointer table itself. Kinds 0xF0 need
    // a pointer table longer than the 3 bytes "abc". The point record is cut to 7 bytes and the
    // line header to 9. On level 0 a delta of 0x7FFF is scaled by 2^24 to about 5.5e11 map units,
    // beyond 32 bits.
    const struct {
        const char* name;
        SubdivisionPlan bad;
        const char* fault;
        std::uint8_t bits;
    } cases[] = {
        {"no kind of object", Data(0x00, line), "a subdivision holds data but no kind of object", 24},
        {"pointer beyond the data", Data(0x50, test::ByteWriter().U16(200).Bytes(line).bytes),
         "the object sections of a subdivision do not add up", 24},
        {"pointer inside its own table", Data(0x50, test::ByteWriter().U16(1).Bytes(line).bytes),
         "the object sections of a subdivision do not add up", 24},
        {"data shorter than its pointer table", Data(0xF0, "abc"), "a record runs past the end of its data", 24},
        {"point record one byte past its section",
         Data(0x50, SubdivisionData({PointRecord(0x01, 0, 0, 0).substr(0, 7), line})),
         "a record runs past the end of its section", 24},
        {"line longer than its section", Data(0x40, line + PolyRecord(0x01, 0, 0, 0, 0, "xy").substr(0, 11)),
         "a record runs past the end of its section", 24},
        {"line header cut short", Data(0x40, line + line.substr(0, 9)), "a record runs past the end of its section",
         24},
        {"vertex beyond 32 bits of map units", Data(0x40, line + PolyRecord(0x01, 0, 0x7FFF, 0, 0, "")),
         "coordinates out of range", 0},
    };
    for (const auto& c : cases) {
        MapBuilder map;
        // On the coarsest level a step of 7 would leave the earth.
        const int step = c.bits == 0 ? 0 : 7;
        map.levels = {{LevelPlan{c.bits}, {Data(0x40, PolyRecord(0x09, 0, step, step, 0, "")), c.bad}}};
        // Lines only, as the tools ask: every section is decoded all the same.
        const Result result = Read(map, 0x40);
        EXPECT_EQ(result.console, std::string("Map file MAP could not be read whole: ") + c.fault + "\n") << c.name;
        EXPECT_EQ(result.log.find("Line 1 "), std::string::npos) << c.name;
        EXPECT_EQ(result.log.rfind("Line 9 (null)\n", 0), 0u) << c.name;
    }
}

// What lies beyond the area the map declares, more than a step of its
// level, is damage: read as a road, it would be a road where there is none.
TEST(ImgObjects, ObjectsOutsideTheMapsAreaEndTheReading)
{
    constexpr std::int32_t kPlus180 = 1 << 23;  // stored as -180
    constexpr std::int32_t kPole = 1 << 22;
    struct Delta {
        int lng, lat;
    };
    // At 22 bits a delta of 26 scales by 4 to 104, which lies within one step of the ±100 area and
    // is accepted; at 24 bits, 102 is two units out. With east stored as -kPlus180, a line ending
    // at centre kPlus180-2 plus 2 reaches +180 exactly and passes, while plus 4 goes over. kPole-2
    // plus 4 goes past the pole.
    const struct {
        const char* name;
        std::int32_t north, east, south, west;
        std::uint8_t bits;
        std::int32_t centreLng, centreLat;
        Delta point, line, area;
        bool whole;
    } cases[] = {
        {"inside", 100, 100, -100, -100, 24, 0, 0, {-100, 100}, {100, -100}, {0, 0}, true},
        {"a step of the level beyond", 100, 100, -100, -100, 22, 0, 0, {26, 26}, {-26, -26}, {0, 0}, true},
        {"a line north of it", 100, 100, -100, -100, 24, 0, 0, {0, 0}, {0, 102}, {0, 0}, false},
        {"a point west of it", 100, 100, -100, -100, 24, 0, 0, {-102, 0}, {0, 0}, {0, 0}, false},
        {"an area south of it", 100, 100, -100, -100, 24, 0, 0, {0, 0}, {0, 0}, {0, -102}, false},
        {"up to +180 degrees", 100, -kPlus180, -100, kPlus180 - 100, 24, kPlus180 - 2, 0, {0, 0}, {2, 0}, {-98, 0}, true},
        {"over +180 degrees", 100, -kPlus180, -100, kPlus180 - 100, 24, kPlus180 - 2, 0, {0, 0}, {4, 0}, {0, 0}, false},
        {"over the pole", kPole, 0, -kPole, 0, 24, 0, kPole - 2, {0, 0}, {0, 4}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        MapBuilder map;
        map.areaNorth = c.north;
        map.areaEast = c.east;
        map.areaSouth = c.south;
        map.areaWest = c.west;
        SubdivisionPlan subdivision = Data(0xD0, SubdivisionData({PointRecord(0x01, 0, c.point.lng, c.point.lat),
                                                                  PolyRecord(0x02, 0, c.line.lng, c.line.lat, 0, ""),
                                                                  PolyRecord(0x03, 0, c.area.lng, c.area.lat, 0, "")}));
        subdivision.centreLng = c.centreLng;
        subdivision.centreLat = c.centreLat;
        map.levels = {{LevelPlan{c.bits}, {subdivision}}};
        const Result result = Read(map, 0xF0);
        EXPECT_EQ(result.console,
                  c.whole ? "" : "Map file MAP could not be read whole: an object lies outside the map's area\n")
            << c.name;
        // When an object is refused, nothing from the subdivision reaches the log, not even the
        // objects that were inside.
        EXPECT_EQ(result.log.empty(), !c.whole) << c.name;
    }
}

// Over the antimeridian the area holds both ends of the range of
// longitudes and not what lies between them, so a line whose box has both
// corners in it can still pass through the world outside it; and a line
// that crosses the antimeridian goes on past 180 degrees, as mkgmap writes
// it, as far as the area runs over it.
TEST(ImgObjects, LinesOverTheAntimeridianAreCheckedVertexByVertex)
{
    constexpr std::int32_t kHalfCircle = 1 << 23;
    constexpr int kBits = 12;  // steps of 4096 map units
    // At 12 bits a step is 4096 units. Here the area runs from 2^23 - 2^16 in the west over the
    // antimeridian to -2^23 + 2^16 in the east, which a line reaching past +180 reads as 2^23 +
    // 2^16 = 8454144.
    const std::int32_t overWest = kHalfCircle - (1 << 16), overEast = -kHalfCircle + (1 << 16);
    // Every longitude delta of one sign, of 5 bits (base 3); latitude
    // deltas of 3 bits (base 0).
    const auto steps = [](bool west, std::initializer_list<unsigned> deltas) {
        BitWriter bits;
        bits.Put(1, 1).Put(west ? 1 : 0, 1).Put(0, 1);
        for (unsigned delta : deltas)
            bits.Put(delta, 5).Put(0, 3);
        return bits.Bytes();
    };
    const struct {
        const char* name;
        std::int32_t west, east;
        int firstLng;  // steps from 0
        unsigned info;
        std::string bitstream;
        const char* log;  // longitudes in map units; empty when refused
    } cases[] = {
        {"east of the antimeridian and on past +180", overWest, overEast, 2040, 0x03, steps(false, {8, 16}),
         "Line 1 (null)\nV 0 8355840\nV 0 8388608\nV 0 8454144\nEnd\n"},
        {"west of it and on past -180", overWest, overEast, -2040, 0x03, steps(true, {8, 16}),
         "Line 1 (null)\nV 0 -8355840\nV 0 -8388608\nV 0 -8454144\nEnd\n"},
        {"past +180 beyond the area", overWest, overEast, 2040, 0x03, steps(false, {31, 31}), ""},
        {"past -180 where the area does not run over it", -kHalfCircle + (1 << 15), -kHalfCircle + (1 << 17), -2040,
         0x03, steps(true, {16}), ""},
        // Every longitude delta negative, of 11 bits (base 9): to 0 degrees,
        // then on to 2040 steps west of 0, inside again.
        {"through 0 degrees", overWest, overEast, 2040, 0x09,
         BitWriter().Put(1, 1).Put(1, 1).Put(0, 1).Put(2040, 11).Put(0, 3).Put(2040, 11).Put(0, 3).Bytes(), ""},
    };
    for (const auto& c : cases) {
        MapBuilder map;
        map.areaNorth = 100;
        map.areaSouth = -100;
        map.areaWest = c.west;
        map.areaEast = c.east;
        map.levels = {{LevelPlan{kBits}, {Data(0x40, PolyRecord(0x01, 0, c.firstLng, 0, c.info, c.bitstream))}}};
        const Result result = Read(map, 0x40);
        // An empty expected log marks the cases that must be refused with the outside-the-area
        // message.
        const bool whole = *c.log != '\0';
        EXPECT_EQ(result.console,
                  whole ? "" : "Map file MAP could not be read whole: an object lies outside the map's area\n")
            << c.name;
        EXPECT_EQ(result.log, c.log) << c.name;
    }
}

TEST(ImgObjects, AnAreaOffTheEarthFailsTheOpen)
{
    MapBuilder map;
    // The north edge lies one unit past the pole at 2^22; later, north -200 lies below south -100.
    // Both fail the open rather than ending a partial read.
    map.areaNorth = (1 << 22) + 1;
    map.levels = {{LevelPlan{24}, {Data(0x40, PolyRecord(0x02, 0, 0, 0, 0, ""))}}};
    EXPECT_EQ(Read(map, 0xF0).console, "Cannot read map file MAP: the map's area is not on the earth\n");
    map.areaNorth = -200;
    map.areaSouth = -100;
    EXPECT_EQ(Read(map, 0xF0).console, "Cannot read map file MAP: the map's area is not on the earth\n");
}

TEST(ImgObjects, OverlappingSubdivisionsCannotTakeMoreDataThanTheFileHolds)
{
    // Every other subdivision starts its data at 0 again, so each of them
    // decodes the same 100 bytes; the ones between are refused.
    std::string points;
    for (int i = 0; i < 10; ++i)
        points += PointRecord(0x85, kLabelBit23, i, i, 1);
    std::vector<SubdivisionPlan> subdivisions;
    std::vector<bool> answers;
    for (int i = 0; i < 1000; ++i) {
        SubdivisionPlan s = Data(0x10, i == 0 ? points : "");
        // Odd subdivisions point at offset 100, past the 100 bytes of points, and are refused by
        // their answers. The 500 even ones each start at 0 and would decode the same ten points
        // again, 50,000 bytes in all, far more than the file holds.
        s.rgnOffset = i % 2 ? 100 : 0;
        subdivisions.push_back(s);
        answers.push_back(i % 2 == 0);
    }
    MapBuilder map;
    map.levels = {{LevelPlan{24}, subdivisions}};
    const Result result = Read(map, 0x10, false, answers);
    EXPECT_EQ(result.console,
              "Map file MAP could not be read whole: subdivisions claim more object data than the file holds\n");
    const size_t delivered = static_cast<size_t>(std::count(result.log.begin(), result.log.end(), '\n'));
    // Logging is off for boxes, so each line is one POI. More than 10 shows that several
    // subdivisions were read; under 5000 shows the reading stopped before all 500 had delivered.
    EXPECT_GT(delivered, 10u);
    EXPECT_LT(delivered, 10u * 500);
}

}  // namespace
}  // namespace trackmap::img
