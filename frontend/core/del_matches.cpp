/*
 * Lists the files in a folder that a command-interpreter del of a start-and-extension pattern
 * would remove, so the step checks can see what a delete line would take before it runs. On
 * Windows it asks the system's own file search with the same pattern; elsewhere it walks the
 * folder and imitates that search case-blind.
 */
#include "del_matches.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <system_error>

#include "name_case.h"
#include "trackmap/text/utf8.h"
#endif

namespace wayloom {

#ifdef _WIN32

// del finds its files through the same search, so this is what it deletes.
std::vector<std::wstring> FilesDelMatches(const std::wstring& folder, std::wstring_view start,
                                          std::wstring_view extension)
{
    std::vector<std::wstring> names;
    // The folder is empty or ends in a separator, so joining gives, for folder C:\t\, start p and
    // extension .plt, the pattern C:\t\p*.plt.
    const std::wstring pattern = folder + std::wstring(start) + L"*" + std::wstring(extension);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    // No match, or a folder that cannot be read, gives an empty list, and FindClose is needed only
    // for a valid handle.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Folders the pattern matches are skipped, since del deletes none.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

#else

std::vector<std::wstring> FilesDelMatches(const std::wstring& folder, std::wstring_view start,
                                          std::wstring_view extension)
{
    std::vector<std::wstring> names;
    std::error_code error;
    // An empty folder means the current one; the error-code overload keeps an unreadable folder
    // from throwing, and the loop then gives no names.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : trackmap::WideToUtf8(folder),
                                                error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (entries->is_directory(error))
            continue;
        const std::wstring name = trackmap::Utf8ToWide(entries->path().filename().string());
        // A short name keeps the first three letters of the last extension.
        const size_t dot = name.rfind(L'.');
        // dot >= start.size() keeps the extension out of the part the start matched; with start
        // "p" and extension ".plt", "p001.pltx" is taken since ".pltx" begins with ".plt".
        if (StartsWithIgnoringCase(name, start) && dot != std::wstring::npos && dot >= start.size() &&
            StartsWithIgnoringCase(std::wstring_view(name).substr(dot), extension))
            names.push_back(name);
    }
    return names;
}

#endif

}  // namespace wayloom
