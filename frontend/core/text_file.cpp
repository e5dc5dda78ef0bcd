#include "text_file.h"

#include <cerrno>

#include "ansi_text.h"
#include "front_error.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wayloom {

namespace {

// The system error code behind a failed C run-time call, as the run-time's
// file errors number them.
int ErrnoCode(int error)
{
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case ENOSPC: return kErrorDiskFull;
    default: return error;
    }
}

void ClearLastError()
{
    errno = 0;
#ifdef _WIN32
    _doserrno = 0;
#endif
}

[[noreturn]] void ThrowLastError()
{
#ifdef _WIN32
    // The system's own code tells more than errno: a sharing violation (32)
    // and a missing file both map to errno EACCES or ENOENT.
    if (_doserrno != 0)
        throw FrontError(IoErrorText(static_cast<int>(_doserrno)));
#endif
    throw FrontError(IoErrorText(ErrnoCode(errno)));
}

trackmap::FilePtr OpenOrThrow(const std::string& name, const char* mode, bool exclusive)
{
    ClearLastError();
    trackmap::FilePtr file = exclusive ? trackmap::OpenFileExclusive(AnsiToWide(name), mode)
                                       : trackmap::OpenFile(AnsiToWide(name), mode);
    if (!file)
        ThrowLastError();
    return file;
}

void WriteOrThrow(std::FILE* file, std::string_view text)
{
    if (!trackmap::WriteBytes(file, text) || std::fflush(file) != 0)
        throw FrontError(IoErrorText(kErrorDiskFull));
}

void CloseOrThrow(trackmap::FilePtr& file)
{
    if (std::fclose(file.release()) != 0)
        throw FrontError(IoErrorText(kErrorDiskFull));
}

}  // namespace

bool FileExists(const std::string& name)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(AnsiToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
#endif
}

bool FolderExists(const std::string& name)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(AnsiToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

std::string ReadTextFile(const std::string& name)
{
    trackmap::FilePtr file = OpenOrThrow(name, "rb", false);
    std::string text;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, got);
    if (std::ferror(file.get()))
        throw FrontError(IoErrorText(ErrnoCode(errno)));
    return text;
}

void WriteTextFile(const std::string& name, std::string_view text)
{
    trackmap::FilePtr file = OpenOrThrow(name, "wb", false);
    WriteOrThrow(file.get(), text);
    CloseOrThrow(file);
}

void HeldTextFile::Create(const std::string& name)
{
    file_.reset();
    file_ = OpenOrThrow(name, "wb", true);
}

void HeldTextFile::Append(std::string_view text)
{
    if (!file_)
        throw FrontError(IoErrorText(kErrorFileNotOpen));
    WriteOrThrow(file_.get(), text);
}

void HeldTextFile::Close()
{
    if (!file_)
        throw FrontError(IoErrorText(kErrorFileNotOpen));
    CloseOrThrow(file_);
}

bool MakeFolders(const std::string& folder)
{
    // Each folder on the way is tried; one that is there already, or a
    // drive or server part, fails harmlessly.
    const auto make = [](const std::string& path) {
#ifdef _WIN32
        CreateDirectoryW(AnsiToWide(path).c_str(), nullptr);
#else
        mkdir(path.c_str(), 0777);
#endif
    };
#ifdef _WIN32
    constexpr const char* kSeparators = "\\/";
#else
    constexpr const char* kSeparators = "/";
#endif
    for (size_t at = folder.find_first_of(kSeparators, 1); at != std::string::npos;
         at = folder.find_first_of(kSeparators, at + 1))
        make(folder.substr(0, at));
    make(folder);
    return FolderExists(folder);
}

bool SetCurrentFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
#ifdef _WIN32
    return SetCurrentDirectoryA(folder.c_str()) != 0;
#else
    return chdir(folder.c_str()) == 0;
#endif
}

}  // namespace wayloom
