#pragma once

#include <string>
#include <string_view>

namespace trackmap {

// File names and wide messages travel as wide strings; on Linux the system
// speaks UTF-8. Bytes that are not valid UTF-8 map to U+DC80..U+DCFF and
// back, so any file name given on the command line can be opened again.
std::wstring Utf8ToWide(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);

}  // namespace trackmap
