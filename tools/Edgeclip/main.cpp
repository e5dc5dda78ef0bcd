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

    // The output is made before the map is read, so even a run that stops
    // at the map leaves its (empty) output behind.
    RunOutcome outcome;
    std::unique_ptr<ITrackAcceptor> output;
    if (!checkonly) {
        if (OutputIsAnInput(argv[argc - 1], {argv[1], argv[2]}))
            return kExitFailure;
        OutputState outputState = OutputState::Open;
        output = CreateTrackWriter(argv[argc - 1], kTrackColour, &outputState);
        if (!outcome.Output(outputState))
            return outcome.ExitCode();
    }

    CEdgeclip clip(output.get());
    clip.Intersect(minlat, maxlat, minlng, maxlng);
    CExtentor extent;
    // The box of part of a map is not the map's box.
    if (!outcome.Input(ReadMapFile(argv[1], extent)) || !extent.valid) {
        WideOut() << kMapNotRead;
        return kExitFailure;
    }
    clip.Intersect(extent.minLat, extent.maxLat, extent.minLng, extent.maxLng);
    clip.PrintBox();
    const bool trackRead = ReadTrackFile(argv[2], clip);
    // The check answers for what was read: a point of it on the map is on
    // the map however much of the track is lost, and the track is still
    // worth collecting. A trimmed track with a part missing is a failure.
    if (!checkonly)
        outcome.Input(trackRead);
    if (!clip.found())
        outcome.Fail();

    if (checkonly)
        WideOut() << (clip.found() ? L"Found matches\n" : L"No matches found\n");
    output.reset();  // completes the file
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
