#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace trackmap {

// A sequence that grows in fixed blocks: appending never copies what is
// there, and a large map's lines and filings never need twice their memory
// while they grow.
template <typename T, std::size_t kBlock = 4096>
class BlockList {
public:
    T& Append()
    {
        if (size_ % kBlock == 0)
            blocks_.emplace_back(new T[kBlock]);
        return (*this)[size_++];
    }
    void push_back(const T& value) { Append() = value; }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    std::size_t size() const { return size_; }
    void clear()
    {
        blocks_.clear();
        blocks_.shrink_to_fit();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace trackmap
