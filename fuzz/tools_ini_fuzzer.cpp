#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/tools_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wayloom::ToolsIniValues values = wayloom::ReadToolsIni(text);
    // What was read must write out and read back to the same values (a path
    // that holds a key of its own is read as that key too, so none is taken).
    const auto plain = [](const std::optional<std::string>& value) {
        return value && value->find('#') == std::string::npos;
    };
    if (values.errors.empty() && values.top && values.left && plain(values.map) && plain(values.tracks)) {
        const std::string written = wayloom::FormatToolsIni(
            {*values.top, *values.left, "1", "2", *values.map, *values.tracks});
        const wayloom::ToolsIniValues again = wayloom::ReadToolsIni(written);
        if (again.top != values.top || again.left != values.left || again.tracks != values.tracks)
            __builtin_trap();
    }
    return 0;
}
