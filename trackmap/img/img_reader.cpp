#include "img_reader.h"

#include <algorithm>

#include "img_cursor.h"
#include "img_error.h"

namespace trackmap::img {

namespace {

constexpr std::uint32_t kHeaderBytes = 0x600;
constexpr std::uint32_t kFirstEntryOffset = 0x600;
constexpr std::uint32_t kEntryBytes = 0x200;
// A block size must fit in 32 bits.
constexpr unsigned kMaxBlockSizeExponent = 31;

}  // namespace

bool ImgReader::Open(const std::wstring& fileName)
{
    openError_.clear();
    try {
        if (!file_.Open(fileName))
            throw ImgError("the file cannot be opened");
        containerSize_ = file_.Size();
        ParseContainer();
        return true;
    } catch (const ImgError& error) {
        openError_ = error.what();
        return false;
    }
}

void ImgReader::ReadBytes(std::uint64_t offset, std::uint32_t length, std::uint8_t* buffer) const
{
    if (!file_.IsOpen() || file_.ReadAt(offset, buffer, length) != length)
        throw ImgError("the file ends before the data it refers to");
    if (xorByte_ != 0)
        for (std::uint32_t i = 0; i < length; ++i)
            buffer[i] ^= xorByte_;
}

Subfile& ImgReader::FindSubfile(const std::string& extension)
{
    return subfiles_.try_emplace(extension, *this, extension).first->second;
}

void ImgReader::ParseContainer()
{
    // The XOR byte is read as it stands; everything after it through it.
    std::uint8_t first = 0;
    ReadBytes(0, 1, &first);
    xorByte_ = first;
    std::uint8_t header[kHeaderBytes];
    ReadBytes(0, kHeaderBytes, header);
    ImgCursor cursor(header, kHeaderBytes);
    cursor.Seek(0x61);
    const unsigned exponent = cursor.U8() + cursor.U8();
    if (exponent > kMaxBlockSizeExponent)
        throw ImgError("the block size is too large");
    blockSize_ = std::uint32_t{1} << exponent;
    cursor.Seek(0x40C);
    tableEnd_ = cursor.U32();

    for (std::uint64_t offset = kFirstEntryOffset; offset < tableEnd_; offset += kEntryBytes) {
        FatEntry& entry = entries_.emplace_back();
        entry.Parse(offset, *this);
        if (entry.used)
            FindSubfile(entry.extension).AddPart(entry);
    }

    for (const char* extension : {"LBL", "RGN", "TRE"})
        CheckBlocks(FindSubfile(extension));
    lbl_.Load(FindSubfile("LBL"));
    rgn_.Load(FindSubfile("RGN"));
    tre_.rgn = &rgn_;
    tre_.lbl = &lbl_;
    tre_.Load(FindSubfile("TRE"));
}

void ImgReader::CheckBlocks(const Subfile& subfile) const
{
    // The bytes of a block in the header or the file table would be read
    // as map data.
    const std::uint64_t firstDataOffset = std::max(tableEnd_, kFirstEntryOffset);
    for (const SubfilePart& part : subfile.Parts())
        for (const std::uint32_t block : part.entry->blocks) {
            const std::uint64_t start = std::uint64_t{block} * blockSize_;
            if (start < firstDataOffset)
                throw ImgError("a block of the " + Printable(subfile.Extension()) +
                               " subfile lies in the container's header or file table");
            if (start >= containerSize_)
                throw ImgError("a block of the " + Printable(subfile.Extension()) + " subfile lies past the end of the file");
        }
}

int ImgReader::ChooseLevel()
{
    tre_.ReadLevels();
    return tre_.levels.empty() ? 0 : tre_.levels.back().bits;
}

void ImgReader::Traverse(int firstIndex, int objectMask, IMapAcceptor& acceptor, int levelBits)
{
    tre_.Walk(firstIndex, objectMask, acceptor, levelBits);
}

}  // namespace trackmap::img
