#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr int kTrackColour = 255;
constexpr int kFailureExitCode = -1;

int Run(int argc, wchar_t** argv)
{
    if (argc < 3) {
        WideOut() << L"Add one track to another\n"
                  << L"Usage: Concatenate.exe <modified track>.plt <added track>.plt\n";
        return kFailureExitCode;
    }
    const std::wstring modified = argv[1];
    const std::wstring added = argv[2];
    // The reader would meet the lines the writer appends behind it and never
    // reach the end of the file.
    if (IsSameFile(modified, added)) {
        WideOut() << L"Cannot add a file to itself: " << added << L"\n";
        return kFailureExitCode;
    }
    OutputWriters output = CreateOutputWriters(modified, kTrackColour, true);
    ReadSourceFile(added, output.points(), output.tracks());
    return output.createFailed() ? kFailureExitCode : 0;
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
