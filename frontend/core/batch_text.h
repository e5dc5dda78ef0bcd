#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch_encoding.h"
#include "form_fields.h"
#include "template_fill.h"

namespace wayloom {

// The names of the files the steps write and start.
constexpr const char* kGleanerTemplate = "Gleaner.cmd";
constexpr const char* kGleanerRunFile = "Gleaner_run.cmd";
constexpr const char* kGleanerBatchFile = "~Gleaner.cmd.bat";
constexpr const char* kTrimmerProgram = "Edgeclip.exe";  // step 1 copies it beside the raw tracks
constexpr const char* kSpliceworkTemplate = "Splicework.cmd";
constexpr const char* kSpliceworkRunFile = "Splicework_run.cmd";
constexpr const char* kEdgeclipBatchFile = "~Edgeclip.bat";
constexpr const char* kGapscoutBatchFile = "~Gapscout.bat";
constexpr const char* kPiecemillBatchFile = "~Piecemill.bat";
constexpr const char* kDatumPage = "Datumfix.hta";
constexpr const char* kClearFile = "~clear.bat";
constexpr const char* kSettingsFile = "tools.ini";
constexpr const char* kHelpFile = "readme.txt";

// Paths reach the command interpreter quoted, so that a folder with a blank
// in its name stays one argument. A quote inside a text is dropped, so that
// it cannot end the argument early: no file name holds one, and path fields
// have lost theirs already where the window's texts were read.
// An empty field stays empty: the line then lacks that argument and the tool
// says so, where a quoted empty name would be taken for a file (an empty map
// would read as a map without roads).

// For commands of the interpreter itself and arguments of batch files.
std::string ShellQuoted(std::string_view path);
// For arguments of programs, which split their command line by the C
// run-time's rules: backslashes before the closing quote are doubled, so a
// folder ending in "\" arrives whole.
std::string ProgramQuoted(std::string_view path);

// The lines below reach the command interpreter through `encode`, which
// refuses a path that its code page cannot hold.

// Step 1: the rules that fill in the template, the lines of the batch file
// that runs it in the raw-tracks folder, and the lines for the clean-up file.
std::vector<TemplateRule> GleanerRules(const FormFields& fields, const std::string& rootDir,
                                       const BatchEncoder& encode = BatchEncoder());
std::string GleanerBatchText(const FormFields& fields, const std::string& rootDir,
                             const BatchEncoder& encode = BatchEncoder());
std::string GleanerClearLines(const FormFields& fields, const BatchEncoder& encode = BatchEncoder());

// Step 3: the first line of the run file and the template's rules; the
// joined track's marker lets the template write where the first line deletes.
std::string SpliceworkFirstLine(const FormFields& fields, const BatchEncoder& encode = BatchEncoder());
std::vector<TemplateRule> SpliceworkRules(const FormFields& fields, const std::string& rootDir,
                                          const BatchEncoder& encode = BatchEncoder());

// Steps 4, 5 and 6.
std::string EdgeclipBatchText(const FormFields& fields, const BatchEncoder& encode = BatchEncoder());
std::string GapscoutBatchText(const FormFields& fields, const BatchEncoder& encode = BatchEncoder());
std::string PiecemillBatchText(const FormFields& fields, const BatchEncoder& encode = BatchEncoder());

// What the clean-up file gets when the window closes.
std::string FinalClearLines();

}  // namespace wayloom
