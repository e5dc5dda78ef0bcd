#include "batch_encoding.h"

#include <optional>

#include "front_error.h"
#include "trackmap/platform/code_page.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wayloom {

namespace {
constexpr unsigned kUtf8CodePage = 65001;
}  // namespace

CodePages SystemCodePages()
{
#ifdef _WIN32
    // A console opened for a batch file starts in the OEM code page.
    return {GetACP(), GetOEMCP()};
#else
    return {kUtf8CodePage, kUtf8CodePage};
#endif
}

std::string BatchEncoder::operator()(std::string_view text) const
{
    std::optional<std::string> recoded;
    if (const std::optional<std::wstring> wide = trackmap::DecodeCodePageExactly(text, pages_.ansi))
        recoded = trackmap::EncodeCodePageExactly(*wide, pages_.oem);
    if (!recoded) {
        throw StepRefused(L"В пути \"" + trackmap::DecodeCodePage(text, pages_.ansi) +
                          L"\" есть символы, которых нет в кодовой странице командной строки (" +
                          std::to_wstring(pages_.oem) +
                          L"): командный файл назвал бы другой файл. Шаг не выполнен.");
    }
    std::string doubled;
    doubled.reserve(recoded->size());
    for (char c : *recoded) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    return doubled;
}

}  // namespace wayloom
