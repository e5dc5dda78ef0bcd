#pragma once

#include <cstdint>
#include <vector>

namespace trackmap {

// Cell keys (latitude cell in the high half, longitude cell in the low half)
// to dense cell numbers: open addressing with linear probing, at most half
// full. Lookups of the grid's cells dominate, and std::unordered_map pays a
// division and a pointer chase for each.
class CellTable {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    std::uint32_t Find(std::uint64_t key) const
    {
        if (slots_.empty())
            return kAbsent;
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            const Entry& entry = slots_[i];
            if (entry.value == kAbsent)
                return kAbsent;
            if (entry.key == key)
                return entry.value;
        }
    }

    // As Find, through a small cache indexed by the low bits of both cell
    // numbers: a track looks up the same few neighbouring cells again and
    // again, and each probe of the large table would wait for memory.
    std::uint32_t FindNearby(std::uint64_t key)
    {
        Recent& recent = recent_[RecentSlot(key)];
        if (!recent.valid || recent.key != key)
            recent = {key, Find(key), true};
        return recent.value;
    }

    // The number of `key`, which becomes `next` when the table lacks it.
    // Through the cache too, which may know the key as absent: a map's lines
    // run on through the same cells.
    std::uint32_t FindOrAdd(std::uint64_t key, std::uint32_t next, bool& added)
    {
        Recent& recent = recent_[RecentSlot(key)];
        added = false;
        if (recent.valid && recent.key == key && recent.value != kAbsent)
            return recent.value;
        recent = {key, Insert(key, next, added), true};
        return recent.value;
    }

private:
    std::uint32_t Insert(std::uint64_t key, std::uint32_t next, bool& added)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            Entry& entry = slots_[i];
            if (entry.value == kAbsent) {
                entry = {key, next};
                ++count_;
                added = true;
                return next;
            }
            if (entry.key == key)
                return entry.value;
        }
    }

    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t value = kAbsent;
    };

    struct Recent {
        std::uint64_t key = 0;
        std::uint32_t value = kAbsent;
        bool valid = false;
    };
    static constexpr int kRecentBits = 4;  // per cell axis
    static size_t RecentSlot(std::uint64_t key)
    {
        constexpr std::uint64_t mask = (1u << kRecentBits) - 1;
        return static_cast<size_t>(((key >> 32) & mask) << kRecentBits | (key & mask));
    }

    size_t Slot(std::uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    void Grow()
    {
        std::vector<Entry> old;
        old.swap(slots_);
        const size_t size = old.empty() ? 1024 : old.size() * 2;
        slots_.assign(size, Entry{});
        mask_ = size - 1;
        shift_ = 64;
        for (size_t s = size; s > 1; s >>= 1)
            --shift_;
        count_ = 0;
        bool added = false;
        for (const Entry& entry : old)
            if (entry.value != kAbsent)
                Insert(entry.key, entry.value, added);
    }

    std::vector<Entry> slots_;
    Recent recent_[1u << (2 * kRecentBits)];
    size_t mask_ = 0;
    int shift_ = 64;
    size_t count_ = 0;
};

}  // namespace trackmap
