#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "lbl.h"
#include "rgn.h"
#include "subfile.h"
#include "tre.h"
#include "trackmap/acceptors.h"
#include "trackmap/platform/binary_file.h"

namespace trackmap::img {

// A Garmin .img container holding one map tile. It owns the open file and
// everything read from it; the tile's TRE, RGN and LBL subfiles are read
// from the file on demand while the subdivisions are walked.
class ImgReader {
public:
    ImgReader() = default;
    ImgReader(const ImgReader&) = delete;
    ImgReader& operator=(const ImgReader&) = delete;

    // Opens the container and reads its file table and the LBL, RGN and TRE
    // headers. False when the file cannot be opened or any of it cannot be
    // read or joined; OpenError() then says why.
    bool Open(const std::wstring& fileName);

    // The resolution of the most detailed level, whose objects are delivered.
    int ChooseLevel();

    // Walks the group of sibling subdivisions that starts at `firstIndex`
    // down to the level of `levelBits` and delivers what `objectMask`
    // selects from each subdivision of that level. Raises ImgError, also
    // when a walk from 0 leaves a subdivision of that level out.
    void Traverse(int firstIndex, int objectMask, IMapAcceptor& acceptor, int levelBits);

    // `length` bytes at file offset `offset` with the XOR byte undone;
    // raises ImgError when they cannot all be read.
    void ReadBytes(std::uint64_t offset, std::uint32_t length, std::uint8_t* buffer) const;

    bool IsFileOpen() const { return file_.IsOpen(); }
    const std::string& OpenError() const { return openError_; }
    std::uint64_t ContainerSize() const { return containerSize_; }
    std::uint32_t BlockSize() const { return blockSize_; }
    std::uint8_t XorByte() const { return xorByte_; }
    const std::deque<FatEntry>& Entries() const { return entries_; }
    const std::map<std::string, Subfile>& Subfiles() const { return subfiles_; }
    // The subfile of `extension`; an empty one is added when there is none.
    Subfile& FindSubfile(const std::string& extension);
    TreState& Tre() { return tre_; }
    const LblHeader& Lbl() const { return lbl_; }
    const RgnHeader& Rgn() const { return rgn_; }

private:
    void ParseContainer();
    // Raises ImgError unless every block of `subfile` is one the file holds
    // after its header and file table.
    void CheckBlocks(const Subfile& subfile) const;

    std::uint32_t tableEnd_ = 0;
    std::deque<FatEntry> entries_;  // parts point into it: a deque keeps them in place
    std::map<std::string, Subfile> subfiles_;
    std::uint32_t blockSize_ = 0;
    TreState tre_;
    RgnHeader rgn_;
    LblHeader lbl_;
    BinaryFile file_;
    std::uint8_t xorByte_ = 0;
    std::uint64_t containerSize_ = 0;
    std::string openError_;
};

}  // namespace trackmap::img
