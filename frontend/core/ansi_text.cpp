#include "ansi_text.h"

#ifdef _WIN32
#include <windows.h>

#include "trackmap/platform/code_page.h"
#else
#include "trackmap/text/utf8.h"
#endif

namespace wayloom {

#ifdef _WIN32

std::wstring AnsiToWide(std::string_view text) { return trackmap::MultiByteToWide(text, CP_ACP); }
std::string WideToAnsi(std::wstring_view text) { return trackmap::WideToMultiByte(text, CP_ACP); }

#else

std::wstring AnsiToWide(std::string_view text) { return trackmap::Utf8ToWide(text); }
std::string WideToAnsi(std::wstring_view text) { return trackmap::WideToUtf8(text); }

#endif

}  // namespace wayloom
