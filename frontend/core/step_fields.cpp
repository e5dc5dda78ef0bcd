/*
 * Decides which window fields a step reads and converts the window's wide texts into the 8-bit
 * fields before a step runs. FieldsReadBy sorts fields into those a step names in its lines and
 * those it only compares; ConvertForStep uses the step's own conversion for the first, exact ANSI
 * encoding for the second and plain conversion for the rest, after dropping quotes from path
 * texts.
 */
#include "step_fields.h"

#include <algorithm>

#include "ansi_text.h"
#include "trackmap/platform/code_page.h"

namespace wayloom {

namespace {

bool Holds(const std::vector<TextField>& fields, TextField field)
{
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// The spin texts and the prefix are no paths.
bool IsPathField(TextField field)
{
    return field != &FormFields::Edit8 && field != &FormFields::Edit10 && field != &FormFields::Edit14;
}

std::wstring WithoutQuotes(std::wstring_view text)
{
    std::wstring kept;
    for (wchar_t c : text) {
        if (c != L'"')
            kept += c;
    }
    return kept;
}

}  // namespace

StepReads FieldsReadBy(int step, bool prefixTicked)
{
    switch (step) {
    case 1:
        // The prefix is read only when its box is ticked.
        if (prefixTicked)
            return {{&FormFields::Edit2, &FormFields::Edit4, &FormFields::Edit5, &FormFields::Edit8}, {}};
        return {{&FormFields::Edit2, &FormFields::Edit4, &FormFields::Edit5}, {}};
    case 3: return {{&FormFields::Edit9, &FormFields::Edit13}, {}};
    case 4: return {{&FormFields::Edit2, &FormFields::Edit1, &FormFields::Edit3}, {}};
    case 5:
        return {{&FormFields::Edit2, &FormFields::Edit6, &FormFields::Edit7, &FormFields::Edit10,
                 &FormFields::Edit14},
                {}};
    case 6:
        // The piece folder must be none of the folders of whole tracks.
        return {{&FormFields::Edit11, &FormFields::Edit12},
                {&FormFields::Edit4, &FormFields::Edit5, &FormFields::Edit9}};
    // Step 2 and any other number read no field, so every text then gets the plain conversion.
    default: return {};
    }
}

void ConvertForStep(const WindowTexts& texts, int step, FormFields& fields, CodePages pages)
{
    // The prefix tick must already be set in `fields`, since it chooses step 1's list.
    const StepReads reads = FieldsReadBy(step, fields.CheckBox3);
    for (const auto& [field, shown] : texts) {
        const std::wstring text = IsPathField(field) ? WithoutQuotes(shown) : shown;
        if (Holds(reads.named, field))
            fields.*field = WideToAnsiForStep(text, pages);
        else if (Holds(reads.compared, field))
            fields.*field = trackmap::EncodeCodePageExactly(text, pages.ansi).value_or("");
        else
            fields.*field = WideToAnsi(text);
    }
}

}  // namespace wayloom
