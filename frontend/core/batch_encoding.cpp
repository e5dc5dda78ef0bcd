#include "batch_encoding.h"

#include <optional>

#include "front_error.h"
#include "trackmap/platform/code_page.h"

namespace wayloom {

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
