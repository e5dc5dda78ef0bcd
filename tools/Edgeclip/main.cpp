#include <memory>

#include "tools/Edgeclip/edgeclip.h"
#include "tools/Extentor/extentor.h"
#include "trackmap/file_kinds.h"
#include "trackmap/option_parser.h"
#include "trackmap/output_file.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr int kTrackColour = 65280;
// Also what the batch templates test: nothing of the track lies on the map.
int Run(int argc, wchar_t** argv)
{
    double minlat = -CEdgeclip::kOpenBound;
    double minlng = -CEdgeclip::kOpenBound;
    double maxlat = CEdgeclip::kOpenBound;
    double maxlng = CEdgeclip::kOpenBound;
    bool checkonly = false;
    {
        OptionParser parser(&argc, &argv);
        parser.values.push_back({L"--minlat=", &minlat});
        parser.values.push_back({L"--minlng=", &minlng});
        parser.values.push_back({L"--maxlat=", &maxlat});
        parser.values.push_back({L"--maxlng=", &maxlng});
        parser.switches.push_back({&checkonly, L"--checkonly"});
    }
    if (argc < (checkonly ? 3 : 4)) {
        WideOut() << L"Trim track by map bounds\n"
                  << L"Usage: Edgeclip.exe [--minlat=<degree>] [--maxlat=<degree>] [--minlng=<degree>] "
                     L"[--maxlng=<degree>] [<bounding map>.img] <source track>.plt <trimmed track>.plt\n";
        return kExitFailure;
    }

    const wchar_t* outputName = argv[argc - 1];
    if (!checkonly && (OutputIsAnInput(outputName, {argv[1], argv[2]}) || !KnownTrackOutput(outputName)))
        return kExitFailure;

    RunOutcome outcome;
    CExtentor extent;
    // The box of part of a map is not the map's box.
    if (!outcome.Input(ReadMapFile(argv[1], extent)) || !extent.valid) {
        WideOut() << kMapNotRead;
        return kExitFailure;
    }
    CEdgeclip clip(nullptr);
    clip.Intersect(minlat, maxlat, minlng, maxlng);
    clip.Intersect(extent.minLat, extent.maxLat, extent.minLng, extent.maxLng);
    clip.PrintBox();

    // Made only once the map is read and the track opens: a run that cannot
    // read them leaves the trimmed track of an earlier run as it was.
    std::unique_ptr<ITrackAcceptor> output;
    if (!checkonly) {
        if (!outcome.Input(TrackFileOpens(argv[2])))
            return outcome.ExitCode();
        OutputState outputState = OutputState::Open;
        output = CreateTrackWriter(outputName, kTrackColour, &outputState);
        outcome.Output(outputState);
        clip.SetOutput(output.get());
    }
    const bool trackRead = ReadTrackFile(argv[2], clip);
    // The check answers for what was read: a point of it on the map is on
    // the map however much of the track is lost, and the track is still
    // worth collecting. A trimmed track with a part missing is a failure.
    if (!checkonly)
        outcome.Input(trackRead);
    if (!clip.found())
        outcome.Fail();

    // Also the reason a trimmed track holds no point.
    if (!clip.found() || checkonly)
        WideOut() << (clip.found() ? L"Found matches\n" : L"No matches found\n");
    output.reset();  // completes the file
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
