#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trackmap::fuzz {

// The readers open files by name: the fuzz input is written to a scratch file
// of this process whose name ends in `extension`, and its wide name returned.
std::wstring WriteInputFile(const std::uint8_t* data, size_t size, const char* extension);

// Silences the console for the whole run; fuzzing prints nothing.
void SilenceConsole();

}  // namespace trackmap::fuzz
