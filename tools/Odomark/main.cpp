#include "tools/Odomark/track_length.h"
#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr double kMetresPerKilometre = 1000.0;

int Run(int argc, wchar_t** argv)
{
    if (argc < 2) {
        WideOut() << L"Measure track length\n" << L"Usage: Odomark.exe <measured track>.plt\n";
        return kExitFailure;
    }
    RunOutcome outcome;
    CTrackLength meter;
    outcome.Input(ReadTrackFile(argv[1], meter));
    // Printed all the same, as it always was; the exit code tells a track
    // not read from an empty one.
    WideOut() << meter.metres() / kMetresPerKilometre << L" km\n";
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
