#include "subfile.h"

#include <algorithm>
#include <cstring>

#include "img_cursor.h"
#include "img_error.h"
#include "img_reader.h"

namespace trackmap::img {

namespace {
constexpr std::uint32_t kEntryBytes = 512;
constexpr size_t kBlockSlots = 240;
constexpr std::uint16_t kEmptySlot = 0xFFFF;
}  // namespace

void FatEntry::Parse(std::uint64_t offset, ImgReader& reader)
{
    owner = &reader;
    blockSize = reader.BlockSize();
    std::uint8_t bytes[kEntryBytes];
    reader.ReadBytes(offset, kEntryBytes, bytes);
    ImgCursor cursor(bytes, kEntryBytes);
    const std::uint8_t flag = cursor.U8();
    used = flag != 0x00 && flag != 0xFF;
    if (!used)
        return;
    cursor.Seek(0x09);
    const std::uint8_t* name = cursor.Take(3);
    extension.assign(name, name + 3);
    cursor.Seek(0x11);
    part = cursor.U8();
    cursor.Seek(0x20);
    // An empty slot does not end the list: later slots still count.
    for (size_t slot = 0; slot < kBlockSlots; ++slot) {
        const std::uint16_t block = cursor.U16();
        if (block != kEmptySlot)
            blocks.push_back(block);
    }
}

void FatEntry::ReadSpan(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const
{
    std::uint32_t done = 0;
    while (done < length) {
        const std::uint64_t position = offset + done;
        const std::uint64_t index = position / blockSize;
        const std::uint64_t withinBlock = position - index * blockSize;
        if (index >= blocks.size())
            throw ImgError("a read runs past the end of the " + Printable(extension) + " subfile");
        const std::uint32_t chunk =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(length - done, blockSize - withinBlock));
        owner->ReadBytes(std::uint64_t{blocks[index]} * blockSize + withinBlock, chunk, buffer + done);
        done += chunk;
    }
}

void Subfile::AddPart(const FatEntry& entry)
{
    if (entry.part != static_cast<int>(parts_.size())) {
        // A second tile's subfiles start again at part 0.
        if (entry.part == 0)
            throw ImgError("the file holds more than one map tile");
        throw ImgError("the parts of the " + Printable(extension_) + " subfile are out of order");
    }
    const std::uint64_t start = Length();
    parts_.push_back(SubfilePart{&entry, start, std::uint64_t{entry.blocks.size()} * entry.blockSize});
}

void Subfile::Read(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const
{
    std::uint32_t done = 0;
    // The parts lie in order of their start: the first that ends after the
    // offset is found by halving, however many parts there are.
    auto part = std::partition_point(parts_.begin(), parts_.end(),
                                     [&](const SubfilePart& p) { return p.start + p.length <= offset; });
    for (; part != parts_.end() && done < length; ++part) {
        const std::uint64_t position = offset + done;
        const std::uint32_t count =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(length - done, part->start + part->length - position));
        part->entry->ReadSpan(buffer + done, position - part->start, count);
        done += count;
    }
    if (done != length) {
        if (parts_.empty())
            throw ImgError("the map has no " + Printable(extension_) + " subfile");
        throw ImgError("a read runs past the end of the " + Printable(extension_) + " subfile");
    }
}

void Subfile::ReadCached(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const
{
    std::uint32_t done = 0;
    while (done < length) {
        const std::uint64_t position = offset + done;
        const std::vector<std::uint8_t>* chunk = Chunk(position / kChunkBytes);
        const auto within = static_cast<std::uint32_t>(position % kChunkBytes);
        if (!chunk || within >= chunk->size()) {
            // Near a damaged or missing end: the plain read, which fails
            // where and as it always does.
            Read(buffer + done, position, length - done);
            return;
        }
        const std::uint32_t count = std::min(length - done, static_cast<std::uint32_t>(chunk->size()) - within);
        std::memcpy(buffer + done, chunk->data() + within, count);
        done += count;
    }
}

std::uint32_t Subfile::ReadCachedUpToEnd(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const
{
    const std::uint64_t end = Length();
    const auto count = static_cast<std::uint32_t>(offset < end ? std::min<std::uint64_t>(length, end - offset) : 0);
    ReadCached(buffer, offset, count);
    return count;
}

const std::vector<std::uint8_t>* Subfile::Chunk(std::uint64_t number) const
{
    const auto found = chunks_.find(number);
    if (found != chunks_.end())
        return found->second.empty() ? nullptr : &found->second;
    const std::uint64_t start = number * kChunkBytes;
    // No more chunks than the file could fill: the parts of a damaged table
    // may name the same blocks over and over.
    if (start >= Length() || chunks_.size() > ContainerSize() / kChunkBytes)
        return nullptr;
    std::vector<std::uint8_t>& bytes = chunks_[number];
    // The last chunk ends with the subfile, so that the labels near its end
    // are read from memory too.
    bytes.resize(static_cast<size_t>(std::min<std::uint64_t>(kChunkBytes, Length() - start)));
    try {
        Read(bytes.data(), start, static_cast<std::uint32_t>(bytes.size()));
    } catch (const ImgError&) {
        // Kept empty: read around from now on.
        std::vector<std::uint8_t>().swap(bytes);
        return nullptr;
    }
    return &bytes;
}

std::vector<std::uint8_t> Subfile::ReadBuffer(std::uint64_t offset, std::uint32_t length) const
{
    if (length > ContainerSize())
        throw ImgError("a section of the " + Printable(extension_) + " subfile is larger than the file");
    std::vector<std::uint8_t> buffer(length);
    Read(buffer.data(), offset, length);
    return buffer;
}

std::uint64_t Subfile::ContainerSize() const { return owner_->ContainerSize(); }

}  // namespace trackmap::img
