#pragma once

#include <string>
#include <string_view>

#include "trackmap/platform/file.h"

namespace wayloom {

// The front-end's file access. Names are 8-bit text in the ANSI code page;
// relative names resolve against the current folder. Every failure throws a
// FrontError with the run-time's text for it.

bool FileExists(const std::string& name);
bool FolderExists(const std::string& name);

std::string ReadTextFile(const std::string& name);

// Creates the file anew (replacing an older one) holding `text`.
void WriteTextFile(const std::string& name, std::string_view text);

// A file created anew and kept open for appending while the program runs.
// No other process may open it meanwhile, so a second copy of the program
// cannot spoil it.
class HeldTextFile {
public:
    void Create(const std::string& name);
    bool IsOpen() const { return file_ != nullptr; }
    void Append(std::string_view text);
    void Close();

private:
    trackmap::FilePtr file_;
};

// Makes `folder` and every folder above it that is missing, as "mkdir"
// does; false when it is not a folder afterwards.
bool MakeFolders(const std::string& folder);

// Makes `folder` the process's current folder; false when it cannot be.
bool SetCurrentFolder(const std::string& folder);

}  // namespace wayloom
