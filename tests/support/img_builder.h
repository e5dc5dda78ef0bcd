#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "trackmap/acceptors.h"

namespace trackmap::test {

// Little-endian bytes, appended.
class ByteWriter {
public:
    ByteWriter& U8(unsigned value);
    ByteWriter& U16(unsigned value);
    ByteWriter& U24(std::uint32_t value);
    ByteWriter& U32(std::uint32_t value);
    ByteWriter& Bytes(const std::string& bytes);
    // Writes `value` (little-endian, `width` bytes) over the bytes at `offset`.
    void Patch(size_t offset, std::uint32_t value, int width);

    std::string bytes;
};

// Bits appended least significant first, as the coordinate streams hold them.
class BitWriter {
public:
    BitWriter& Put(std::uint32_t value, int width);
    std::string Bytes() const;  // padded with zero bits to a whole byte

private:
    std::vector<bool> bits_;
};

// Six-bit codes packed from the top bit of each byte down, padded with zero
// bits (six-bit text ends with a code of 48 or more).
std::string PackSixBit(const std::vector<int>& codes);

// One entry of a container's file table.
struct ImgEntry {
    std::uint8_t flag = 1;
    std::string extension;
    int part = 0;
    std::vector<std::uint16_t> blocks;  // 0xFFFF marks an empty slot
};

// A container file: header, file table and data blocks, XORed at the end.
class ContainerBuilder {
public:
    static constexpr std::uint32_t kTableSpace = 0x4000;  // header and table

    // Stores `bytes` in fresh blocks and adds the entries of its parts,
    // `blocksPerPart` blocks to each.
    void AddSubfile(const std::string& extension, const std::string& bytes, size_t blocksPerPart = 240);
    // The bytes of block `block`, written as they stand.
    void SetBlock(std::uint16_t block, const std::string& bytes);
    // The next block that AddSubfile would use.
    std::uint16_t NextBlock() const;
    std::string Build() const;

    std::uint8_t xorByte = 0;
    std::uint8_t exponent1 = 9;
    std::uint8_t exponent2 = 0;
    std::vector<ImgEntry> entries;
    long long tableEnd = -1;  // -1: just past the last entry

private:
    std::uint32_t BlockSize() const { return std::uint32_t{1} << (exponent1 + exponent2); }
    std::map<std::uint16_t, std::string> blocks_;
    mutable std::uint16_t nextBlock_ = 0;
};

// Object records as they stand in a subdivision's data.
std::string PointRecord(unsigned first, std::uint32_t labelField, int dLng, int dLat, int subtype = -1);
// A line or area record; a first byte with bit 7 set gets a two-byte length.
std::string PolyRecord(unsigned first, std::uint32_t labelField, int dLng, int dLat, unsigned info,
                       const std::string& stream);
// A subdivision's data from its sections, in the order of their kinds
// (0x10, 0x20, 0x40, 0x80), with the pointer table in front.
std::string SubdivisionData(const std::vector<std::string>& sections);

struct SubdivisionPlan {
    std::uint8_t kinds = 0x40;
    std::int32_t centreLng = 0;
    std::int32_t centreLat = 0;
    std::uint16_t halfWidth = 0x10;  // bit 15 included
    std::uint16_t halfHeight = 0x10;
    std::uint16_t firstChild = 0;
    std::string data;  // its RGN object data
    long long rgnOffset = -1;  // -1: where its data lies
};

struct LevelPlan {
    std::uint8_t bits = 24;
    int count = -1;  // -1: the subdivisions of the level as given
};

// A whole map tile: TRE, RGN and LBL subfiles in a container.
class MapBuilder {
public:
    // Subdivisions in section order, grouped by level.
    std::vector<std::pair<LevelPlan, std::vector<SubdivisionPlan>>> levels;

    // The offset of a label stored as `bytes` (zero-terminated as given).
    std::uint32_t AddLabel(const std::string& bytes);

    std::uint8_t labelEncoding = 6;
    std::uint16_t codePage = 0;
    std::uint8_t labelOffsetShift = 0;
    // Room after the last label for a whole label window; without it the
    // label data ends the subfile where its last block ends.
    bool roomAfterLabels = true;
    int subdivisionSectionExtra = 4;  // bytes after the last record
    // The area the TRE header declares, in map units: by default every
    // latitude, and every longitude (equal east and west edges).
    std::int32_t areaNorth = 1 << 22;
    std::int32_t areaEast = 0;
    std::int32_t areaSouth = -(1 << 22);
    std::int32_t areaWest = 0;

    std::string Tre() const;
    std::string Rgn() const;
    std::string Lbl() const;
    ContainerBuilder Container() const;

private:
    std::string labelData_ = std::string(1, '\0');
};

// Logs map calls in whole map units, latitude first: exact, and read
// straight against the records a test builds.
class UnitsRecorder : public IMapAcceptor {
public:
    bool AcceptBox(const Rect& box) override;
    void AddPoint(const Point& point) override;
    void AddPOI(int type, const Point& point, const wchar_t* label) override;
    void BeginPolygon(int type, const wchar_t* label) override;
    void BeginPolyline(int type, const wchar_t* label) override;
    bool EndFeature() override;

    std::string log;
    bool logBoxes = true;
    // Answers AcceptBox calls in turn; once used up, every answer is true.
    std::vector<bool> answers;

private:
    size_t asked_ = 0;
};

// Reads `container` as an .img map file into `map`; returns what the reader
// wrote on the console, the file's name written as MAP.
std::string ReadMapBytes(const std::string& container, IMapAcceptor& map, int objectMask = 0x40);

}  // namespace trackmap::test
