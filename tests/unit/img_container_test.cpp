/*
 * Checks the container layer under the map reader: how ImgReader opens a file, undoes the XOR
 * byte, works out the block size, turns file-table entries into subfiles of ordered parts, and
 * reads across the blocks of a subfile. Each map is built in memory by ContainerBuilder from
 * OneLineMap, then changed in one place. Most tests do two things. They decode the bytes through
 * ReadLog and compare the result with kOneLineLog, which shows the change left the map readable.
 * They also open a written copy with ImgReader to inspect the state it built or the exact
 * OpenError text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/console_capture.h"
#include "support/img_builder.h"
#include "support/test_paths.h"
#include "trackmap/img/img_error.h"
#include "trackmap/img/img_reader.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap::img {
namespace {

using test::BitWriter;
using test::ContainerBuilder;
using test::ImgEntry;
using test::MapBuilder;

// One subdivision at the centre 2^20, 2^20 holding one line of two vertices.
MapBuilder OneLineMap()
{
    MapBuilder map;
    test::SubdivisionPlan subdivision;
    subdivision.centreLng = 1 << 20;
    subdivision.centreLat = 1 << 20;
    // Both axes keep one sign, latitude negative; deltas of two bits.
    const std::string stream = BitWriter().Put(1, 1).Put(0, 1).Put(1, 1).Put(1, 1).Put(3, 2).Put(2, 2).Bytes();
    // Trace of the stream: the header puts the first vertex at lng 2^20+10 = 1048586 and lat
    // 2^20-20 = 1048556. The bits 1,0 give longitude one positive sign and 1,1 give latitude one
    // negative sign. The two-bit deltas 3 and 2 then move the second vertex to lng 1048589 and lat
    // 1048554.
    subdivision.data = test::PolyRecord(0x06, 0, 10, -20, 0x00, stream);
    map.levels = {{test::LevelPlan{24}, {subdivision}}};
    return map;
}

// The reference output: the subdivision's box 16 units either side of 2^20, then the line's box as
// lat min, lng min, lat max, lng max, then each vertex as lat then lng, matching the trace in
// OneLineMap.
const char* const kOneLineLog =
    "Box 1048560 1048560 1048592 1048592\n"
    "Box 1048554 1048586 1048556 1048589\n"
    "Line 6 (null)\n"
    "V 1048556 1048586\n"
    "V 1048554 1048589\n"
    "End\n";

std::wstring WriteContainer(const std::string& bytes)
{
    const std::wstring name = test::MakeTempDir("img-container") + L"/map.img";
    test::WriteFileBytes(name, bytes);
    return name;
}

// Decodes the container bytes through the whole reader and returns what the recorder logged; the
// EXPECT makes any console output a failure at the caller.
std::string ReadLog(const std::string& bytes)
{
    test::UnitsRecorder recorder;
    EXPECT_EQ(test::ReadMapBytes(bytes, recorder), "");
    return recorder.log;
}

TEST(ImgContainer, XorByteAppliesToEveryByteAfterTheFirst)
{
    for (int xorByte : {0x00, 0x5A, 0xFF}) {
        SCOPED_TRACE(xorByte);
        ContainerBuilder container = OneLineMap().Container();
        container.xorByte = static_cast<std::uint8_t>(xorByte);
        const std::string bytes = container.Build();
        EXPECT_EQ(ReadLog(bytes), kOneLineLog);

        ImgReader reader;
        ASSERT_TRUE(reader.Open(WriteContainer(bytes)));
        EXPECT_EQ(reader.XorByte(), xorByte);
        // 0xEE marks the buffer, so a ReadBytes that writes nothing fails the check; for each XOR
        // value the first byte reads back as 0.
        std::uint8_t first = 0xEE;
        reader.ReadBytes(0, 1, &first);
        EXPECT_EQ(first, 0);
    }
}

TEST(ImgContainer, BlockSizeIsTwoToTheSumOfTheExponents)
{
    const struct {
        std::uint8_t e1, e2;
        std::uint32_t size;
    } cases[] = {{9, 0, 512}, {9, 4, 8192}, {10, 1, 2048}, {5, 4, 512}};
    for (const auto& c : cases) {
        ContainerBuilder container = OneLineMap().Container();
        container.exponent1 = c.e1;
        container.exponent2 = c.e2;
        ImgReader reader;
        ASSERT_TRUE(reader.Open(WriteContainer(container.Build())));
        EXPECT_EQ(reader.BlockSize(), c.size);
        EXPECT_EQ(ReadLog(container.Build()), kOneLineLog) << c.size;
    }
}

TEST(ImgContainer, BlockSizeBeyondThirtyTwoBitsFailsTheOpen)
{
    std::string bytes = OneLineMap().Container().Build();
    // Both bytes are set to 16, so e1 + e2 = 32 and the block size would be 2^32, one past what
    // the 32-bit BlockSize can hold; Open must refuse the file and not wrap the size.
    bytes[0x61] = 16;
    bytes[0x62] = 16;
    ImgReader reader;
    EXPECT_FALSE(reader.Open(WriteContainer(bytes)));
    EXPECT_EQ(reader.OpenError(), "the block size is too large");
}

TEST(ImgContainer, EntriesFlaggedZeroOrAllOnesAreKeptButAddNoPart)
{
    for (std::uint8_t unused : {0x00, 0xFF}) {
        ContainerBuilder container = OneLineMap().Container();
        // Another tile's TRE, were it used.
        container.entries.push_back(ImgEntry{unused, "TRE", 0, {1}});
        container.entries.push_back(ImgEntry{0x80, "XYZ", 0, {}});
        ImgReader reader;
        ASSERT_TRUE(reader.Open(WriteContainer(container.Build()))) << reader.OpenError();
        // The builder's three entries (TRE, RGN, LBL) come first. Index 3 is the added entry whose
        // flag is 0x00 or 0xFF, and it is kept but marked unused, so TRE still has one part. Index
        // 4 has flag 0x80 and counts as used, and it yields an XYZ subfile even though it has no
        // blocks.
        ASSERT_EQ(reader.Entries().size(), 5u);
        EXPECT_FALSE(reader.Entries()[3].used);
        EXPECT_TRUE(reader.Entries()[4].used);
        EXPECT_EQ(reader.Subfiles().at("TRE").Parts().size(), 1u);
        EXPECT_EQ(reader.Subfiles().count("XYZ"), 1u);
    }
}

TEST(ImgContainer, EmptySlotsAreSkippedWhereverTheyStand)
{
    const MapBuilder map = OneLineMap();
    // The TRE subfile spread over blocks 40, 41 and 45 with an empty slot
    // between; the file table lists 40, 41, empty, 45 and empty slots after.
    std::string tre = map.Tre();
    // 1100 bytes fill two whole blocks and 76 bytes of a third. The 0xFFFF slot between 41 and 45
    // must be dropped, not read as a block number, for the TRE bytes to join up again.
    tre.resize(1100, '\0');
    ContainerBuilder container;
    container.AddSubfile("RGN", map.Rgn());
    container.AddSubfile("LBL", map.Lbl());
    container.SetBlock(40, tre.substr(0, 512));
    container.SetBlock(41, tre.substr(512, 512));
    container.SetBlock(45, tre.substr(1024));
    container.entries.push_back(ImgEntry{1, "TRE", 0, {40, 41, 0xFFFF, 45}});
    EXPECT_EQ(ReadLog(container.Build()), kOneLineLog);

    ImgReader reader;
    ASSERT_TRUE(reader.Open(WriteContainer(container.Build())));
    EXPECT_EQ(reader.Subfiles().at("TRE").Parts()[0].entry->blocks, (std::vector<std::uint32_t>{40, 41, 45}));
}

TEST(ImgContainer, PartsFollowOneAnotherByTheirBlockCount)
{
    // An LBL of 241 blocks: 240 in part 0, one in part 1, whatever the
    // size field says; a label lies across the boundary.
    MapBuilder map = OneLineMap();
    // The header takes 208 bytes and offset 0 one zero byte, so this filler ends 10 bytes before
    // 240 * 512 = 122880. The 15 packed six-bit codes that follow cross into part 1, and the label
    // still decodes whole.
    map.AddLabel(std::string(122880 - 208 - 1 - 10, 'x'));
    const std::uint32_t label = map.AddLabel(test::PackSixBit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 63}));
    test::SubdivisionPlan& subdivision = map.levels[0].second[0];
    subdivision.data = test::PolyRecord(0x06, label, 10, -20, 0x00, BitWriter().Put(0, 4).Bytes());
    ContainerBuilder container = map.Container();
    ImgReader reader;
    ASSERT_TRUE(reader.Open(WriteContainer(container.Build())));
    const auto& parts = reader.Subfiles().at("LBL").Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].start, 122880u);
    EXPECT_EQ(parts[1].length, 512u);
    EXPECT_NE(ReadLog(container.Build()).find("Line 6 \"Abcdefghijklmn\""), std::string::npos);
}

TEST(ImgContainer, SubfileReadTakesOnePieceFromEachBlockItTouches)
{
    ContainerBuilder container = OneLineMap().Container();
    std::string block5, block9;
    for (int i = 0; i < 512; ++i) {
        block5 += static_cast<char>(i);
        block9 += static_cast<char>(255 - i);
    }
    container.SetBlock(50, block5);
    // Block 51 sits between the subfile's two blocks, so a read that ran on into the next block in
    // the file would return 'z' bytes.
    container.SetBlock(51, std::string(512, 'z'));
    container.SetBlock(59, block9);
    container.entries.push_back(ImgEntry{1, "XYZ", 0, {50, 59}});
    ImgReader reader;
    ASSERT_TRUE(reader.Open(WriteContainer(container.Build())));
    const Subfile& subfile = reader.Subfiles().at("XYZ");

    std::uint8_t buffer[10];
    // Offset 508 with length 10 takes the last 4 bytes of block 50 and the first 6 of block 59.
    subfile.Read(buffer, 512 - 4, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), block5.substr(508) + block9.substr(0, 6));

    // From inside the last part to beyond it: what the part covers is read.
    std::uint8_t tail[8] = {};
    // The subfile is two blocks, 1024 bytes long, so a read at 1020 has only 4 bytes behind it.
    // Those 4 are copied before the ImgError is thrown.
    EXPECT_THROW(subfile.Read(tail, 1024 - 4, 8), ImgError);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tail), 4), block9.substr(508));
    // A zero-length read far past the end must not throw; any exception here fails the test.
    subfile.Read(tail, 5000, 0);
}

TEST(ImgContainer, FileTableFaultsFailTheOpenAndSaySo)
{
    const std::string good = OneLineMap().Container().Build();
    const struct {
        const char* name;
        std::function<void(ContainerBuilder&)> change;
        const char* error;
    } cases[] = {
        {"parts out of order",
         [](ContainerBuilder& c) { c.entries.push_back(ImgEntry{1, "NET", 1, {1}}); },
         "the parts of the NET subfile are out of order"},
        // A damaged entry's extension is shown so that it can be read.
        {"parts out of order under an extension of other bytes",
         [](ContainerBuilder& c) { c.entries.push_back(ImgEntry{1, "F\\\xEF", 1, {1}}); },
         "the parts of the F\\x5C\\xEF subfile are out of order"},
        {"a second tile",
         [](ContainerBuilder& c) { c.entries.push_back(ImgEntry{1, "RGN", 0, {1}}); },
         "the file holds more than one map tile"},
        {"lower-case extension",
         [](ContainerBuilder& c) { c.entries[0].extension = "tre"; },
         "the map has no TRE subfile"},
        {"table ends at 0x600", [](ContainerBuilder& c) { c.tableEnd = 0x600; }, "the map has no LBL subfile"},
        {"block beyond the file",
         [](ContainerBuilder& c) { c.entries[2].blocks = {60000}; },
         "a block of the LBL subfile lies past the end of the file"},
        // Their bytes would be read as map data.
        {"block in the header",
         [](ContainerBuilder& c) { c.entries[1].blocks[0] = 0; },
         "a block of the RGN subfile lies in the container's header or file table"},
        {"block in the file table",
         [](ContainerBuilder& c) { c.entries[0].blocks.back() = 3; },
         "a block of the TRE subfile lies in the container's header or file table"},
        {"block in a file table that ends within it",
         [](ContainerBuilder& c) {
             // 0x600 + 3 * 0x200 is the start of block 6, and one byte more puts the table's end
             // inside block 6, so block 6 counts as table.
             c.tableEnd = 0x600 + 3 * 0x200 + 1;
             c.entries[2].blocks[0] = 6;
         },
         "a block of the LBL subfile lies in the container's header or file table"},
        {"TRE too short for its header",
         [](ContainerBuilder& c) { c.entries[0].blocks.clear(); },
         "a read runs past the end of the TRE subfile"},
    };
    // After a failed Open the file is still open and OpenError holds the message. ReadImgMap must
    // deliver nothing and print exactly one line that names the file and gives the same message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContainerBuilder container = OneLineMap().Container();
        c.change(container);
        const std::wstring name = WriteContainer(container.Build());
        ImgReader reader;
        EXPECT_FALSE(reader.Open(name));
        EXPECT_TRUE(reader.IsFileOpen());
        EXPECT_EQ(reader.OpenError(), c.error);
        test::UnitsRecorder recorder;
        test::ConsoleCapture console;
        ReadImgMap(name, recorder);
        EXPECT_EQ(recorder.log, "");
        EXPECT_EQ(console.all, std::string("Cannot read map file ") + WideToUtf8(name) + ": " + c.error + "\n");
    }
}

TEST(ImgContainer, OtherSubfilesAreJoinedButNeverRead)
{
    ContainerBuilder container = OneLineMap().Container();
    container.AddSubfile("NET", std::string(1500, 'n'), 1);
    container.AddSubfile("NOD", std::string(10, 'o'));
    ImgReader reader;
    ASSERT_TRUE(reader.Open(WriteContainer(container.Build())));
    // NET is kept as a subfile of three parts, while the decoded map is still only the one line.
    EXPECT_EQ(reader.Subfiles().at("NET").Parts().size(), 3u);
    EXPECT_EQ(ReadLog(container.Build()), kOneLineLog);
}

TEST(ImgContainer, EntryStartingBeforeTheTableEndIsReadWhole)
{
    ContainerBuilder container = OneLineMap().Container();
    container.tableEnd = 0x600 + 2 * 0x200 + 1;  // the LBL entry starts below it
    EXPECT_EQ(ReadLog(container.Build()), kOneLineLog);
}

TEST(ImgContainer, ShortOrMissingFilesFailTheOpen)
{
    const std::wstring dir = test::MakeTempDir("img-missing");
    ImgReader missing;
    EXPECT_FALSE(missing.Open(dir + L"/none.img"));
    EXPECT_FALSE(missing.IsFileOpen());

    // 0x5FF bytes stop one byte short of offset 0x600.
    test::WriteFileBytes(dir + L"/short.img", OneLineMap().Container().Build().substr(0, 0x5FF));
    ImgReader shortFile;
    EXPECT_FALSE(shortFile.Open(dir + L"/short.img"));
    EXPECT_EQ(shortFile.OpenError(), "the file ends before the data it refers to");
}

}  // namespace
}  // namespace trackmap::img
