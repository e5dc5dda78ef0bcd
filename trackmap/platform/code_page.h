#pragma once

#include <string>
#include <string_view>

namespace trackmap {

// Decodes 8-bit text in a Windows code page (1251, 1252, ...). Bytes the code
// page does not define, or a code page this system cannot convert, fall back
// to one character per byte (Latin-1) so that no text is lost silently.
std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage);

#ifdef _WIN32
// The plain Windows conversions (code page 0 is the system's ANSI code page);
// empty when the conversion fails.
std::wstring MultiByteToWide(std::string_view bytes, unsigned codePage);
std::string WideToMultiByte(std::wstring_view text, unsigned codePage);
#endif

}  // namespace trackmap
