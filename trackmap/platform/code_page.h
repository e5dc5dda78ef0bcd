#pragma once

#include <string>
#include <string_view>

namespace trackmap {

// Decodes 8-bit text in a Windows code page (1251, 1252, ...). Bytes the code
// page does not define, or a code page this system cannot convert, fall back
// to one character per byte (Latin-1) so that no text is lost silently.
std::wstring DecodeCodePage(std::string_view bytes, unsigned codePage);

}  // namespace trackmap
