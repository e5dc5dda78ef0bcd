#include "file.h"

#ifdef _WIN32
#include <share.h>
#include <windows.h>

#include <cwchar>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "trackmap/text/utf8.h"
#ifdef TRACKMAP_SERVED_FILES
#include <cstring>

#include "served_file.h"
#endif
#endif

namespace trackmap {

FilePtr OpenFile(const std::wstring& name, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(name.c_str(), wideMode.c_str()));
#else
#ifdef TRACKMAP_SERVED_FILES
    if (const std::string_view* served = ServedFileBytes(name); served && std::strcmp(mode, "rb") == 0)
        return FilePtr(fmemopen(const_cast<char*>(served->data()), served->size(), "r"));
#endif
    FilePtr file(std::fopen(WideToUtf8(name).c_str(), mode));
    // A folder opens for reading here and then reads as an empty file; on
    // Windows it does not open at all, and neither may it here.
    struct stat info;
    if (file && (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode))) {
        file.reset();
        errno = EISDIR;  // after the close, which may have set its own
    }
    return file;
#endif
}

FilePtr OpenFileExclusive(const std::wstring& name, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfsopen(name.c_str(), wideMode.c_str(), _SH_DENYRW));
#else
    return OpenFile(name, mode);
#endif
}

bool CloseWrittenFile(FilePtr file)
{
    if (!file)
        return true;
    const bool flushed = std::fflush(file.get()) == 0;
    return std::fclose(file.release()) == 0 && flushed;
}

#ifdef _WIN32

PathKind KindOfPath(const std::wstring& name)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

std::optional<std::uint64_t> FileLength(const std::wstring& name)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool TruncateFile(const std::wstring& name, std::uint64_t length)
{
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(length);
    const bool cut = SetFilePointerEx(handle, offset, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    return CloseHandle(handle) && cut;
}

bool RemoveFile(const std::wstring& name) { return DeleteFileW(name.c_str()) != 0; }

namespace {
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

bool IdentityOf(const std::wstring& name, FileIdentity& identity)
{
    // No access rights asked for: only the file's identity is read, and a
    // file another program holds open still answers.
    HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (known)
        identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}
}  // namespace

bool IsSameFile(const std::wstring& first, const std::wstring& second)
{
    FileIdentity a, b;
    return IdentityOf(first, a) && IdentityOf(second, b) && a.volume == b.volume
        && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

#else

PathKind KindOfPath(const std::wstring& name)
{
    struct stat info;
    if (stat(WideToUtf8(name).c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::File;
}

std::optional<std::uint64_t> FileLength(const std::wstring& name)
{
    struct stat info;
    if (stat(WideToUtf8(name).c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool TruncateFile(const std::wstring& name, std::uint64_t length)
{
    return truncate(WideToUtf8(name).c_str(), static_cast<off_t>(length)) == 0;
}

bool RemoveFile(const std::wstring& name) { return unlink(WideToUtf8(name).c_str()) == 0; }

bool IsSameFile(const std::wstring& first, const std::wstring& second)
{
    struct stat a, b;
    return stat(WideToUtf8(first).c_str(), &a) == 0 && stat(WideToUtf8(second).c_str(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif

}  // namespace trackmap
