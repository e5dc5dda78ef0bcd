#include "tools/Extentor/extentor.h"
#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

int Run(int argc, wchar_t** argv)
{
    if (argc < 2) {
        WideOut() << L"Get map bounds\n" << L"Usage: Extentor.exe <examined map>\n";
        return kExitFailure;
    }
    RunOutcome outcome;
    CExtentor extent;
    const bool mapRead = outcome.Input(ReadMapFile(argv[1], extent));
    if (!extent.valid) {
        WideOut() << L"No point was read from map file\n";
        outcome.Fail();  // no box is no answer
    } else if (mapRead) {
        WideOut() << L"Latitude:\t" << extent.minLat << L"\t" << extent.maxLat << L"\n";
        WideOut() << L"Longitude:\t" << extent.minLng << L"\t" << extent.maxLng << L"\n";
    }  // else the box of part of the map, which is not the map's box
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
