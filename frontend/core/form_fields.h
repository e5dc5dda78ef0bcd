#pragma once

#include <string>
#include <string_view>

#include "code_pages.h"

namespace wayloom {

// The texts and ticks of the window's fields, 8-bit text in the ANSI code
// page, named after the controls that hold them.
struct FormFields {
    std::string Edit2;         // map file (steps 1, 4, 5)
    std::string Edit4;         // raw-tracks folder (step 1)
    std::string Edit5;         // folder that receives the tracks found (step 1)
    bool CheckBox1 = false;    // empty the Edit5 folder of tracks before the search
    bool CheckBox3 = false;    // pass the prefix to step 1
    std::string Edit8;         // the prefix
    std::string Edit9;         // folder of the tracks to join (step 3)
    std::string Edit13;        // joined track (step 3)
    std::string Edit1;         // track to trim (step 4)
    std::string Edit3;         // trimmed track (step 4)
    std::string Edit6;         // track to examine (step 5)
    std::string Edit7;         // track of the fragments that match no road (step 5)
    std::string Edit10 = "15"; // proximity in metres (step 5)
    std::string Edit14 = "300";// tail in metres (step 5)
    std::string Edit11;        // track to split (step 6)
    std::string Edit12;        // folder of the pieces, also their name prefix (step 6)
    int top = 210;             // the window's position on the screen
    int left = 407;
};

// The spin controls' range.
constexpr int kSpinMin = 0;
constexpr int kSpinMax = 999;

// The program's folder followed by "\", from the program file's full name.
std::string RootDirOf(std::string_view programPath);
// The same from the name the system gives, in the ANSI code page of `pages`.
// A folder that code page cannot name exactly throws StepRefused: a
// look-alike name would lead to another folder, or to none.
std::string RootDirOf(std::wstring_view programPath, CodePages pages);

// Sets the path fields to their places under the program's folder.
void SetDefaultPaths(FormFields& fields, const std::string& rootDir);

// The map file's name without folder and extension, followed by "-".
std::string MapPrefix(std::string_view map);

}  // namespace wayloom
