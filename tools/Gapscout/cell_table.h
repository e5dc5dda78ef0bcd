#pragma once

#include <cstdint>
#include <vector>

namespace trackmap {

// Cell keys (latitude cell in the high half, longitude cell in the low half)
// to dense cell numbers, given in the order the keys are added: open
// addressing with linear probing, at most half full. Lookups of the grid's
// cells dominate, and std::unordered_map pays a division and a pointer chase
// for each. A slot holds only the cell number, the key is compared through
// the keys in number order, which the grid needs anyway: four bytes a slot.
class CellTable {
public:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;

    std::uint32_t Find(std::uint64_t key) const
    {
        if (slots_.empty())
            return kAbsent;
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            const std::uint32_t number = slots_[i];
            if (number == kAbsent || keys_[number] == key)
                return number;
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

    // The number of `key`, added as the next number when the table lacks
    // it. Through the cache too, which may know the key as absent: a map's
    // lines run on through the same cells.
    std::uint32_t FindOrAdd(std::uint64_t key)
    {
        Recent& recent = recent_[RecentSlot(key)];
        if (recent.valid && recent.key == key && recent.value != kAbsent)
            return recent.value;
        recent = {key, Insert(key), true};
        return recent.value;
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(keys_.size()); }
    std::uint64_t KeyOf(std::uint32_t number) const { return keys_[number]; }

private:
    std::uint32_t Insert(std::uint64_t key)
    {
        if ((keys_.size() + 1) * 2 > slots_.size())
            Grow();
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            std::uint32_t& number = slots_[i];
            if (number == kAbsent) {
                number = static_cast<std::uint32_t>(keys_.size());
                keys_.push_back(key);
                return number;
            }
            if (keys_[number] == key)
                return number;
        }
    }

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
        const size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
        slots_.assign(size, kAbsent);
        mask_ = size - 1;
        shift_ = 64;
        for (size_t s = size; s > 1; s >>= 1)
            --shift_;
        for (std::uint32_t number = 0; number < keys_.size(); ++number) {
            size_t i = Slot(keys_[number]);
            while (slots_[i] != kAbsent)
                i = (i + 1) & mask_;
            slots_[i] = number;
        }
    }

    std::vector<std::uint32_t> slots_;
    std::vector<std::uint64_t> keys_;  // by cell number
    Recent recent_[1u << (2 * kRecentBits)];
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace trackmap
