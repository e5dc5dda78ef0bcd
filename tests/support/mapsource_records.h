#pragma once

// The record layout of a MapSource file, walked plainly over its bytes: the
// yardstick that the reader's own judgement of a file cut short is checked
// against. Header only, so the fuzz targets use it too.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trackmap::test {

struct MapSourceRecords {
    // Every offset at which a file cut there holds only whole records: after
    // the signature, after each record, and after the program's name that
    // follows an 'A' record.
    std::vector<size_t> ends;
    bool whole = false;  // the bytes end at one of those offsets
};

inline MapSourceRecords WalkMapSourceRecords(std::string_view bytes)
{
    constexpr size_t kSignatureBytes = 6;
    constexpr std::string_view kProgramNames[] = {"mapsource", "basecamp"};
    MapSourceRecords records;
    if (bytes.size() < kSignatureBytes)
        return records;
    size_t at = kSignatureBytes;
    records.ends.push_back(at);
    while (at < bytes.size()) {
        if (bytes.size() - at < 5)
            return records;
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        const char kind = bytes[at + 4];
        at += 5;
        if (length > bytes.size() - at)
            return records;
        at += length;
        records.ends.push_back(at);
        for (std::string_view name : kProgramNames) {
            if (kind != 'A' || bytes.size() - at <= name.size() || bytes[at + name.size()] != '\0')
                continue;
            size_t i = 0;
            while (i < name.size() && (bytes[at + i] | 0x20) == name[i])  // ASCII letters in any case
                ++i;
            if (i == name.size()) {
                at += name.size() + 1;
                records.ends.push_back(at);
                break;
            }
        }
    }
    records.whole = true;
    return records;
}

}  // namespace trackmap::test
