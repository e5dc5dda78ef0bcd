#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace trackmap {

// A sequence that grows in fixed blocks: appending never copies what is
// there, and a large map's lines never need twice their memory while they
// grow. A block's elements are constructed only as they are appended, so
// each is written once.
template <typename T, std::size_t kBlock = 4096>
class BlockList {
    static_assert(std::is_trivially_destructible<T>::value, "blocks are freed without destructors");

public:
    T& Append()
    {
        if (size_ % kBlock == 0)
            AddBlock();
        T* element = new (&blocks_[size_ / kBlock][size_ % kBlock]) T;
        ++size_;
        return *element;
    }
    T& operator[](std::size_t i) { return *std::launder(reinterpret_cast<T*>(&blocks_[i / kBlock][i % kBlock])); }
    const T& operator[](std::size_t i) const
    {
        return *std::launder(reinterpret_cast<const T*>(&blocks_[i / kBlock][i % kBlock]));
    }
    std::size_t size() const { return size_; }

private:
    // Apart, so that an append stays small enough to be inlined.
    void AddBlock() { blocks_.emplace_back(new Slot[kBlock]); }

    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace trackmap
