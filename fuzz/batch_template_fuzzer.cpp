#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/core/template_fill.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string filled = wayloom::FillTemplate(
        text, std::string("del \"C:\\W\\Result\\result.plt\""),
        {{"@set root", "C:\\W\\"}, {"@set temp_dir", "D:\\raw tracks\\"}, {"@set result_folder", "E:\\"}});
    // Every line the fill writes ends with CR LF.
    if (filled.size() < 2 || filled.compare(filled.size() - 2, 2, "\r\n") != 0)
        __builtin_trap();
    return 0;
}
