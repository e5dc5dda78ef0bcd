#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch_encoding.h"
#include "form_fields.h"
#include "template_fill.h"
#include "text_file.h"

namespace wayloom {

// Hands a file name or web address to whatever the system opens it with and
// returns at once; the result is never looked at.
class Shell {
public:
    virtual void Open(const std::string& name) = 0;

protected:
    ~Shell() = default;
};

// What the window does with its fields, without the window: the start, the
// six steps and the closing. Every file operation uses names relative to the
// program's folder, made the current folder first. A failing one throws a
// FrontError from a step; the start and the closing return their errors. A
// step refused (StepRefused) writes and starts nothing.
class Workflow {
public:
    Workflow(std::string rootDir, Shell& shell, CodePages codePages = SystemCodePages());

    struct StartResult {
        std::vector<std::string> errors;  // in the order they happened
        std::string helpText;             // the help file's lines, CR LF between them
        bool complete = false;            // false when a file error ended the start early
    };
    // Fills the fields with their defaults and the saved settings.
    StartResult FormCreate(FormFields& fields);

    void Button3Click(const FormFields& fields);  // step 1: find the tracks inside the map
    void Button4Click();                          // step 2: open the datum page
    void Button6Click(const FormFields& fields);  // step 3: join the tracks
    void Button1Click(const FormFields& fields);  // step 4: trim the track to the map
    void Button7Click(const FormFields& fields);  // step 5: extract what matches no road
    void Button5Click(const FormFields& fields);  // step 6: split into pieces

    // Saves the settings, when the start read them, and starts the clean-up
    // file. Every part is tried even when one before it failed.
    std::vector<std::string> FormClose(const FormFields& fields);

    const std::string& RootDir() const { return RootDir_; }

private:
    void EnterRootDir();
    void ShellOpen(const std::string& name);
    void CopyTemplate(const std::string& templateName, const std::string& runName,
                      const std::optional<std::string>& firstLine,
                      const std::vector<TemplateRule>& rules);
    void WriteAndStart(const std::string& batchName, const std::string& text);

    std::string RootDir_;
    HeldTextFile ClearFile_;
    Shell& shell_;
    BatchEncoder encode_;
    // A start that stopped before the settings file leaves fields that are
    // not the user's; saving them would wipe the saved ones.
    bool settingsRead_ = false;
    // The raw-tracks folders step 1 put its files in: only there are files
    // of those names this program's own, to replace and delete.
    std::vector<std::string> filledFolders_;
};

// The lines of a text file as a multi-line text box takes them.
std::string TextBoxLines(std::string_view fileText);

}  // namespace wayloom
