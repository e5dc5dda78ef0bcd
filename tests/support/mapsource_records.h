#pragma once

// The record layout of a MapSource file, walked plainly over its bytes: the
// yardstick that the reader's own judgement of a file cut short or damaged
// is checked against. Header only, so the fuzz targets use it too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trackmap::test {

enum class PointLayout { kGdb, kMps };

struct MapSourceRecords {
    // Every offset at which a file cut there holds only whole records: after
    // the signature, after each record, and after the program's name that
    // follows an 'A' record.
    std::vector<size_t> ends;
    bool whole = false;  // the bytes end at one of those offsets
    bool otherKind = false;  // the signature is that of the other layout's kind
    // Where the first damaged track record that the bytes hold whole starts
    // (its frame): a field or point of it runs past its length, or a timed
    // point lies beyond a pole.
    size_t firstDamage = std::string_view::npos;

    // Whether the bytes cut to `size` read whole.
    bool ReadWhole(size_t size) const
    {
        return !otherKind && size <= firstDamage && std::find(ends.begin(), ends.end(), size) != ends.end();
    }
};

// The data of a 'T' record holds its name, fields and points whole, and no
// timed point lies beyond a pole.
inline bool TrackRecordIsSound(std::string_view data, PointLayout layout)
{
    size_t at = data.find('\0');
    if (at == std::string_view::npos)
        return false;
    ++at;
    const auto has = [&](size_t count) { return data.size() - at >= count; };
    const auto u32 = [&](size_t offset) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(data[at + offset + static_cast<size_t>(i)]);
        return value;
    };
    if (!has(1 + 4 + 4))
        return false;
    const std::uint32_t count = u32(5);
    at += 9;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!has(4 + 4 + 1))
            return false;
        const auto lat = static_cast<std::int32_t>(u32(0));
        bool timed;
        if (layout == PointLayout::kMps) {
            if (!has(31))
                return false;
            timed = data[at + 17] != 0;
            at += 31;
        } else {
            at += 8;
            // Altitude, time, depth and temperature: each value follows its
            // flag only when the flag is set.
            constexpr size_t kValueBytes[] = {8, 4, 8, 8};
            constexpr size_t kTime = 1;
            timed = false;
            for (size_t value = 0; value < 4; ++value) {
                if (!has(1))
                    return false;
                const bool present = data[at++] != 0;
                if (present && !has(kValueBytes[value]))
                    return false;
                at += present ? kValueBytes[value] : 0;
                timed = timed || (value == kTime && present);
            }
        }
        if (timed && (lat < -(1 << 30) || lat > (1 << 30)))
            return false;
    }
    return true;
}

inline MapSourceRecords WalkMapSourceRecords(std::string_view bytes, PointLayout layout)
{
    constexpr size_t kSignatureBytes = 6;
    constexpr std::string_view kProgramNames[] = {"mapsource", "basecamp"};
    MapSourceRecords records;
    if (bytes.size() < kSignatureBytes)
        return records;
    records.otherKind =
        bytes.substr(0, kSignatureBytes) == std::string_view(layout == PointLayout::kGdb ? "MsRcd" : "MsRcf", 6);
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
        if (kind == 'T' && records.firstDamage == std::string_view::npos &&
            !TrackRecordIsSound(bytes.substr(at, length), layout))
            records.firstDamage = at - 5;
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
