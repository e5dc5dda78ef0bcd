#pragma once

#include <cstddef>
#include <cstdint>

#include "img_error.h"
#include "trackmap/byte_cursor.h"

namespace trackmap::img {

// The project's byte cursor as the .img reader uses it: every fault of an
// .img file ends the reading, so a read that does not fit raises ImgError
// instead of returning false. It also hands out the bytes it passes over,
// for the bit streams that are read in place.
class ImgCursor {
public:
    ImgCursor(const std::uint8_t* data, size_t size) : data_(data), cursor_(data, size) {}

    size_t Size() const { return cursor_.Size(); }
    size_t Position() const { return cursor_.Offset(); }
    size_t Remaining() const { return cursor_.Remaining(); }
    bool AtEnd() const { return cursor_.Remaining() == 0; }

    void Seek(size_t position) { Check(cursor_.Seek(position)); }
    void Skip(size_t count) { Check(cursor_.Skip(count)); }

    // The next `count` bytes, which the cursor passes over.
    const std::uint8_t* Take(size_t count)
    {
        const std::uint8_t* at = data_ + cursor_.Offset();
        Skip(count);
        return at;
    }

    // The `count` bytes from `offset` as a cursor of their own.
    ImgCursor Window(size_t offset, size_t count) const
    {
        Check(offset <= Size() && count <= Size() - offset);
        return ImgCursor(data_ + offset, count);
    }

    std::uint8_t U8() { return Read(&ByteCursor::ReadU8); }
    std::uint16_t U16() { return Read(&ByteCursor::ReadU16); }
    std::uint32_t U24() { return Read(&ByteCursor::ReadU24); }
    std::uint32_t U32() { return Read(&ByteCursor::ReadU32); }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t S24() { return Read(&ByteCursor::ReadI24); }

private:
    static void Check(bool fits)
    {
        if (!fits)
            throw ImgError("a record runs past the end of its data");
    }
    template <typename Value>
    Value Read(bool (ByteCursor::*read)(Value&))
    {
        Value value{};
        Check((cursor_.*read)(value));
        return value;
    }

    const std::uint8_t* data_;
    ByteCursor cursor_;
};

}  // namespace trackmap::img
