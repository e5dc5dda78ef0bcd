#include "binary_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "trackmap/text/utf8.h"
#ifdef TRACKMAP_SERVED_FILES
#include <algorithm>
#include <cstring>

#include "served_file.h"
#endif
#endif

namespace trackmap {

BinaryFile::~BinaryFile() { Close(); }

#ifdef _WIN32

bool BinaryFile::Open(const std::wstring& name)
{
    Close();
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    handle_ = h;
    return true;
}

bool BinaryFile::IsOpen() const { return handle_ != nullptr; }

void BinaryFile::Close()
{
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
}

std::uint64_t BinaryFile::Size() const
{
    LARGE_INTEGER size;
    if (!handle_ || !GetFileSizeEx(static_cast<HANDLE>(handle_), &size))
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

size_t BinaryFile::ReadAt(std::uint64_t offset, void* buffer, size_t count) const
{
    if (!handle_)
        return 0;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(static_cast<HANDLE>(handle_), position, nullptr, FILE_BEGIN))
        return 0;
    size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        const DWORD chunk = static_cast<DWORD>(count - total > 0x40000000 ? 0x40000000 : count - total);
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(handle_), out + total, chunk, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    return total;
}

#else

#ifdef TRACKMAP_SERVED_FILES
namespace {
// Stands for the served file, which has no descriptor; its bytes are asked
// for at each read.
constexpr int kServedDescriptor = -2;
}  // namespace
#endif

bool BinaryFile::Open(const std::wstring& name)
{
    Close();
#ifdef TRACKMAP_SERVED_FILES
    if (ServedFileBytes(name)) {
        fd_ = kServedDescriptor;
        return true;
    }
#endif
    fd_ = ::open(WideToUtf8(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat info;
    if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        Close();
        return false;
    }
    return true;
}

bool BinaryFile::IsOpen() const { return fd_ != -1; }

void BinaryFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::uint64_t BinaryFile::Size() const
{
#ifdef TRACKMAP_SERVED_FILES
    if (fd_ == kServedDescriptor)
        return ServedBytes().size();
#endif
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

size_t BinaryFile::ReadAt(std::uint64_t offset, void* buffer, size_t count) const
{
#ifdef TRACKMAP_SERVED_FILES
    if (fd_ == kServedDescriptor) {
        const std::string_view bytes = ServedBytes();
        if (offset >= bytes.size())
            return 0;
        const size_t total = std::min(count, static_cast<size_t>(bytes.size() - offset));
        if (total)
            std::memcpy(buffer, bytes.data() + offset, total);
        return total;
    }
#endif
    size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (fd_ >= 0 && total < count) {
        const ssize_t got = ::pread(fd_, out + total, count - total, static_cast<off_t>(offset + total));
        if (got <= 0)
            break;
        total += static_cast<size_t>(got);
    }
    return total;
}

#endif

}  // namespace trackmap
