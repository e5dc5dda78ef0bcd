#include "step_fields.h"

#include <algorithm>

#include "ansi_text.h"

namespace wayloom {

namespace {

using Field = std::string FormFields::*;

std::vector<Field> FieldsReadBy(int step, const FormFields& fields)
{
    switch (step) {
    case 1:
        if (fields.CheckBox3)
            return {&FormFields::Edit2, &FormFields::Edit4, &FormFields::Edit5, &FormFields::Edit8};
        return {&FormFields::Edit2, &FormFields::Edit4, &FormFields::Edit5};
    case 3: return {&FormFields::Edit9, &FormFields::Edit13};
    case 4: return {&FormFields::Edit2, &FormFields::Edit1, &FormFields::Edit3};
    case 5:
        return {&FormFields::Edit2, &FormFields::Edit6, &FormFields::Edit7, &FormFields::Edit10,
                &FormFields::Edit14};
    case 6: return {&FormFields::Edit11, &FormFields::Edit12};
    default: return {};
    }
}

}  // namespace

void ConvertForStep(const WindowTexts& texts, int step, FormFields& fields, CodePages pages)
{
    const std::vector<Field> read = FieldsReadBy(step, fields);
    for (const auto& [field, text] : texts) {
        const bool used = std::find(read.begin(), read.end(), field) != read.end();
        fields.*field = used ? WideToAnsiForStep(text, pages) : WideToAnsi(text);
    }
}

}  // namespace wayloom
