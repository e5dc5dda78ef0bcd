#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trackmap::fuzz {

// What every reader target shares. The readers open files by name, as the
// tools do; each input is served to them from memory under one name with the
// reader's extension, so no file is written and read back per input (that
// cost far more than the reading). Making it silences the console for the
// whole run: fuzzing prints nothing.
class ReaderInput {
public:
    explicit ReaderInput(const char* extension);

    // The name under which the reader finds `data`, until the next call.
    const std::wstring& Serve(const std::uint8_t* data, size_t size);

private:
    std::wstring name_;
};

}  // namespace trackmap::fuzz
