#pragma once

#include <string>
#include <string_view>

#include "code_pages.h"

namespace wayloom {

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
