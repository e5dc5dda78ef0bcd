#pragma once

#include <initializer_list>
#include <string>

#include "output_file.h"

namespace trackmap {

// The tools' one failure code: a usage error, an input that could not be
// read whole, or a run that produced nothing it was asked for. Batch files
// test it.
constexpr int kExitFailure = -1;

// What a tool that measures against a map says when the map could not be
// read whole (or, for one that needs points, held none), before it stops.
constexpr const wchar_t* kMapNotRead = L"Map not read\n";

// The rule every tool ends by: exit code 0 only when every input was read
// whole and every output asked for was made and written whole.
class RunOutcome {
public:
    // Returns `readWhole`, for a run that stops at an input not read.
    bool Input(bool readWhole);
    // False when the run is to stop before it reads anything: the output was
    // left alone or has no kind that is written, so nothing asked for can
    // come of it. A file that could not be created lets the run go on and
    // report what its inputs hold; it fails all the same.
    bool Output(OutputState state);
    // Fails the run for a reason of the tool's own.
    void Fail() { failed_ = true; }
    int ExitCode() const;

private:
    bool failed_ = false;
};

// Runs the body of a console tool's main routine. The library never ends the
// process itself: whatever escapes the body ends the run here with one line
// on the console and exit code -1.
int RunToolMain(int (*body)(int argc, wchar_t** argv), int argc, wchar_t** argv);

// True, after one line on the console, when `output` names the same file as
// one of `inputs`, however spelt: writing it would destroy what is still to
// be read, or, when appending, feed the reader its own output without end.
bool OutputIsAnInput(const std::wstring& output, std::initializer_list<const wchar_t*> inputs);

}  // namespace trackmap
