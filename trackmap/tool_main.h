#pragma once

namespace trackmap {

// Runs the body of a console tool's main routine. The library never ends the
// process itself: whatever escapes the body ends the run here with one line
// on the console and exit code -1.
int RunToolMain(int (*body)(int argc, wchar_t** argv), int argc, wchar_t** argv);

}  // namespace trackmap
