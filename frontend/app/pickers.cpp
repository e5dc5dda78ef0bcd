#include "pickers.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

namespace wayloom {

namespace {
// Longer than any path the dialogs return.
constexpr DWORD kFileNameCharacters = 32768;
}  // namespace

FileDialog::FileDialog(Kind kind, const wchar_t* filter, DWORD flags)
    : kind_(kind), filter_(filter), flags_(flags)
{
    for (wchar_t& c : filter_) {
        if (c == L'|')
            c = L'\0';
    }
    filter_.push_back(L'\0');
}

bool FileDialog::Execute(HWND owner, std::wstring& chosen)
{
    std::vector<wchar_t> name(kFileNameCharacters, L'\0');
    lastFile_.copy(name.data(), std::min<size_t>(lastFile_.size(), name.size() - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kFileNameCharacters;
    dialog.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder_.c_str();
    dialog.Flags = flags_ | OFN_EXPLORER;
    const BOOL confirmed = kind_ == Kind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!confirmed)
        return false;
    lastFile_ = name.data();
    chosen = lastFile_;
    return true;
}

bool PickFolder(HWND owner, std::wstring& chosen)
{
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = L"Please specify a directory";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
    if (!item)
        return false;
    wchar_t path[MAX_PATH + 1] = {};
    SHGetPathFromIDListW(item, path);
    CoTaskMemFree(item);
    chosen = std::wstring(path) + L"\\";
    return true;
}

}  // namespace wayloom
