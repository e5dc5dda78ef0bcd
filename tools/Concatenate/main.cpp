#include <cstdint>
#include <optional>

#include "trackmap/file_kinds.h"
#include "trackmap/ozi_header.h"
#include "trackmap/platform/console.h"
#include "trackmap/platform/file.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr int kTrackColour = 255;

// The added points go in as read, in WGS 84. Under a header that names
// another datum every reader would convert them once more and move them by
// up to hundreds of metres, so such a file is left as it is.
bool AddedPointsWouldMove(const std::wstring& modified)
{
    if (!HasExtension(modified, L".plt") && !HasExtension(modified, L".wpt"))
        return false;
    const Datum* datum = ConvertingDatumOfOziFile(modified);
    if (datum == nullptr)
        return false;
    WideOut() << L"Cannot append to " << modified << L": its points are in datum " << datum->displayName
              << L", not WGS 84\n";
    return true;
}

// A file the run made (it had no length before) is removed.
bool TakeBack(const std::wstring& modified, const std::optional<std::uint64_t>& lengthBefore)
{
    return lengthBefore ? TruncateFile(modified, *lengthBefore) : RemoveFile(modified);
}

int Run(int argc, wchar_t** argv)
{
    if (argc < 3) {
        WideOut() << L"Add one track to another\n"
                  << L"Usage: Concatenate.exe <modified track>.plt <added track>.plt\n";
        return kExitFailure;
    }
    const wchar_t* modified = argv[1];
    const wchar_t* added = argv[2];
    // The added file is opened before the modified one is touched: a run
    // that cannot read it leaves that file as it was, even an empty one.
    if (OutputIsAnInput(modified, {added}) || !KnownOutput(modified) || AddedPointsWouldMove(modified)
        || !SourceFileOpens(added))
        return kExitFailure;
    const std::optional<std::uint64_t> lengthBefore = FileLength(modified);
    RunOutcome outcome;
    bool written = false;
    {
        OutputWriters output = CreateOutputWriters(modified, kTrackColour, true);
        if (!outcome.Output(output.state()))
            return outcome.ExitCode();
        written = output.state() == OutputState::Open;
        outcome.Input(ReadSourceFile(added, output.points(), output.tracks()));
    }  // the writers complete the file here
    // Points of an added file read only in part would be in twice once the
    // user appends it whole, and a line cut by a full disk reads as a point:
    // the file is taken back to what it was.
    if (written && outcome.ExitCode() != 0 && !TakeBack(modified, lengthBefore) && !AnOutputFileFailed())
        WideOut() << L"Cannot write file " << modified << L"\n";
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
