#include "rgn.h"

#include "img_cursor.h"
#include "subfile.h"

namespace trackmap::img {

namespace {
constexpr std::uint32_t kHeaderBytes = 29;
}

void RgnHeader::Load(const Subfile& file)
{
    std::uint8_t header[kHeaderBytes];
    file.Read(header, 0, kHeaderBytes);
    ImgCursor cursor(header, kHeaderBytes);
    cursor.Seek(0x15);
    dataOffset = cursor.U32();
    dataSize = cursor.U32();
    rgnFile = &file;
}

std::vector<std::uint8_t> RgnHeader::ReadObjectData(std::uint32_t offset, std::uint32_t length)
{
    if (length > rgnFile->ContainerSize() - bytesTaken)
        throw ImgError("subdivisions claim more object data than the file holds");
    std::vector<std::uint8_t> data = rgnFile->ReadBuffer(std::uint64_t{dataOffset} + offset, length);
    bytesTaken += length;
    return data;
}

}  // namespace trackmap::img
