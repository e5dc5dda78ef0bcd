#include "workflow.h"

#include <algorithm>

#include "batch_text.h"
#include "front_error.h"
#include "step_checks.h"
#include "tools_ini.h"

namespace wayloom {

namespace {

std::string SpinText(int position)
{
    return std::to_string(std::clamp(position, kSpinMin, kSpinMax));
}

void ApplySettings(const ToolsIniValues& values, FormFields& fields)
{
    if (values.tail)
        fields.Edit14 = SpinText(*values.tail);
    if (values.proximity)
        fields.Edit10 = SpinText(*values.proximity);
    if (values.top)
        fields.top = *values.top;
    if (values.left)
        fields.left = *values.left;
    if (values.map)
        fields.Edit2 = *values.map;
    if (values.tracks)
        fields.Edit4 = *values.tracks;
}

}  // namespace

std::string TextBoxLines(std::string_view fileText)
{
    std::string text;
    size_t pos = 0;
    while (pos < fileText.size()) {
        size_t end = fileText.find('\n', pos);
        if (end == std::string_view::npos)
            end = fileText.size();
        std::string_view line = fileText.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (pos != 0)
            text += "\r\n";
        text += line;
        pos = end + 1;
    }
    return text;
}

Workflow::Workflow(std::string rootDir, Shell& shell, CodePages codePages)
    : RootDir_(std::move(rootDir)), shell_(shell), encode_(codePages)
{
}

Workflow::StartResult Workflow::FormCreate(FormFields& fields)
{
    StartResult result;
    try {
        if (FileExists(RootDir_ + kHelpFile))
            result.helpText = TextBoxLines(ReadTextFile(RootDir_ + kHelpFile));
        ClearFile_.Create(RootDir_ + kClearFile);
        SetDefaultPaths(fields, RootDir_);
        if (FileExists(RootDir_ + kSettingsFile)) {
            const ToolsIniValues values = ReadToolsIni(ReadTextFile(RootDir_ + kSettingsFile));
            ApplySettings(values, fields);
            result.errors = values.errors;
        }
        settingsRead_ = true;
        fields.Edit8 = MapPrefix(fields.Edit2);
        EnterRootDir();
        result.complete = true;
    } catch (const FrontError& error) {
        result.errors.push_back(error.what());
    }
    return result;
}

void Workflow::EnterRootDir() { SetCurrentFolder(RootDir_); }

void Workflow::ShellOpen(const std::string& name) { shell_.Open(name); }

void Workflow::CopyTemplate(const std::string& templateName, const std::string& runName,
                            const std::optional<std::string>& firstLine,
                            const std::vector<TemplateRule>& rules)
{
    WriteTextFile(runName, "");
    const std::string templateText = ReadTextFile(templateName);
    WriteTextFile(runName, FillTemplate(templateText, firstLine, rules));
}

void Workflow::WriteAndStart(const std::string& batchName, const std::string& text)
{
    EnterRootDir();
    WriteTextFile(batchName, text);
    ShellOpen(batchName);
}

void Workflow::Button3Click(const FormFields& fields)
{
    // Everything is checked and worded before anything is written, so that
    // a refused step leaves no file behind.
    EnterRootDir();
    CheckGleanerFields(fields, filledFolders_);
    const std::vector<TemplateRule> rules = GleanerRules(fields, RootDir_, encode_);
    const std::string batchText = GleanerBatchText(fields, RootDir_, encode_);
    const std::string clearLines = GleanerClearLines(fields, encode_);
    CopyTemplate(kGleanerTemplate, kGleanerRunFile, std::nullopt, rules);
    // The batch runs in the raw-tracks folder; without one it runs here.
    SetCurrentFolder(fields.Edit4);
    try {
        WriteTextFile(kGleanerBatchFile, batchText);
        if (!fields.Edit4.empty())
            filledFolders_.push_back(fields.Edit4);
        ShellOpen(kGleanerBatchFile);
    } catch (const FrontError&) {
        EnterRootDir();
        throw;
    }
    EnterRootDir();
    ClearFile_.Append(clearLines);
}

void Workflow::Button4Click()
{
    EnterRootDir();
    ShellOpen(kDatumPage);
}

void Workflow::Button6Click(const FormFields& fields)
{
    EnterRootDir();
    CheckSpliceworkFields(fields);
    const std::string firstLine = SpliceworkFirstLine(fields, encode_);
    const std::vector<TemplateRule> rules = SpliceworkRules(fields, RootDir_, encode_);
    CopyTemplate(kSpliceworkTemplate, kSpliceworkRunFile, firstLine, rules);
    ShellOpen(kSpliceworkRunFile);
}

void Workflow::Button1Click(const FormFields& fields)
{
    WriteAndStart(kEdgeclipBatchFile, EdgeclipBatchText(fields, encode_));
}

void Workflow::Button7Click(const FormFields& fields)
{
    WriteAndStart(kGapscoutBatchFile, GapscoutBatchText(fields, encode_));
}

void Workflow::Button5Click(const FormFields& fields)
{
    EnterRootDir();
    CheckPiecemillFields(fields);
    MakePieceFolder(fields);
    WriteAndStart(kPiecemillBatchFile, PiecemillBatchText(fields, encode_));
}

std::vector<std::string> Workflow::FormClose(const FormFields& fields)
{
    std::vector<std::string> errors;
    EnterRootDir();
    try {
        if (settingsRead_) {
            WriteTextFile(kSettingsFile, FormatToolsIni({fields.top, fields.left, fields.Edit14,
                                                         fields.Edit10, fields.Edit2, fields.Edit4}));
        }
    } catch (const FrontError& error) {
        errors.push_back(error.what());
    }
    // A clean-up file that was never ours (another copy of the program holds
    // it) must not be started: it would delete that copy's batch files.
    try {
        ClearFile_.Append(FinalClearLines());
        ClearFile_.Close();
        EnterRootDir();
        ShellOpen(kClearFile);
    } catch (const FrontError& error) {
        errors.push_back(error.what());
    }
    return errors;
}

}  // namespace wayloom
