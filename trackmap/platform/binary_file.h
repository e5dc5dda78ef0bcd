#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trackmap {

// Unbuffered reads at given offsets, for readers of binary containers that
// jump about the file.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool Open(const std::wstring& name);
    bool IsOpen() const;
    void Close();
    std::uint64_t Size() const;

    // Reads up to `count` bytes at `offset`; returns how many were read
    // (fewer at the end of the file or on an error).
    size_t ReadAt(std::uint64_t offset, void* buffer, size_t count) const;

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace trackmap
