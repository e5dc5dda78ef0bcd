#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trackmap {

// Decodes 8-bit text in a Windows code page (1251, 1252, ...). Bytes the code
// page does not define, or a code page this system cannot convert, fall back
// to one character per byte (Latin-1) so that no text is lost silently.
std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage);

// Exact conversions, for text that must come back as it was, such as a
// file name: nothing when a byte is not defined in the code page, when a
// character has no form of its own there (a best-fit look-alike or a default
// character would name another file), or when this system cannot convert
// the code page at all.
std::optional<std::wstring> DecodeCodePageExactly(std::string_view bytes, unsigned codePage);
std::optional<std::string> EncodeCodePageExactly(std::wstring_view text, unsigned codePage);

#ifdef _WIN32
// The plain Windows conversions (code page 0 is the system's ANSI code page);
// empty when the conversion fails.
std::wstring MultiByteToWide(std::string_view bytes, unsigned codePage);
std::string WideToMultiByte(std::wstring_view text, unsigned codePage);
#endif

}  // namespace trackmap
