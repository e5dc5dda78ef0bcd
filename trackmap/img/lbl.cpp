#include "lbl.h"

#include <algorithm>
#include <cstring>

#include "bit_stream.h"
#include "img_cursor.h"
#include "subfile.h"
#include "trackmap/platform/code_page.h"

namespace trackmap::img {

namespace {

constexpr std::uint32_t kHeaderBytes = 208;

constexpr int kLowerCaseShift = 27;
constexpr int kSymbolShift = 28;
// Label offsets of 22 bits shifted further than this lie beyond any file.
constexpr std::uint8_t kMaxOffsetShift = 40;

// The character that follows the symbol shift, or 0 for none.
wchar_t SymbolOf(int code)
{
    static const char kFirst[] = "@!\"#$%&'()*+,-./";  // codes 0 to 15
    static const char kSecond[] = ":;<=>?";            // codes 26 to 31
    static const char kThird[] = "[\\]^_";             // codes 43 to 47
    if (code >= 0 && code <= 15)
        return static_cast<wchar_t>(kFirst[code]);
    if (code >= 26 && code <= 31)
        return static_cast<wchar_t>(kSecond[code - 26]);
    if (code >= 43 && code <= 47)
        return static_cast<wchar_t>(kThird[code - 43]);
    return 0;
}

// The character that follows the lower-case shift, or 0 for none.
wchar_t LowerCaseOf(int code)
{
    if (code == 0)
        return L'`';
    if (code >= 1 && code <= 26)
        return static_cast<wchar_t>(code + 0x60);
    return 0;
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

void LblHeader::Load(const Subfile& file)
{
    std::uint8_t header[kHeaderBytes];
    file.Read(header, 0, kHeaderBytes);
    ImgCursor cursor(header, kHeaderBytes);
    cursor.Seek(0x15);
    dataOffset = cursor.U32();
    dataSize = cursor.U32();
    cursor.Seek(0x1D);
    offsetShift = cursor.U8();
    encoding = cursor.U8();
    cursor.Seek(0xAA);
    codePage = cursor.U16();
    lblFile = &file;
}

std::wstring DecodeSixBitLabel(const std::uint8_t* window, std::uint32_t size)
{
    std::wstring label;
    label.reserve(66);
    BitStream stream(window, size);
    // Six-bit text is stored in capitals: the first letter of every run of
    // letters keeps its case and the rest of the run is lower-cased.
    bool inLetterRun = false;
    do {
        const int code = stream.ReadCode6();
        if (code >= 48)  // also kNoCode
            break;
        wchar_t c = 0;
        if (code == 0)
            c = L' ';
        else if (code <= 26)
            c = static_cast<wchar_t>(code + 0x40);
        else if (code == kSymbolShift)
            c = SymbolOf(stream.ReadCode6());
        else if (code == kLowerCaseShift)
            c = LowerCaseOf(stream.ReadCode6());
        else if (code >= 32 && code <= 41)
            c = static_cast<wchar_t>(code + 0x10);
        if (c == 0)
            continue;
        if (!IsLetter(c)) {
            inLetterRun = false;
        } else if (inLetterRun) {
            if (c <= L'Z')
                c = static_cast<wchar_t>(c + 0x20);
        } else {
            inLetterRun = true;
        }
        label += c;
    } while (stream.bytePos < size);
    return label;
}

std::wstring DecodeLabel(const LblHeader& lbl, std::uint32_t labelOffset)
{
    if (lbl.encoding != LblHeader::kSixBit && lbl.encoding != LblHeader::kCodePage)
        return {};
    std::uint8_t window[kLabelWindowBytes];
    const std::uint64_t offset = std::uint64_t{labelOffset} << std::min(lbl.offsetShift, kMaxOffsetShift);
    // The label data often ends the subfile: a window that runs past its end
    // holds what is there, which is the whole label.
    const std::uint32_t size = lbl.lblFile->ReadCachedUpToEnd(window, lbl.dataOffset + offset, kLabelWindowBytes);
    if (lbl.encoding == LblHeader::kSixBit)
        return DecodeSixBitLabel(window, size);
    // The last byte of a whole window always ends the text.
    const char* text = reinterpret_cast<const char*>(window);
    const size_t room = std::min(size, kLabelWindowBytes - 1);
    const void* end = std::memchr(text, 0, room);
    const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : room;
    return DecodeCodePage(std::string_view(text, length), lbl.codePage);
}

}  // namespace trackmap::img
