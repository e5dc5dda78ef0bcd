#pragma once

#include <windows.h>

#include <string>

namespace wayloom {

// A file dialog that remembers the file last chosen through it and shows it
// the next time it opens.
class FileDialog {
public:
    enum class Kind { Open, Save };
    // `filter` holds description and patterns separated by "|".
    FileDialog(Kind kind, const wchar_t* filter, DWORD flags);

    void SetInitialFolder(std::wstring folder) { initialFolder_ = std::move(folder); }
    // True when the user confirmed a file; `chosen` is its full name.
    bool Execute(HWND owner, std::wstring& chosen);

private:
    Kind kind_;
    std::wstring filter_;
    DWORD flags_;
    std::wstring initialFolder_;
    std::wstring lastFile_;
};

// The shell's folder dialog; true when a folder was chosen, `chosen` is its
// path followed by "\".
bool PickFolder(HWND owner, std::wstring& chosen);

}  // namespace wayloom
