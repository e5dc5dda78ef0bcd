#include "batch_text.h"

#include <initializer_list>

namespace wayloom {

namespace {

std::string WithoutQuotes(std::string_view path)
{
    std::string text;
    for (char c : path) {
        if (c != '"')
            text += c;
    }
    return text;
}

// A "set" line stands unquoted: the characters the interpreter would take
// for its own are escaped.
std::string SetLineValue(std::string_view path)
{
    std::string text;
    for (char c : WithoutQuotes(path)) {
        if (c == '^' || c == '&' || c == '|' || c == '<' || c == '>')
            text += '^';
        text += c;
    }
    return text;
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace

std::string ShellQuoted(std::string_view path)
{
    if (path.empty())
        return {};
    return "\"" + WithoutQuotes(path) + "\"";
}

std::string ProgramQuoted(std::string_view path)
{
    if (path.empty())
        return {};
    std::string text = WithoutQuotes(path);
    const size_t lastOther = text.find_last_not_of('\\');
    const size_t trailing = text.size() - (lastOther == std::string::npos ? 0 : lastOther + 1);
    text.append(trailing, '\\');
    return "\"" + text + "\"";
}

std::vector<TemplateRule> GleanerRules(const FormFields& fields, const std::string& rootDir,
                                       const BatchEncoder& encode)
{
    return {{"@set root", SetLineValue(encode(rootDir))},
            {"@set temp_dir", SetLineValue(encode(fields.Edit4))},
            {"@set result_folder", SetLineValue(encode(fields.Edit5))}};
}

std::string GleanerBatchText(const FormFields& fields, const std::string& rootDir,
                             const BatchEncoder& encode)
{
    const auto shell = [&](const std::string& path) { return ShellQuoted(encode(path)); };
    std::string text;
    if (fields.CheckBox1) {
        text += Lines({"del " + shell(fields.Edit5 + "*.plt"), "del " + shell(fields.Edit5 + "*.mps"),
                       "del " + shell(fields.Edit5 + "*.gdb")});
    }
    const std::string prefix = fields.CheckBox3 ? fields.Edit8 : std::string();
    return text + Lines({"copy " + shell(rootDir + kGleanerRunFile) + " " + shell(fields.Edit4),
                         "copy " + shell(rootDir + kTrimmerProgram) + " " + shell(fields.Edit4),
                         shell(fields.Edit4 + kGleanerRunFile) + " " + shell(fields.Edit2) + " " +
                             shell(prefix),
                         "exit"});
}

std::string GleanerClearLines(const FormFields& fields, const BatchEncoder& encode)
{
    const auto del = [&](const std::string& path) { return "del " + ShellQuoted(encode(path)); };
    std::string text;
    if (!fields.Edit4.empty())
        text += Lines({del(fields.Edit4 + kGleanerRunFile), del(fields.Edit4 + kTrimmerProgram)});
    return text + Lines({del(fields.Edit4 + kGleanerBatchFile)});
}

std::string SpliceworkFirstLine(const FormFields& fields, const BatchEncoder& encode)
{
    return "del " + ShellQuoted(encode(fields.Edit13));
}

std::vector<TemplateRule> SpliceworkRules(const FormFields& fields, const std::string& rootDir,
                                          const BatchEncoder& encode)
{
    return {{"@set root", SetLineValue(encode(rootDir))},
            {"@set files_dir", SetLineValue(encode(fields.Edit9))},
            {"@set joined_track", SetLineValue(encode(fields.Edit13))}};
}

std::string EdgeclipBatchText(const FormFields& fields, const BatchEncoder& encode)
{
    const auto arg = [&](const std::string& path) { return ProgramQuoted(encode(path)); };
    return Lines({"Edgeclip.exe " + arg(fields.Edit2) + " " + arg(fields.Edit1) + " " +
                  arg(fields.Edit3)});
}

std::string GapscoutBatchText(const FormFields& fields, const BatchEncoder& encode)
{
    const auto arg = [&](const std::string& path) { return ProgramQuoted(encode(path)); };
    return Lines({"Gapscout.exe --proximity=" + encode(fields.Edit10) + " --tail=" +
                  encode(fields.Edit14) + " " + arg(fields.Edit2) + " " + arg(fields.Edit6) + " " +
                  arg(fields.Edit7)});
}

std::string PiecemillBatchText(const FormFields& fields, const BatchEncoder& encode)
{
    return Lines({"del " + ShellQuoted(encode(fields.Edit12 + "*.plt")),
                  "Piecemill.exe " + ProgramQuoted(encode(fields.Edit11)) + " " +
                      ProgramQuoted(encode(fields.Edit12))});
}

std::string FinalClearLines()
{
    return Lines({"del Splicework_run.cmd", "del Gleaner_run.cmd", "del ~Edgeclip.bat",
                  "del ~Gapscout.bat", "del ~Piecemill.bat", "exit"});
}

}  // namespace wayloom
