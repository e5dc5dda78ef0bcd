#pragma once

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

}  // namespace wayloom
