#include "label_text.h"

namespace trackmap {

void AppendLabel(std::string& out, std::string_view label, std::initializer_list<LabelSubstitute> substitutes)
{
    const size_t start = out.size();
    out += label;
    for (size_t i = start; i < out.size(); ++i) {
        for (const LabelSubstitute& substitute : substitutes) {
            if (out[i] == substitute.separator) {
                out[i] = substitute.replacement;
                break;
            }
        }
    }
}

}  // namespace trackmap
