#include "ansi_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "trackmap/text/utf8.h"
#endif

namespace wayloom {

#ifdef _WIN32

std::wstring AnsiToWide(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], needed);
    return wide;
}

std::string WideToAnsi(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), length, &narrow[0], needed, nullptr, nullptr);
    return narrow;
}

#else

std::wstring AnsiToWide(std::string_view text) { return trackmap::Utf8ToWide(text); }
std::string WideToAnsi(std::wstring_view text) { return trackmap::WideToUtf8(text); }

#endif

}  // namespace wayloom
