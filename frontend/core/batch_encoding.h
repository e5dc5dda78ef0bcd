#pragma once

#include <string>
#include <string_view>

namespace wayloom {

// The code page of the text the window holds and the one the command
// interpreter reads batch files in: the console's, the OEM code page, not
// the ANSI one the window and tools.ini use.
struct CodePages {
    unsigned ansi;
    unsigned oem;
};

// This system's pair. Linux has no command interpreter of its own; there
// both are UTF-8, the system's 8-bit encoding.
CodePages SystemCodePages();

// Turns text the window holds into the bytes from which the command
// interpreter reads it back unchanged: recoded into the interpreter's code
// page, every "%" doubled since the interpreter expands "%" on every line.
// Text it cannot hold exactly throws StepRefused: a look-alike letter would
// name another file.
class BatchEncoder {
public:
    explicit BatchEncoder(CodePages pages = SystemCodePages()) : pages_(pages) {}

    std::string operator()(std::string_view text) const;

private:
    CodePages pages_;
};

}  // namespace wayloom
