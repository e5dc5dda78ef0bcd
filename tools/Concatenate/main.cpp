#include "trackmap/file_kinds.h"
#include "trackmap/output_file.h"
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
    bool outputFailed = false;
    {
        OutputWriters output = CreateOutputWriters(modified, kTrackColour, true);
        outputFailed = output.createFailed();
        ReadSourceFile(added, output.points(), output.tracks());
    }  // the writers complete the file here
    return outputFailed || AnOutputFileFailed() ? kExitFailure : 0;
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
