/*
 * Derives the program's folder from its own file name, fills the path fields with defaults under
 * that folder, and makes a prefix from a map file's name. The wide overload first encodes the path
 * exactly in the ANSI code page, then shares the 8-bit overload's split.
 */
#include "form_fields.h"

#include <optional>

#include "front_error.h"
#include "trackmap/platform/code_page.h"

namespace wayloom {

std::string RootDirOf(std::string_view programPath)
{
    // Without a backslash the folder part is empty and the result is just "\"; "C:\W\wayloom.exe"
    // gives "C:\W\".
    const size_t slash = programPath.rfind('\\');
    return std::string(programPath.substr(0, slash == std::string_view::npos ? 0 : slash)) + "\\";
}

std::string RootDirOf(std::wstring_view programPath, CodePages pages)
{
    const std::optional<std::string> exact = trackmap::EncodeCodePageExactly(programPath, pages.ansi);
    if (!exact) {
        // With no backslash rfind gives npos, and npos + 1 wraps to 0, so the message shows an
        // empty folder.
        const std::wstring folder(programPath.substr(0, programPath.rfind(L'\\') + 1));
        throw StepRefused(L"В пути к каталогу программы \"" + folder +
                          L"\" есть символы, которых нет в кодовой странице Windows (" +
                          std::to_wstring(pages.ansi) +
                          L"): программа не нашла бы своих файлов. Перенесите программу в другой каталог.");
    }
    return RootDirOf(*exact);
}

void SetDefaultPaths(FormFields& fields, const std::string& rootDir)
{
    fields.Edit5 = rootDir + "tracktowgs\\";
    fields.Edit9 = rootDir + "sources\\";
    fields.Edit1 = rootDir + "Result\\result.plt";
    fields.Edit3 = rootDir + "Result\\result_trim.plt";
    fields.Edit6 = rootDir + "Result\\result_trim.plt";
    fields.Edit7 = rootDir + "Result\\result_frag.plt";
    // The joined track of step 3 is the track step 4 trims, and step 5's fragment track is the one
    // step 6 splits, so the defaults chain the steps.
    fields.Edit13 = fields.Edit1;
    fields.Edit11 = fields.Edit7;
    fields.Edit12 = rootDir + "ResultTracks\\";
}

std::string MapPrefix(std::string_view map)
{
    // A backslash or a drive colon ends the folder part: "D:\maps\city.mp" gives "city-", and a
    // name without a dot is kept whole.
    const size_t separator = map.find_last_of("\\:");
    std::string_view name = separator == std::string_view::npos ? map : map.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name) + "-";
}

}  // namespace wayloom
