#pragma once

#include <string>
#include <utility>
#include <vector>

#include "code_pages.h"
#include "form_fields.h"

namespace wayloom {

// The window's text fields as it shows them, each with the member of
// FormFields it fills.
using WindowTexts = std::vector<std::pair<std::string FormFields::*, std::wstring>>;

using TextField = std::string FormFields::*;

// The fields a step reads. Those it names in its batch files must name
// exactly what the user sees; those its checks only compare with another
// field lead to no file of their own, so a name the code page cannot hold
// is no reason to refuse the step: the comparison then finds nothing.
struct StepReads {
    std::vector<TextField> named;
    std::vector<TextField> compared;
};
StepReads FieldsReadBy(int step, bool prefixTicked);

// The window's texts as step `step` (1 to 6) takes them into `fields`,
// whose tick boxes are set already. A path field loses the double quotes
// that Explorer's "Copy as path" puts around it, here and only here, so that
// the checks and the batch files see one name; no Windows name holds one.
// A named field that its code page cannot hold refuses the step
// (WideToAnsiForStep); a compared one is then left empty; the others the
// step never reads, so they take what WideToAnsi gives.
void ConvertForStep(const WindowTexts& texts, int step, FormFields& fields,
                    CodePages pages = SystemCodePages());

}  // namespace wayloom
