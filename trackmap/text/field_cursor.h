#pragma once

#include <string_view>

#include "number_text.h"

namespace trackmap {

// Walks the numeric fields of one line of an OziExplorer file. A separator
// is any one character after optional blanks: OziExplorer writes commas with
// blanks around them, other programs semicolons.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : pos_(line.data()), end_(line.data() + line.size()) {}

    bool Number(double& value) { return ParseClassicDouble(pos_, end_, value); }

    bool Separator()
    {
        pos_ = SkipClassicSpace(pos_, end_);
        if (pos_ == end_)
            return false;
        ++pos_;
        return true;
    }

    char FirstNonBlank()
    {
        pos_ = SkipClassicSpace(pos_, end_);
        return pos_ == end_ ? '\0' : *pos_++;
    }

private:
    const char* pos_;
    const char* end_;
};

}  // namespace trackmap
