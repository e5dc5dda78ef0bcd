#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "frontend/core/ansi_text.h"
#include "frontend/core/batch_text.h"
#include "frontend/core/front_error.h"
#include "frontend/core/step_fields.h"

namespace wayloom {
namespace {

constexpr CodePages kRussian{1251, 866};
constexpr CodePages kWestern{1252, 850};

// The refusal's text, or "" when the conversion went through.
template <typename Action>
std::wstring Refusal(Action action)
{
    try {
        action();
    } catch (const StepRefused& refusal) {
        return refusal.Message();
    }
    return L"";
}

TEST(WindowText, AStepTakesOnlyWhatTheAnsiCodePageHoldsExactly)
{
    // WideToAnsi would give "?" or a look-alike letter: another file's name.
    struct Case {
        const wchar_t* text;
        CodePages pages;
        const char* bytes;  // nullptr: refused
    } cases[] = {
        {L"C:\\a b\\", kRussian, "C:\\a b\\"},
        {L"C:\\\u0451\u043b\u043a\u0430\\", kRussian, "C:\\\xb8\xeb\xea\xe0\\"},   // ёлка
        {L"C:\\\u0456\\", kRussian, "C:\\\xb3\\"},                                  // Ukrainian i
        {L"C:\\caf\u00e9\\", kRussian, nullptr},                                    // é
        {L"C:\\caf\u00e9\\", kWestern, "C:\\caf\xe9\\"},
        {L"C:\\\u0451\u043b\u043a\u0430\\", kWestern, nullptr},
        {L"C:\\\u0160\u0153\\", kWestern, "C:\\\x8a\x9c\\"},                        // Šœ
        {L"C:\\\u0107\\", kWestern, nullptr},                                       // ć, "c" by best fit
        {L"C:\\\u5730\u56fe\\", kRussian, nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring refusal = Refusal([&] {
            EXPECT_EQ(WideToAnsiForStep(c.text, c.pages), c.bytes ? c.bytes : "");
        });
        if (c.bytes) {
            EXPECT_EQ(refusal, L"") << c.pages.ansi;
        } else {
            EXPECT_NE(refusal.find(std::wstring(L"В пути \"") + c.text + L"\""), std::wstring::npos);
            EXPECT_NE(refusal.find(L"кодовой странице Windows (" + std::to_wstring(c.pages.ansi) + L")"),
                      std::wstring::npos);
        }
    }
}

TEST(WindowText, AStepRefusesOnlyForTheFieldsItReads)
{
    const std::wstring foreign = L"C:\\caf\u00e9\\t.plt";  // no é in code page 1251
    struct Case {
        int step;
        std::string FormFields::*field;
        bool prefixTicked;
        bool refused;
    } cases[] = {
        {1, &FormFields::Edit2, false, true},   {1, &FormFields::Edit5, false, true},
        {1, &FormFields::Edit8, false, false},  {1, &FormFields::Edit8, true, true},
        {1, &FormFields::Edit9, false, false},  {3, &FormFields::Edit13, false, true},
        {3, &FormFields::Edit2, false, false},  {4, &FormFields::Edit3, false, true},
        {4, &FormFields::Edit12, false, false}, {5, &FormFields::Edit14, false, true},
        {5, &FormFields::Edit2, false, true},   {5, &FormFields::Edit11, false, false},
        {6, &FormFields::Edit12, false, true},  {6, &FormFields::Edit2, false, false},
        {6, &FormFields::Edit7, false, false},
    };
    for (const auto& c : cases) {
        WindowTexts texts = {{&FormFields::Edit2, L"C:\\m.mp"}, {&FormFields::Edit12, L"C:\\p\\"},
                             {&FormFields::Edit8, L"m-"}};
        bool replaced = false;
        for (auto& [field, text] : texts) {
            if (field == c.field) {
                text = foreign;
                replaced = true;
            }
        }
        if (!replaced)
            texts.emplace_back(c.field, foreign);
        FormFields fields;
        fields.CheckBox3 = c.prefixTicked;
        const std::wstring refusal = Refusal([&] { ConvertForStep(texts, c.step, fields, kRussian); });
        if (c.refused) {
            EXPECT_NE(refusal.find(L"В пути \"" + foreign + L"\""), std::wstring::npos) << c.step;
        } else {
            EXPECT_EQ(refusal, L"") << c.step;
            EXPECT_EQ(fields.Edit12, c.field == &FormFields::Edit12 ? WideToAnsi(foreign) : "C:\\p\\");
        }
    }
}

TEST(WindowText, AStepConvertsExactlyTheFieldsItsBatchFilesHold)
{
    // A field that a step's lines hold but its conversion passes over would
    // reach them in best-fit letters; one converted exactly but not held
    // would refuse the step for a field it never uses. Every field is
    // changed in turn: the step's lines change exactly for the fields it
    // names.
    const std::string root = "C:\\W\\";
    const auto rules = [](const std::vector<TemplateRule>& list) {
        std::string text;
        for (const TemplateRule& rule : list)
            text += rule.marker + "=" + rule.value + "\n";
        return text;
    };
    const std::function<std::string(const FormFields&)> lines[] = {
        [&](const FormFields& f) {
            return rules(GleanerRules(f, root)) + GleanerBatchText(f, root) + GleanerClearLines(f);
        },
        nullptr,
        [&](const FormFields& f) { return SpliceworkFirstLine(f) + rules(SpliceworkRules(f, root)); },
        [](const FormFields& f) { return EdgeclipBatchText(f); },
        [](const FormFields& f) { return GapscoutBatchText(f); },
        [](const FormFields& f) { return PiecemillBatchText(f); },
    };
    const TextField all[] = {&FormFields::Edit2,  &FormFields::Edit4,  &FormFields::Edit5,
                             &FormFields::Edit8,  &FormFields::Edit9,  &FormFields::Edit13,
                             &FormFields::Edit1,  &FormFields::Edit3,  &FormFields::Edit6,
                             &FormFields::Edit7,  &FormFields::Edit10, &FormFields::Edit14,
                             &FormFields::Edit11, &FormFields::Edit12};
    for (const auto& [step, prefixTicked] :
         {std::pair{1, false}, std::pair{1, true}, std::pair{3, false}, std::pair{4, false},
          std::pair{5, false}, std::pair{6, false}}) {
        FormFields base;
        SetDefaultPaths(base, root);
        base.Edit2 = "C:\\maps\\city.img";
        base.Edit4 = "D:\\raw\\";
        base.Edit8 = "city-";
        base.CheckBox1 = true;
        base.CheckBox3 = prefixTicked;
        const std::vector<TextField> named = FieldsReadBy(step, prefixTicked).named;
        const std::string before = lines[step - 1](base);
        for (size_t i = 0; i < std::size(all); ++i) {
            FormFields changed = base;
            changed.*all[i] += "x";
            const bool isNamed = std::find(named.begin(), named.end(), all[i]) != named.end();
            EXPECT_EQ(lines[step - 1](changed) != before, isNamed)
                << "step " << step << ", field " << i << (prefixTicked ? ", prefix ticked" : "");
        }
    }
}

TEST(WindowText, TheProgramFolderIsNamedExactlyOrTheStartIsRefused)
{
    const std::wstring program = L"C:\\\u041c\u043e\u0438 \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b\\Wayloom.exe";
    EXPECT_EQ(RootDirOf(program, kRussian), "C:\\\xcc\xee\xe8 \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xfb\\");
    EXPECT_EQ(RootDirOf(L"C:\\caf\u00e9\\Wayloom.exe", kWestern), "C:\\caf\xe9\\");
    // A best fit would lead to "C:\cafe\" or "C:\?\", another folder or none.
    for (const auto& [path, pages] : {std::pair{L"C:\\caf\u00e9\\Wayloom.exe", kRussian},
                                      std::pair{program.c_str(), kWestern}}) {
        const std::wstring refusal = Refusal([&, p = path, cp = pages] { RootDirOf(p, cp); });
        const std::wstring folder(path, std::wstring_view(path).rfind(L'\\') + 1);
        EXPECT_NE(refusal.find(L"В пути к каталогу программы \"" + folder + L"\""), std::wstring::npos);
        EXPECT_NE(refusal.find(L"Перенесите программу в другой каталог"), std::wstring::npos);
    }
}

}  // namespace
}  // namespace wayloom
