#include "img_builder.h"

#include <cmath>
#include <stdexcept>

#include "console_capture.h"
#include "test_paths.h"
#include "trackmap/img/read_img_map.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

ByteWriter& ByteWriter::U8(unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    return *this;
}
ByteWriter& ByteWriter::U16(unsigned value) { return U8(value).U8(value >> 8); }
ByteWriter& ByteWriter::U24(std::uint32_t value) { return U16(value).U8(value >> 16); }
ByteWriter& ByteWriter::U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
ByteWriter& ByteWriter::Bytes(const std::string& more)
{
    bytes += more;
    return *this;
}

void ByteWriter::Patch(size_t offset, std::uint32_t value, int width)
{
    if (bytes.size() < offset + width)
        bytes.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

BitWriter& BitWriter::Put(std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bits_.push_back(((value >> i) & 1) != 0);
    return *this;
}

std::string BitWriter::Bytes() const
{
    std::string out((bits_.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits_.size(); ++i)
        if (bits_[i])
            out[i / 8] = static_cast<char>(out[i / 8] | (1 << (i % 8)));
    return out;
}

std::string PackSixBit(const std::vector<int>& codes)
{
    std::string out((codes.size() * 6 + 7) / 8, '\0');
    size_t bit = 0;
    for (int code : codes)
        for (int i = 5; i >= 0; --i, ++bit)
            if ((code >> i) & 1)
                out[bit / 8] = static_cast<char>(out[bit / 8] | (0x80 >> (bit % 8)));
    return out;
}

std::uint16_t ContainerBuilder::NextBlock() const
{
    const std::uint16_t first = static_cast<std::uint16_t>((kTableSpace + BlockSize() - 1) / BlockSize());
    if (nextBlock_ < first)
        nextBlock_ = first;
    return nextBlock_;
}

void ContainerBuilder::AddSubfile(const std::string& extension, const std::string& bytes, size_t blocksPerPart)
{
    const std::uint32_t size = BlockSize();
    std::vector<std::uint16_t> used;
    for (size_t at = 0; at < bytes.size(); at += size) {
        const std::uint16_t block = NextBlock();
        blocks_[block] = bytes.substr(at, size);
        used.push_back(block);
        nextBlock_ = static_cast<std::uint16_t>(block + 1);
    }
    int part = 0;
    size_t at = 0;
    do {
        ImgEntry entry;
        entry.extension = extension;
        entry.part = part++;
        for (size_t i = 0; i < blocksPerPart && at < used.size(); ++i)
            entry.blocks.push_back(used[at++]);
        entries.push_back(entry);
    } while (at < used.size());
}

void ContainerBuilder::SetBlock(std::uint16_t block, const std::string& bytes)
{
    blocks_[block] = bytes;
    if (block >= NextBlock())
        nextBlock_ = static_cast<std::uint16_t>(block + 1);
}

std::string ContainerBuilder::Build() const
{
    const std::uint32_t end = static_cast<std::uint32_t>(tableEnd >= 0 ? tableEnd : 0x600 + 0x200 * entries.size());
    if (0x600 + 0x200 * entries.size() > kTableSpace)
        throw std::logic_error("too many entries for the table space");
    ByteWriter file;
    file.bytes.assign(kTableSpace, '\0');
    file.Patch(0x61, exponent1, 1);
    file.Patch(0x62, exponent2, 1);
    file.Patch(0x40C, end, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ImgEntry& entry = entries[i];
        const size_t at = 0x600 + 0x200 * i;
        file.Patch(at, entry.flag, 1);
        for (size_t c = 0; c < 3 && c < entry.extension.size(); ++c)
            file.Patch(at + 9 + c, static_cast<unsigned char>(entry.extension[c]), 1);
        file.Patch(at + 0x11, static_cast<std::uint32_t>(entry.part), 1);
        for (size_t slot = 0; slot < 240; ++slot)
            file.Patch(at + 0x20 + 2 * slot, slot < entry.blocks.size() ? entry.blocks[slot] : 0xFFFF, 2);
    }
    const std::uint32_t size = BlockSize();
    for (const auto& [block, bytes] : blocks_) {
        const size_t at = size_t{block} * size;
        if (file.bytes.size() < at + size)
            file.bytes.resize(at + size, '\0');
        file.bytes.replace(at, bytes.size(), bytes);
    }
    if (xorByte != 0)
        for (char& c : file.bytes)
            c = static_cast<char>(c ^ xorByte);
    return file.bytes;
}

std::string PointRecord(unsigned first, std::uint32_t labelField, int dLng, int dLat, int subtype)
{
    ByteWriter record;
    record.U8(first).U24(labelField).U16(static_cast<unsigned>(dLng)).U16(static_cast<unsigned>(dLat));
    if (subtype >= 0)
        record.U8(static_cast<unsigned>(subtype));
    if ((first & 0x80) && (labelField & 0x800000))
        record.U8(0);
    return record.bytes;
}

std::string PolyRecord(unsigned first, std::uint32_t labelField, int dLng, int dLat, unsigned info,
                       const std::string& stream)
{
    ByteWriter record;
    record.U8(first).U24(labelField).U16(static_cast<unsigned>(dLng)).U16(static_cast<unsigned>(dLat));
    if (first & 0x80)
        record.U16(static_cast<unsigned>(stream.size()));
    else
        record.U8(static_cast<unsigned>(stream.size()));
    return record.U8(info).Bytes(stream).bytes;
}

std::string SubdivisionData(const std::vector<std::string>& sections)
{
    ByteWriter data;
    size_t offset = 2 * (sections.size() - 1);
    for (size_t i = 1; i < sections.size(); ++i) {
        offset += sections[i - 1].size();
        data.U16(static_cast<unsigned>(offset));
    }
    for (const std::string& section : sections)
        data.Bytes(section);
    return data.bytes;
}

std::uint32_t MapBuilder::AddLabel(const std::string& bytes)
{
    while (labelData_.size() % (size_t{1} << labelOffsetShift) != 0)
        labelData_ += '\0';
    const std::uint32_t offset = static_cast<std::uint32_t>(labelData_.size() >> labelOffsetShift);
    labelData_ += bytes;
    return offset;
}

std::string MapBuilder::Tre() const
{
    constexpr std::uint32_t kHeader = 120;
    ByteWriter levelSection;
    ByteWriter subdivisionSection;
    std::uint32_t rgnOffset = 0;
    for (size_t l = 0; l < levels.size(); ++l) {
        const auto& [level, subdivisions] = levels[l];
        const bool last = l + 1 == levels.size();
        levelSection.U8(static_cast<unsigned>(levels.size() - 1 - l)).U8(level.bits);
        levelSection.U16(static_cast<unsigned>(level.count >= 0 ? level.count : static_cast<int>(subdivisions.size())));
        for (const SubdivisionPlan& s : subdivisions) {
            subdivisionSection.U24(s.rgnOffset >= 0 ? static_cast<std::uint32_t>(s.rgnOffset) : rgnOffset).U8(s.kinds);
            subdivisionSection.U24(static_cast<std::uint32_t>(s.centreLng)).U24(static_cast<std::uint32_t>(s.centreLat));
            subdivisionSection.U16(s.halfWidth).U16(s.halfHeight);
            if (!last)
                subdivisionSection.U16(s.firstChild);
            rgnOffset += static_cast<std::uint32_t>(s.data.size());
        }
    }
    if (subdivisionSectionExtra >= 0)
        subdivisionSection.bytes.append(static_cast<size_t>(subdivisionSectionExtra), '\0');
    else
        subdivisionSection.bytes.resize(subdivisionSection.bytes.size() - static_cast<size_t>(-subdivisionSectionExtra));
    ByteWriter tre;
    tre.bytes.assign(kHeader, '\0');
    for (const auto& [at, edge] : {std::pair{0x15, areaNorth}, {0x18, areaEast}, {0x1B, areaSouth}, {0x1E, areaWest}})
        tre.Patch(static_cast<size_t>(at), static_cast<std::uint32_t>(edge) & 0xFFFFFF, 3);
    tre.Patch(0x21, kHeader, 4);
    tre.Patch(0x25, static_cast<std::uint32_t>(levelSection.bytes.size()), 4);
    tre.Patch(0x29, static_cast<std::uint32_t>(kHeader + levelSection.bytes.size()), 4);
    tre.Patch(0x2D, static_cast<std::uint32_t>(subdivisionSection.bytes.size()), 4);
    return tre.Bytes(levelSection.bytes).Bytes(subdivisionSection.bytes).bytes;
}

std::string MapBuilder::Rgn() const
{
    constexpr std::uint32_t kHeader = 29;
    std::string data;
    for (const auto& level : levels)
        for (const SubdivisionPlan& s : level.second)
            data += s.data;
    ByteWriter rgn;
    rgn.bytes.assign(kHeader, '\0');
    rgn.Patch(0x15, kHeader, 4);
    rgn.Patch(0x19, static_cast<std::uint32_t>(data.size()), 4);
    return rgn.Bytes(data).bytes;
}

std::string MapBuilder::Lbl() const
{
    constexpr std::uint32_t kHeader = 208;
    ByteWriter lbl;
    lbl.bytes.assign(kHeader, '\0');
    lbl.Patch(0x15, kHeader, 4);
    lbl.Patch(0x19, static_cast<std::uint32_t>(labelData_.size()), 4);
    lbl.Patch(0x1D, labelOffsetShift, 1);
    lbl.Patch(0x1E, labelEncoding, 1);
    lbl.Patch(0xAA, codePage, 2);
    lbl.Bytes(labelData_);
    if (roomAfterLabels)
        lbl.Bytes(std::string(48, '\0'));
    return lbl.bytes;
}

ContainerBuilder MapBuilder::Container() const
{
    ContainerBuilder container;
    container.AddSubfile("TRE", Tre());
    container.AddSubfile("RGN", Rgn());
    container.AddSubfile("LBL", Lbl());
    return container;
}

namespace {

long long Units(double degrees) { return std::llround(degrees * 16777216.0 / 360.0); }

std::string Position(const Point& p) { return std::to_string(Units(p.lat)) + " " + std::to_string(Units(p.lng)); }

std::string LabelText(const wchar_t* label) { return label ? "\"" + WideToUtf8(label) + "\"" : "(null)"; }

}  // namespace

bool UnitsRecorder::AcceptBox(const Rect& box)
{
    if (logBoxes)
        log += "Box " + Position(box.southWest) + " " + Position(box.northEast) + "\n";
    const bool answer = asked_ < answers.size() ? answers[asked_] : true;
    ++asked_;
    return answer;
}

void UnitsRecorder::AddPoint(const Point& point) { log += "V " + Position(point) + "\n"; }

void UnitsRecorder::AddPOI(int type, const Point& point, const wchar_t* label)
{
    log += "POI " + std::to_string(type) + " " + Position(point) + " " + LabelText(label) + "\n";
}

void UnitsRecorder::BeginPolygon(int type, const wchar_t* label)
{
    log += "Area " + std::to_string(type) + " " + LabelText(label) + "\n";
}

void UnitsRecorder::BeginPolyline(int type, const wchar_t* label)
{
    log += "Line " + std::to_string(type) + " " + LabelText(label) + "\n";
}

bool UnitsRecorder::EndFeature()
{
    log += "End\n";
    return true;
}

std::string ReadMapBytes(const std::string& container, IMapAcceptor& map, int objectMask)
{
    static const std::wstring name = MakeTempDir("img") + L"/map.img";
    WriteFileBytes(name, container);
    ConsoleCapture console;
    ReadImgMap(name, map, objectMask);
    std::string text = console.all;
    const std::string path = WideToUtf8(name);
    for (size_t at; (at = text.find(path)) != std::string::npos;)
        text.replace(at, path.size(), "MAP");
    return text;
}

}  // namespace trackmap::test
