#include "tre.h"

#include "map_units.h"
#include "rgn.h"
#include "subfile.h"

namespace trackmap::img {

namespace {

constexpr std::uint32_t kHeaderBytes = 120;
// In the byte after the version in the header that every subfile begins with.
constexpr std::uint8_t kLockedFlag = 0x80;
constexpr std::uint32_t kLevelRecordBytes = 4;
constexpr std::uint32_t kRecordBytes = 16;
constexpr std::uint32_t kLastLevelRecordBytes = 14;  // no child index
// The subdivision section ends with this many bytes after its last record.
constexpr std::uint32_t kSectionTailBytes = 4;
// A tree visits each subdivision once; a few shared groups a few times.
constexpr std::uint32_t kMaxVisitsPerSubdivision = 16;

}  // namespace

void TreState::Load(const Subfile& file)
{
    std::uint8_t header[kHeaderBytes];
    file.Read(header, 0, kHeaderBytes);
    ImgCursor cursor(header, kHeaderBytes);
    // A locked map's levels and subdivisions are encrypted: read as they
    // stand they are garbage.
    cursor.Seek(0x0D);
    if (cursor.U8() & kLockedFlag)
        throw ImgError("the map is locked");
    cursor.Seek(0x15);
    area.north = cursor.S24();
    area.east = cursor.S24();
    area.south = cursor.S24();
    area.west = cursor.S24();
    if (area.north > kQuarterCircle || area.south < -kQuarterCircle || area.south > area.north)
        throw ImgError("the map's area is not on the earth");
    cursor.Seek(0x21);
    levelsOffset = cursor.U32();
    levelsSize = cursor.U32();
    subdivisionsOffset = cursor.U32();
    subdivisionsSize = cursor.U32();
    treFile = &file;
    levelsRead = false;
    subdivisionsRead = false;
}

void TreState::ReadLevels()
{
    if (levelsRead || !treFile)
        return;
    if (levelsSize % kLevelRecordBytes != 0)
        throw ImgError("the level section does not hold whole records");
    const std::vector<std::uint8_t> section = treFile->ReadBuffer(levelsOffset, levelsSize);
    ImgCursor cursor(section.data(), section.size());
    levels.clear();
    while (!cursor.AtEnd()) {
        cursor.Skip(1);
        MapLevel level;
        level.bits = cursor.U8();
        level.subdivisionCount = cursor.U16();
        // Positions have 24 bits: a finer level would scale by a negative shift.
        if (level.bits > kMaxLevelBits)
            throw ImgError("a map level has more than 24 bits");
        levels.push_back(level);
    }
    if (!levels.empty())
        levels.back().isLast = true;
    levelsRead = true;
}

void TreState::ReadSubdivisions()
{
    if (subdivisionsRead || !treFile)
        return;
    ReadLevels();
    const std::vector<std::uint8_t> section = treFile->ReadBuffer(subdivisionsOffset, subdivisionsSize);
    subdivisions.clear();
    subdivisionIndex.clear();

    // A level without subdivisions holds no records.
    size_t current = 0;
    auto skipEmptyLevels = [&] {
        while (current < levels.size() && levels[current].subdivisionCount == 0)
            ++current;
    };
    skipEmptyLevels();
    std::uint32_t position = 0;
    int count = 0;
    Subdivision* previous = nullptr;
    if (subdivisionsSize != 0) {
        while (current < levels.size()) {
            const MapLevel& level = levels[current];
            const std::uint32_t recordBytes = level.isLast ? kLastLevelRecordBytes : kRecordBytes;
            if (recordBytes > subdivisionsSize - position)
                throw ImgError("the subdivision section does not match its levels");
            Subdivision& subdivision = subdivisions.emplace_back();
            subdivisionIndex.push_back(&subdivision);
            subdivision.level = &level;
            subdivision.levelIndex = static_cast<int>(current);
            subdivision.tre = this;
            subdivision.bits = level.bits;
            subdivision.ParseRecord(ImgCursor(section.data() + position, recordBytes), level.isLast);
            position += recordBytes;
            if (++count == level.subdivisionCount) {
                count = 0;
                ++current;
                skipEmptyLevels();
                subdivision.lastInGroup = true;
            }
            // Each subdivision's data runs up to the next one's, in section
            // order whatever the level.
            if (previous)
                previous->rgnLength = subdivision.rgnOffset - previous->rgnOffset;
            previous = &subdivision;
            if (position >= subdivisionsSize)
                break;
        }
    }
    if (previous)
        previous->rgnLength = rgn->dataSize - previous->rgnOffset;
    if (current < levels.size() || std::uint64_t{position} + kSectionTailBytes != subdivisionsSize)
        throw ImgError("the subdivision section does not match its levels");
    subdivisionsRead = true;
}

void TreState::Walk(int firstIndex, int objectMask, IMapAcceptor& acceptor, int levelBits)
{
    ReadSubdivisions();
    const int count = static_cast<int>(subdivisionIndex.size());
    // A group shared by several parents is walked from each of them. Every
    // child index leads to a finer level, so the walk ends; but groups
    // shared on level after level multiply it beyond any use, and it gets
    // this many visits per subdivision.
    std::uint64_t visitsLeft = std::uint64_t{kMaxVisitsPerSubdivision} * subdivisionIndex.size();
    // An explicit stack of the groups under way, each holding the index of
    // its next subdivision, so that no file can make the walk recurse deep.
    std::vector<int> groups;
    if (firstIndex >= 0 && firstIndex < count)
        groups.push_back(firstIndex);
    std::vector<bool> reached(subdivisionIndex.size());
    while (!groups.empty()) {
        if (visitsLeft-- == 0)
            throw ImgError("the subdivisions' child groups are shared too often to walk");
        const int index = groups.back();
        reached[static_cast<size_t>(index)] = true;
        Subdivision& subdivision = *subdivisionIndex[static_cast<size_t>(index)];
        if (subdivision.lastInGroup || index + 1 >= count)
            groups.pop_back();
        else
            groups.back() = index + 1;
        const int child = subdivision.Visit(acceptor, levelBits, objectMask);
        if (child < 0)
            continue;
        // Dropping the branch would pass part of the map off as all of it.
        if (child >= count)
            throw ImgError("a subdivision's child index lies outside the subdivision table");
        // A child on the same level or a coarser one could lead the walk
        // round in a circle.
        if (subdivisionIndex[static_cast<size_t>(child)]->levelIndex <= subdivision.levelIndex)
            throw ImgError("a subdivision's child index leads back up");
        groups.push_back(child);
    }
    // A walk from the first subdivision is a walk of the whole map. A child
    // index or a section offset that is damaged but still inside the table
    // leaves subdivisions of the level read out of the tree; their roads
    // would be missing without a word, or the whole map read as empty.
    if (firstIndex == 0)
        for (int index = 0; index < count; ++index)
            if (!reached[static_cast<size_t>(index)] && subdivisionIndex[static_cast<size_t>(index)]->bits == levelBits)
                throw ImgError("a subdivision of the level read lies outside the subdivision tree");
}

}  // namespace trackmap::img
