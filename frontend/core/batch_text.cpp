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

std::vector<TemplateRule> GleanerRules(const FormFields& fields, const std::string& rootDir)
{
    return {{"@set root", rootDir},
            {"@set temp_dir", fields.Edit4},
            {"@set result_folder", fields.Edit5}};
}

std::string GleanerBatchText(const FormFields& fields, const std::string& rootDir)
{
    std::string text;
    if (fields.CheckBox1) {
        text += Lines({"del " + ShellQuoted(fields.Edit5 + "*.plt"),
                       "del " + ShellQuoted(fields.Edit5 + "*.mps"),
                       "del " + ShellQuoted(fields.Edit5 + "*.gdb")});
    }
    const std::string prefix = fields.CheckBox3 ? fields.Edit8 : std::string();
    return text + Lines({"copy " + ShellQuoted(rootDir + kGleanerRunFile) + " " +
                             ShellQuoted(fields.Edit4),
                         "copy " + ShellQuoted(rootDir + "Edgeclip.exe") + " " +
                             ShellQuoted(fields.Edit4),
                         ShellQuoted(fields.Edit4 + kGleanerRunFile) + " " +
                             ShellQuoted(fields.Edit2) + " " + ShellQuoted(prefix),
                         "exit"});
}

std::string GleanerClearLines(const FormFields& fields)
{
    std::string text;
    if (!fields.Edit4.empty()) {
        text += Lines({"del " + ShellQuoted(fields.Edit4 + kGleanerRunFile),
                       "del " + ShellQuoted(fields.Edit4 + "Edgeclip.exe")});
    }
    return text + Lines({"del " + ShellQuoted(fields.Edit4 + kGleanerBatchFile)});
}

std::string SpliceworkFirstLine(const FormFields& fields)
{
    return "del " + ShellQuoted(fields.Edit13);
}

std::vector<TemplateRule> SpliceworkRules(const FormFields& fields, const std::string& rootDir)
{
    return {{"@set root", rootDir}, {"@set files_dir", fields.Edit9}};
}

std::string EdgeclipBatchText(const FormFields& fields)
{
    return Lines({"Edgeclip.exe " + ProgramQuoted(fields.Edit2) + " " + ProgramQuoted(fields.Edit1) +
                  " " + ProgramQuoted(fields.Edit3)});
}

std::string GapscoutBatchText(const FormFields& fields)
{
    return Lines({"Gapscout.exe --proximity=" + fields.Edit10 + " --tail=" + fields.Edit14 + " " +
                  ProgramQuoted(fields.Edit2) + " " + ProgramQuoted(fields.Edit6) + " " +
                  ProgramQuoted(fields.Edit7)});
}

std::string PiecemillBatchText(const FormFields& fields)
{
    return Lines({"del " + ShellQuoted(fields.Edit12 + "*.plt"),
                  "Piecemill.exe " + ProgramQuoted(fields.Edit11) + " " + ProgramQuoted(fields.Edit12)});
}

std::string FinalClearLines()
{
    return Lines({"del Splicework_run.cmd", "del Gleaner_run.cmd", "del ~Edgeclip.bat",
                  "del ~Gapscout.bat", "del ~Piecemill.bat", "exit"});
}

}  // namespace wayloom
