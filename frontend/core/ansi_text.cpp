#include "ansi_text.h"

#include "front_error.h"
#include "trackmap/platform/code_page.h"

#ifdef _WIN32
#include <windows.h>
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

std::string WideToAnsiForStep(std::wstring_view text, CodePages pages)
{
    if (std::optional<std::string> exact = trackmap::EncodeCodePageExactly(text, pages.ansi))
        return *exact;
    throw StepRefused(L"В пути \"" + std::wstring(text) +
                      L"\" есть символы, которых нет в кодовой странице Windows (" +
                      std::to_wstring(pages.ansi) + L"): программа назвала бы другой файл. Шаг не выполнен.");
}

}  // namespace wayloom
