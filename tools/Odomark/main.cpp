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
    CTrackLength meter;
    ReadTrackFile(argv[1], meter);
    WideOut() << meter.metres() / kMetresPerKilometre << L" km\n";
    return 0;
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
