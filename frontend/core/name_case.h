#pragma once

#include <string_view>

namespace wayloom {

// File names compared as Windows compares them: blind to the case of every
// letter its code pages hold, Cyrillic, Greek and accented Latin ones too,
// not only of A to Z.
bool EqualIgnoringCase(std::wstring_view first, std::wstring_view second);
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start);

}  // namespace wayloom
