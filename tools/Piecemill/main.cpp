#include "tools/Piecemill/splitter.h"
#include "trackmap/file_kinds.h"
#include "trackmap/output_file.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

int Run(int argc, wchar_t** argv)
{
    if (argc < 3) {
        WideOut() << L"Split tracks into pieces\n" << L"Usage: Piecemill.exe <original track>.plt <split basename>\n";
        return kExitFailure;
    }
    Splitter splitter(argv[2], argv[1]);
    const bool trackRead = ReadTrackFile(argv[1], splitter);
    splitter.ClosePiece();
    if (!trackRead)
        return kExitFailure;
    // Pieces were due but not one file could be made, or a piece made could
    // not be written whole: the run failed.
    if (splitter.piecesOpened() > 0 && splitter.piecesCreated() == 0)
        return kExitFailure;
    return AnOutputFileFailed() ? kExitFailure : 0;
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
