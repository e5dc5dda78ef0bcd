#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr int kTrackColour = 255;
int Run(int argc, wchar_t** argv)
{
    if (argc < 3) {
        WideOut() << L"Add one track to another\n"
                  << L"Usage: Concatenate.exe <modified track>.plt <added track>.plt\n";
        return kExitFailure;
    }
    const wchar_t* modified = argv[1];
    const wchar_t* added = argv[2];
    if (OutputIsAnInput(modified, {added}))
        return kExitFailure;
    OutputWriters output = CreateOutputWriters(modified, kTrackColour, true);
    ReadSourceFile(added, output.points(), output.tracks());
    return output.createFailed() ? kExitFailure : 0;
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
