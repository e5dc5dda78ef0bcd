#pragma once

#include <cstddef>
#include <cstdint>

#include "img_error.h"

namespace trackmap::img {

// A read position over a byte range it does not own. Every read checks the
// bytes left first and raises ImgError when they are too few, so no pointer
// past the end is ever formed. Values are little-endian, assembled from bytes.
class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Size() const { return size_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }

    void Seek(size_t position)
    {
        if (position > size_)
            throw ImgError(kShort);
        pos_ = position;
    }
    void Skip(size_t count) { Take(count); }

    // The next `count` bytes, which the cursor passes over.
    const std::uint8_t* Take(size_t count)
    {
        Need(count);
        const std::uint8_t* at = data_ + pos_;
        pos_ += count;
        return at;
    }

    // The `count` bytes from `offset` as a cursor of their own.
    ByteCursor Window(size_t offset, size_t count) const
    {
        if (offset > size_ || count > size_ - offset)
            throw ImgError(kShort);
        return ByteCursor(data_ + offset, count);
    }

    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U24() { return Unsigned(3); }
    std::uint32_t U32() { return Unsigned(4); }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    // Sign-extended from bit 23.
    std::int32_t S24()
    {
        const std::uint32_t value = U24();
        return static_cast<std::int32_t>(value ^ 0x800000u) - 0x800000;
    }

private:
    static constexpr const char* kShort = "a record runs past the end of its data";

    void Need(size_t count) const
    {
        if (count > size_ - pos_)
            throw ImgError(kShort);
    }
    std::uint32_t Unsigned(size_t count)
    {
        const std::uint8_t* at = Take(count);
        std::uint32_t value = 0;
        for (size_t i = count; i-- > 0;)
            value = (value << 8) | at[i];
        return value;
    }

    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace trackmap::img
