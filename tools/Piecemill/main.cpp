#include "tools/Piecemill/splitter.h"
#include "trackmap/file_kinds.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

int Run(int argc, wchar_t** argv)
{
    if (argc < 3) {
        WideOut() << L"Split tracks into pieces\n" << L"Usage: Piecemill.exe <original track>.plt <split basename>\n";
        return kExitFailure;
    }
    // Found as each piece came due, it would fail every piece, one line each.
    const std::wstring folder = PieceFolder(argv[2]);
    if (!folder.empty() && KindOfPath(folder) != PathKind::Folder) {
        WideOut() << L"Cannot create pieces: folder " << folder << L" does not exist\n";
        return kExitFailure;
    }
    // Found only once pieces were written, it would leave a run half done.
    if (SourceIsAPiece(argv[1], argv[2]))
        return kExitFailure;
    RunOutcome outcome;
    Splitter splitter(argv[2], argv[1], outcome);
    outcome.Input(ReadTrackFile(argv[1], splitter));
    splitter.ClosePiece();
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
