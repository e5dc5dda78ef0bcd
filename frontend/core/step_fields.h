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

// The window's texts as step `step` (1 to 6) takes them into `fields`,
// whose tick boxes are set already. The fields the step reads must name
// exactly what the user sees (WideToAnsiForStep refuses the step
// otherwise); the others it never reads, so they are no reason to refuse
// it and take what WideToAnsi gives.
void ConvertForStep(const WindowTexts& texts, int step, FormFields& fields,
                    CodePages pages = SystemCodePages());

}  // namespace wayloom
