#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace trackmap::img {

class ImgReader;

// One 512-byte entry of the container's file table: a numbered part of a
// named subfile and the blocks that hold it.
struct FatEntry {
    // Reads the entry at file offset `offset` through `reader`.
    void Parse(std::uint64_t offset, ImgReader& reader);
    // `length` bytes from `offset` within the part, one positioned read per
    // block touched.
    void ReadSpan(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const;

    bool used = false;
    std::string extension;
    int part = 0;
    std::vector<std::uint32_t> blocks;
    ImgReader* owner = nullptr;
    std::uint32_t blockSize = 0;
};

struct SubfilePart {
    const FatEntry* entry;
    std::uint64_t start;   // offset of its first byte within the subfile
    std::uint64_t length;  // its blocks times the block size
};

// A subfile joined from its parts, which follow one another without gaps.
class Subfile {
public:
    Subfile(ImgReader& owner, std::string extension) : owner_(&owner), extension_(std::move(extension)) {}

    void AddPart(const FatEntry& entry);

    // Fills `buffer` with `length` bytes from `offset`; the reader's error
    // when the parts do not cover them all.
    void Read(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const;

    // The same as Read, through chunks of the subfile kept from read to read:
    // for the many small reads of labels, one file read per chunk instead
    // of one or more each.
    void ReadCached(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const;

    // Reads as ReadCached what the subfile holds of the `length` bytes from
    // `offset`, cut at its end; returns how many bytes that is.
    std::uint32_t ReadCachedUpToEnd(std::uint8_t* buffer, std::uint64_t offset, std::uint32_t length) const;

    // The same bytes in a buffer of their own. A length the container could
    // not hold is refused before anything is allocated for it.
    std::vector<std::uint8_t> ReadBuffer(std::uint64_t offset, std::uint32_t length) const;

    const std::vector<SubfilePart>& Parts() const { return parts_; }
    std::uint64_t Length() const { return parts_.empty() ? 0 : parts_.back().start + parts_.back().length; }
    const std::string& Extension() const { return extension_; }
    // The size of the whole container file: no section can be larger.
    std::uint64_t ContainerSize() const;

private:
    static constexpr std::uint32_t kChunkBytes = 4096;
    // Chunk number k holds the bytes from k x kChunkBytes on, up to the
    // subfile's end; null for one that cannot be read whole.
    const std::vector<std::uint8_t>* Chunk(std::uint64_t number) const;

    ImgReader* owner_;
    std::string extension_;
    std::vector<SubfilePart> parts_;
    // Reading through the cache changes nothing a caller can see.
    mutable std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> chunks_;
};

}  // namespace trackmap::img
