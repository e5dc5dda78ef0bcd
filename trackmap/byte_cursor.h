#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace trackmap {

// Reads little-endian values from the bytes [data, data + size) of a binary
// file. Every read first checks that its bytes are there: one that does not
// fit returns false, reads nothing and leaves the cursor where it was. The
// cursor keeps an offset, never a pointer, so no position past the end is
// ever formed. Values are assembled from bytes, whatever the host's order.
class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const void* data, size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0)
    {
    }

    size_t Size() const { return size_; }
    size_t Offset() const { return offset_; }
    size_t Remaining() const { return size_ - offset_; }

    bool Seek(size_t offset)
    {
        if (offset > size_)
            return false;
        offset_ = offset;
        return true;
    }

    bool Skip(size_t count)
    {
        if (count > Remaining())
            return false;
        offset_ += count;
        return true;
    }

    bool ReadU8(std::uint8_t& value)
    {
        std::uint64_t bits;
        if (!ReadLittleEndian(1, bits))
            return false;
        value = static_cast<std::uint8_t>(bits);
        return true;
    }

    bool ReadU16(std::uint16_t& value)
    {
        std::uint64_t bits;
        if (!ReadLittleEndian(2, bits))
            return false;
        value = static_cast<std::uint16_t>(bits);
        return true;
    }

    bool ReadU24(std::uint32_t& value)
    {
        std::uint64_t bits;
        if (!ReadLittleEndian(3, bits))
            return false;
        value = static_cast<std::uint32_t>(bits);
        return true;
    }

    bool ReadI24(std::int32_t& value)
    {
        std::uint32_t bits;
        if (!ReadU24(bits))
            return false;
        value = bits < 0x800000u ? static_cast<std::int32_t>(bits)
                                 : static_cast<std::int32_t>(bits) - 0x1000000;
        return true;
    }

    bool ReadU32(std::uint32_t& value)
    {
        std::uint64_t bits;
        if (!ReadLittleEndian(4, bits))
            return false;
        value = static_cast<std::uint32_t>(bits);
        return true;
    }

    bool ReadI32(std::int32_t& value)
    {
        std::uint32_t bits;
        if (!ReadU32(bits))
            return false;
        value = bits < 0x80000000u ? static_cast<std::int32_t>(bits)
                                   : static_cast<std::int32_t>(bits - 0x80000000u) - 0x7FFFFFFF - 1;
        return true;
    }

    // An IEEE 754 double stored little-endian.
    bool ReadDouble(double& value)
    {
        std::uint64_t bits;
        if (!ReadLittleEndian(8, bits))
            return false;
        static_assert(sizeof(double) == sizeof(bits));
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }

    bool ReadBytes(void* out, size_t count)
    {
        if (count > Remaining())
            return false;
        if (count)
            std::memcpy(out, data_ + offset_, count);
        offset_ += count;
        return true;
    }

    // The next `count` bytes as a cursor of their own; this one moves past them.
    bool ReadSub(size_t count, ByteCursor& sub)
    {
        if (count > Remaining())
            return false;
        sub = ByteCursor(data_ + offset_, count);
        offset_ += count;
        return true;
    }

private:
    bool ReadLittleEndian(size_t count, std::uint64_t& bits)
    {
        if (count > Remaining())
            return false;
        bits = 0;
        for (size_t i = 0; i < count; ++i)
            bits |= static_cast<std::uint64_t>(data_[offset_ + i]) << (8 * i);
        offset_ += count;
        return true;
    }

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    size_t offset_ = 0;
};

}  // namespace trackmap
