#include <gtest/gtest.h>

#include "frontend/core/ansi_text.h"
#include "frontend/core/batch_text.h"
#include "frontend/core/front_error.h"

namespace wayloom {
namespace {

const std::string kRoot = "C:\\W\\";

FormFields DefaultFields()
{
    FormFields fields;
    SetDefaultPaths(fields, kRoot);
    fields.Edit2 = "C:\\maps\\city.img";
    fields.Edit4 = "D:\\raw tracks\\";
    fields.Edit8 = "city-";
    return fields;
}

TEST(FormFields, DefaultPathsLieUnderTheProgramFolder)
{
    FormFields fields;
    SetDefaultPaths(fields, kRoot);
    EXPECT_EQ(fields.Edit5, "C:\\W\\tracktowgs\\");
    EXPECT_EQ(fields.Edit9, "C:\\W\\sources\\");
    EXPECT_EQ(fields.Edit1, "C:\\W\\Result\\result.plt");
    EXPECT_EQ(fields.Edit13, "C:\\W\\Result\\result.plt");
    EXPECT_EQ(fields.Edit3, "C:\\W\\Result\\result_trim.plt");
    EXPECT_EQ(fields.Edit6, "C:\\W\\Result\\result_trim.plt");
    EXPECT_EQ(fields.Edit7, "C:\\W\\Result\\result_frag.plt");
    EXPECT_EQ(fields.Edit11, "C:\\W\\Result\\result_frag.plt");
    EXPECT_EQ(fields.Edit12, "C:\\W\\ResultTracks\\");
    EXPECT_EQ(fields.Edit10, "15");
    EXPECT_EQ(fields.Edit14, "300");
    EXPECT_EQ(RootDirOf("C:\\Program Files\\W\\Wayloom.exe"), "C:\\Program Files\\W\\");
    EXPECT_EQ(RootDirOf("C:\\Wayloom.exe"), "C:\\");
}

TEST(MapPrefix, IsTheFileNameWithoutExtension)
{
    struct Case {
        const char* map;
        const char* prefix;
    } cases[] = {
        {"C:\\maps\\city.img", "city-"},   {"C:\\maps\\my.city.mp", "my.city-"},
        {"C:city.mp", "city-"},            {"city", "city-"},
        {"C:\\maps.v2\\city", "city-"},    {"", "-"},
        {"C:\\maps\\", "-"},               {"C:\\maps\\.img", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapPrefix(c.map), c.prefix) << c.map;
}

TEST(Quoting, KeepsEveryPathOneArgument)
{
    EXPECT_EQ(ShellQuoted("C:\\a b\\"), "\"C:\\a b\\\"");
    EXPECT_EQ(ShellQuoted("\"C:\\a b\\c.mp\""), "\"C:\\a b\\c.mp\"");
    EXPECT_EQ(ShellQuoted(""), "");
    EXPECT_EQ(ShellQuoted("\"\""), "\"\"");
    EXPECT_EQ(ProgramQuoted(""), "");
    EXPECT_EQ(ProgramQuoted("C:\\a b\\c.plt"), "\"C:\\a b\\c.plt\"");
    EXPECT_EQ(ProgramQuoted("C:\\a b\\"), "\"C:\\a b\\\\\"");
    EXPECT_EQ(ProgramQuoted("C:\\\\"), "\"C:\\\\\\\\\"");
    EXPECT_EQ(ProgramQuoted("\"C:\\x\\\""), "\"C:\\x\\\\\"");
}

TEST(Step1, BatchRunsTheFilledTemplateInTheRawTracksFolder)
{
    FormFields fields = DefaultFields();
    EXPECT_EQ(GleanerBatchText(fields, kRoot),
              "copy \"C:\\W\\Gleaner_run.cmd\" \"D:\\raw tracks\\\"\r\n"
              "copy \"C:\\W\\Edgeclip.exe\" \"D:\\raw tracks\\\"\r\n"
              "\"D:\\raw tracks\\Gleaner_run.cmd\" \"C:\\maps\\city.img\" \r\n"
              "exit\r\n");

    fields.CheckBox1 = true;
    fields.CheckBox3 = true;
    EXPECT_EQ(GleanerBatchText(fields, kRoot),
              "del \"C:\\W\\tracktowgs\\*.plt\"\r\n"
              "del \"C:\\W\\tracktowgs\\*.mps\"\r\n"
              "del \"C:\\W\\tracktowgs\\*.gdb\"\r\n"
              "copy \"C:\\W\\Gleaner_run.cmd\" \"D:\\raw tracks\\\"\r\n"
              "copy \"C:\\W\\Edgeclip.exe\" \"D:\\raw tracks\\\"\r\n"
              "\"D:\\raw tracks\\Gleaner_run.cmd\" \"C:\\maps\\city.img\" \"city-\"\r\n"
              "exit\r\n");

    fields.Edit8.clear();
    EXPECT_NE(GleanerBatchText(fields, kRoot).find("\"C:\\maps\\city.img\" \r\n"),
              std::string::npos);
}

TEST(Step1, CleanUpLinesNameWhatTheStepLeftInTheRawTracksFolder)
{
    FormFields fields = DefaultFields();
    EXPECT_EQ(GleanerClearLines(fields), "del \"D:\\raw tracks\\Gleaner_run.cmd\"\r\n"
                                         "del \"D:\\raw tracks\\Edgeclip.exe\"\r\n"
                                         "del \"D:\\raw tracks\\~Gleaner.cmd.bat\"\r\n");
    fields.Edit4.clear();
    EXPECT_EQ(GleanerClearLines(fields), "del \"~Gleaner.cmd.bat\"\r\n");
    EXPECT_EQ(GleanerRules(DefaultFields(), kRoot).size(), 3u);
}

TEST(Steps, ToolLinesQuoteEveryPath)
{
    const FormFields fields = DefaultFields();
    EXPECT_EQ(SpliceworkFirstLine(fields), "del \"C:\\W\\Result\\result.plt\"");
    EXPECT_EQ(EdgeclipBatchText(fields),
              "Edgeclip.exe \"C:\\maps\\city.img\" \"C:\\W\\Result\\result.plt\" "
              "\"C:\\W\\Result\\result_trim.plt\"\r\n");
    EXPECT_EQ(GapscoutBatchText(fields),
              "Gapscout.exe --proximity=15 --tail=300 \"C:\\maps\\city.img\" "
              "\"C:\\W\\Result\\result_trim.plt\" \"C:\\W\\Result\\result_frag.plt\"\r\n");
    EXPECT_EQ(PiecemillBatchText(fields),
              "del \"C:\\W\\ResultTracks\\*.plt\"\r\n"
              "Piecemill.exe \"C:\\W\\Result\\result_frag.plt\" \"C:\\W\\ResultTracks\\\\\"\r\n");
    EXPECT_EQ(FinalClearLines(),
              "del Splicework_run.cmd\r\ndel Gleaner_run.cmd\r\ndel ~Edgeclip.bat\r\n"
              "del ~Gapscout.bat\r\ndel ~Piecemill.bat\r\nexit\r\n");
}

TEST(Steps, SpinTextsGoIntoTheLineUnchanged)
{
    FormFields fields = DefaultFields();
    fields.Edit10 = "1.5";
    fields.Edit14 = "abc";
    EXPECT_EQ(GapscoutBatchText(fields).rfind("Gapscout.exe --proximity=1.5 --tail=abc \"", 0), 0u);
}

TEST(Steps, AnEmptyFieldLeavesItsArgumentOut)
{
    // The tool then reports too few arguments instead of reading an empty
    // name as a file.
    using Text = std::string (*)(const FormFields&);
    const Text gleaner = [](const FormFields& f) { return GleanerBatchText(f, kRoot); };
    const Text splicework = [](const FormFields& f) { return SpliceworkFirstLine(f); };
    const Text edgeclip = [](const FormFields& f) { return EdgeclipBatchText(f); };
    const Text gapscout = [](const FormFields& f) { return GapscoutBatchText(f); };
    const Text piecemill = [](const FormFields& f) { return PiecemillBatchText(f); };
    struct Case {
        std::string FormFields::*field;
        Text text;
        const char* expected;
    } cases[] = {
        {&FormFields::Edit4, gleaner,
         "copy \"C:\\W\\Gleaner_run.cmd\" \r\n"
         "copy \"C:\\W\\Edgeclip.exe\" \r\n"
         "\"Gleaner_run.cmd\" \"C:\\maps\\city.img\" \r\n"
         "exit\r\n"},
        {&FormFields::Edit2, gleaner,
         "copy \"C:\\W\\Gleaner_run.cmd\" \"D:\\raw tracks\\\"\r\n"
         "copy \"C:\\W\\Edgeclip.exe\" \"D:\\raw tracks\\\"\r\n"
         "\"D:\\raw tracks\\Gleaner_run.cmd\"  \r\n"
         "exit\r\n"},
        {&FormFields::Edit13, splicework, "del "},
        {&FormFields::Edit2, edgeclip,
         "Edgeclip.exe  \"C:\\W\\Result\\result.plt\" \"C:\\W\\Result\\result_trim.plt\"\r\n"},
        {&FormFields::Edit3, edgeclip,
         "Edgeclip.exe \"C:\\maps\\city.img\" \"C:\\W\\Result\\result.plt\" \r\n"},
        {&FormFields::Edit2, gapscout,
         "Gapscout.exe --proximity=15 --tail=300  \"C:\\W\\Result\\result_trim.plt\" "
         "\"C:\\W\\Result\\result_frag.plt\"\r\n"},
        {&FormFields::Edit11, piecemill,
         "del \"C:\\W\\ResultTracks\\*.plt\"\r\n"
         "Piecemill.exe  \"C:\\W\\ResultTracks\\\\\"\r\n"},
        {&FormFields::Edit12, piecemill,
         "del \"*.plt\"\r\n"
         "Piecemill.exe \"C:\\W\\Result\\result_frag.plt\" \r\n"},
    };
    for (const auto& c : cases) {
        FormFields fields = DefaultFields();
        (fields.*c.field).clear();
        EXPECT_EQ(c.text(fields), c.expected);
    }
}

TEST(FillTemplate, ReplacesMarkerLinesInRuleOrder)
{
    const std::string templateText =
        "@echo off\r\n"
        "\r\n"
        "   @set root=old\r\n"
        "rem @set temp_dir is filled in\r\n"
        "@set rootdir=x\r\n"
        "@SET ROOT=kept\r\n"
        "\t@set result_folder=\r\n"
        "exit\x1a junk";
    const std::vector<TemplateRule> rules = {
        {"@set root", "C:\\W\\"}, {"@set temp_dir", "D:\\raw\\"}, {"@set result_folder", "E:\\"}};
    EXPECT_EQ(FillTemplate(templateText, std::nullopt, rules),
              "@echo off\r\n"
              "@set root=C:\\W\\\r\n"
              "@set temp_dir=D:\\raw\\\r\n"
              "@set root=C:\\W\\\r\n"
              "@SET ROOT=kept\r\n"
              "@set result_folder=E:\\\r\n"
              "exit\r\n");
    // A value that holds a later marker is replaced again by that rule.
    EXPECT_EQ(FillTemplate("@set root\n", std::string("del x"),
                           {{"@set root", "@set files_dir"}, {"@set files_dir", "F:\\"}}),
              "del x\r\n@set files_dir=F:\\\r\n");
    EXPECT_EQ(FillTemplate("", std::string("del \"a\""), {}), "del \"a\"\r\n");
}

// Cyrillic names as a Russian system holds them (code page 1251) and as its
// command interpreter reads them (866).
const BatchEncoder kRussian({1251, 866});
const std::string kProgramAnsi = "C:\\\xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe0\\";  // "C:\Программа\"
const std::string kProgramOem = "C:\\\x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0\\";
const std::string kMapAnsi = "D:\\\xea\xe0\xf0\xf2\xfb\\\xe3\xee\xf0\xee\xe4.mp";  // "D:\карты\город.mp"
const std::string kMapOem = "D:\\\xaa\xa0\xe0\xe2\xeb\\\xa3\xae\xe0\xae\xa4.mp";
const std::string kRawAnsi = "E:\\\xf1\xfb\xf0\xfb\xe5 \xf2\xf0\xe5\xea\xe8\\";  // "E:\сырые треки\"
const std::string kRawOem = "E:\\\xe1\xeb\xe0\xeb\xa5 \xe2\xe0\xa5\xaa\xa8\\";
const std::string kPrefixAnsi = "\xe3\xee\xf0\xee\xe4-";  // город-
const std::string kPrefixOem = "\xa3\xae\xe0\xae\xa4-";

FormFields RussianFields()
{
    FormFields fields;
    SetDefaultPaths(fields, kProgramAnsi);
    fields.Edit2 = kMapAnsi;
    fields.Edit4 = kRawAnsi;
    fields.Edit8 = kPrefixAnsi;
    fields.CheckBox1 = true;
    fields.CheckBox3 = true;
    return fields;
}

TEST(CyrillicPaths, EveryBatchLineIsInTheInterpretersCodePage)
{
    const FormFields fields = RussianFields();
    const std::string& P = kProgramOem;
    EXPECT_EQ(GleanerBatchText(fields, kProgramAnsi, kRussian),
              "del \"" + P + "tracktowgs\\*.plt\"\r\n"
              "del \"" + P + "tracktowgs\\*.mps\"\r\n"
              "del \"" + P + "tracktowgs\\*.gdb\"\r\n"
              "copy \"" + P + "Gleaner_run.cmd\" \"" + kRawOem + "\"\r\n"
              "copy \"" + P + "Edgeclip.exe\" \"" + kRawOem + "\"\r\n"
              "\"" + kRawOem + "Gleaner_run.cmd\" \"" + kMapOem + "\" \"" + kPrefixOem + "\"\r\n"
              "exit\r\n");
    EXPECT_EQ(GleanerClearLines(fields, kRussian), "del \"" + kRawOem + "Gleaner_run.cmd\"\r\n"
                                                   "del \"" + kRawOem + "Edgeclip.exe\"\r\n"
                                                   "del \"" + kRawOem + "~Gleaner.cmd.bat\"\r\n");
    const auto values = [](const std::vector<TemplateRule>& rules) {
        std::vector<std::string> text;
        for (const TemplateRule& rule : rules)
            text.push_back(rule.marker + "=" + rule.value);
        return text;
    };
    EXPECT_EQ(values(GleanerRules(fields, kProgramAnsi, kRussian)),
              (std::vector<std::string>{"@set root=" + P, "@set temp_dir=" + kRawOem,
                                        "@set result_folder=" + P + "tracktowgs\\"}));
    EXPECT_EQ(SpliceworkFirstLine(fields, kRussian), "del \"" + P + "Result\\result.plt\"");
    EXPECT_EQ(values(SpliceworkRules(fields, kProgramAnsi, kRussian)),
              (std::vector<std::string>{"@set root=" + P, "@set files_dir=" + P + "sources\\",
                                        "@set joined_track=" + P + "Result\\result.plt"}));
    EXPECT_EQ(EdgeclipBatchText(fields, kRussian),
              "Edgeclip.exe \"" + kMapOem + "\" \"" + P + "Result\\result.plt\" \"" + P +
                  "Result\\result_trim.plt\"\r\n");
    EXPECT_EQ(GapscoutBatchText(fields, kRussian),
              "Gapscout.exe --proximity=15 --tail=300 \"" + kMapOem + "\" \"" + P +
                  "Result\\result_trim.plt\" \"" + P + "Result\\result_frag.plt\"\r\n");
    EXPECT_EQ(PiecemillBatchText(fields, kRussian),
              "del \"" + P + "ResultTracks\\*.plt\"\r\n"
              "Piecemill.exe \"" + P + "Result\\result_frag.plt\" \"" + P + "ResultTracks\\\\\"\r\n");
}

TEST(CyrillicPaths, PercentIsDoubledAndSetLinesEscapeTheInterpretersSigns)
{
    // The interpreter expands "%" on every line of a batch file, and reads
    // "&", "|", "<", ">" and "^" of an unquoted "set" line as its own.
    FormFields fields = DefaultFields();
    fields.Edit9 = "C:\\100% & <more> | ^x\\";
    fields.Edit13 = "C:\\50%\\j.plt";
    fields.Edit10 = "15%";
    EXPECT_EQ(SpliceworkRules(fields, kRoot, kRussian)[1].value, "C:\\100%% ^& ^<more^> ^| ^^x\\");
    EXPECT_EQ(SpliceworkFirstLine(fields, kRussian), "del \"C:\\50%%\\j.plt\"");
    EXPECT_EQ(GapscoutBatchText(fields, kRussian).rfind("Gapscout.exe --proximity=15%% --tail=300 ", 0),
              0u);
    fields.Edit9 = "\"C:\\a b\\\"";
    EXPECT_EQ(SpliceworkRules(fields, kRoot, kRussian)[1].value, "C:\\a b\\");
}

TEST(CyrillicPaths, APathTheInterpreterCannotReadIsRefused)
{
    struct Case {
        const char* map;   // code page 1251
        const wchar_t* shown;
    } cases[] = {
        {"D:\\\xb3\\m.mp", L"D:\\\u0456\\m.mp"},  // Ukrainian i, a Latin i by best fit
        {"D:\\\xab\xea\xe0\xf0\xf2\xfb\xbb.mp", L"D:\\\u00ab\u043a\u0430\u0440\u0442\u044b\u00bb.mp"},
    };
    for (const auto& c : cases) {
        FormFields fields = RussianFields();
        fields.Edit2 = c.map;
        try {
            EdgeclipBatchText(fields, kRussian);
            ADD_FAILURE() << "not refused: " << c.map;
        } catch (const StepRefused& refusal) {
            EXPECT_NE(refusal.Message().find(c.shown), std::wstring::npos);
            EXPECT_NE(refusal.Message().find(L"(866)"), std::wstring::npos);
        }
    }
    // Not UTF-8 where the system's text is UTF-8.
    EXPECT_THROW(BatchEncoder({65001, 65001})("C:\\\xff\\"), StepRefused);
}


TEST(MessageBoxText, AddsAFullStopAfterLettersAndDigits)
{
    EXPECT_EQ(MessageBoxText("File not found"), "File not found.");
    EXPECT_EQ(MessageBoxText("'1.5' is not a valid integer value"),
              "'1.5' is not a valid integer value.");
    EXPECT_EQ(MessageBoxText("Done."), "Done.");
    EXPECT_EQ(MessageBoxText("value '"), "value '");
    EXPECT_EQ(MessageBoxText(IoErrorText(32)), "I/O error 32.");
    EXPECT_EQ(IoErrorText(5), "File access denied");
}

}  // namespace
}  // namespace wayloom
