#pragma once

#include <initializer_list>
#include <string>

namespace trackmap {

// The tools' one failure code: a usage error, an input that could not be
// read whole, or a run that produced nothing it was asked for. Batch files
// test it.
constexpr int kExitFailure = -1;

// What a tool that measures against a map says when the map could not be
// read whole (or, for one that needs points, held none), before it stops.
constexpr const wchar_t* kMapNotRead = L"Map not read\n";

// Runs the body of a console tool's main routine. The library never ends the
// process itself: whatever escapes the body ends the run here with one line
// on the console and exit code -1.
int RunToolMain(int (*body)(int argc, wchar_t** argv), int argc, wchar_t** argv);

// True, after one line on the console, when `output` names the same file as
// one of `inputs`, however spelt: writing it would destroy what is still to
// be read, or, when appending, feed the reader its own output without end.
bool OutputIsAnInput(const std::wstring& output, std::initializer_list<const wchar_t*> inputs);

}  // namespace trackmap
