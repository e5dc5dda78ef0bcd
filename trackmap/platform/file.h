#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace trackmap {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file by its wide name. Always binary: text files are written with
// CR LF by their writers and read with the CR dropped, so they come out the
// same on every platform. `mode` is a stdio mode such as "rb", "wb", "ab".
// A folder never opens, on any platform.
FilePtr OpenFile(const std::wstring& name, const char* mode);

// Like OpenFile, but on Windows no other process may open the file while it
// stays open (Linux has no such sharing mode).
FilePtr OpenFileExclusive(const std::wstring& name, const char* mode);

// True when both names lead to one existing file, however each is spelt
// (relative or absolute, other case on Windows, a link).
bool IsSameFile(const std::wstring& first, const std::wstring& second);

// Flushes and closes a file written to; false when either fails. Wine's
// fclose reports success even when the flush it makes fails, so a full disk
// would pass unnoticed there.
bool CloseWrittenFile(FilePtr file);

enum class PathKind { Missing, File, Folder };

// What the name leads to; a name that cannot be looked at counts as missing.
PathKind KindOfPath(const std::wstring& name);

// The length of an existing file; nothing for a name that is no file.
std::optional<std::uint64_t> FileLength(const std::wstring& name);

// Cuts an existing file back to `length` bytes.
bool TruncateFile(const std::wstring& name, std::uint64_t length);

bool RemoveFile(const std::wstring& name);

// Whole-file writes, for writers that keep their own buffer.
inline bool WriteBytes(std::FILE* file, std::string_view bytes)
{
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace trackmap
