#pragma once

#include <cstdint>
#include <string>

namespace trackmap::img {

class Subfile;

// The few LBL header values that labels are decoded with.
struct LblHeader {
    static constexpr std::uint8_t kSixBit = 6;
    static constexpr std::uint8_t kCodePage = 9;

    void Load(const Subfile& file);

    const Subfile* lblFile = nullptr;
    std::uint8_t encoding = 0;  // any other than the two above: no label text
    std::uint16_t codePage = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;  // kept; a label offset is not checked against it
    std::uint8_t offsetShift = 0;  // label offsets count units of 2^offsetShift bytes
};

// Every label is read as a window of this many bytes, whatever its length,
// or of what is left of the subfile when that is less.
constexpr std::uint32_t kLabelWindowBytes = 48;

// The label at `labelOffset` (in the units the header gives) within the
// label data; the reader's error when the subfile holds its window but the
// container cannot give its bytes.
std::wstring DecodeLabel(const LblHeader& lbl, std::uint32_t labelOffset);

// The text of a window of six-bit codes, with the letter case restored.
std::wstring DecodeSixBitLabel(const std::uint8_t* window, std::uint32_t size);

}  // namespace trackmap::img
