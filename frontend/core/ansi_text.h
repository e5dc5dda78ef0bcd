#pragma once

#include <string>
#include <string_view>

#include "code_pages.h"

namespace wayloom {

// The front-end keeps paths and file contents as 8-bit text in the system's
// ANSI code page, while the window shows wide text. On Linux the system's
// 8-bit encoding is UTF-8.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

// The window's text as a step takes it, in the ANSI code page of `pages`,
// which must name exactly what the user sees: a character the code page
// cannot hold, which WideToAnsi would turn into a look-alike or "?", throws
// StepRefused.
std::string WideToAnsiForStep(std::wstring_view text, CodePages pages = SystemCodePages());

}  // namespace wayloom
