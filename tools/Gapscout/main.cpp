// Gapscout: writes the stretches of a GPS track that no line of a map covers
// as a new track file.
#include <memory>

#include "gapscout.h"
#include "trackmap/file_kinds.h"
#include "trackmap/option_parser.h"
#include "trackmap/output_file.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace {

using namespace trackmap;

constexpr int kTrackColour = 32767;
constexpr double kTailNotGiven = -1.0;
constexpr double kDefaultTailPerProximity = 4.0;

int Gapscout(int argc, wchar_t** argv)
{
    double tail = kTailNotGiven;
    {
        OptionParser options(&argc, &argv);
        options.values.push_back({L"--proximity=", &proximity});
        options.values.push_back({L"--tail=", &tail});
    }
    // After all options, so the default follows a proximity given anywhere.
    if (tail == kTailNotGiven)
        tail = proximity * kDefaultTailPerProximity;
    if (argc < 4) {
        WideOut() << L"Find new tracks\n"
                  << L"Usage: Gapscout.exe [--proximity=<radius>] [--tail=<length>] "
                     L"<examined map>.img <source track>.plt <new track>.plt\n";
        return kExitFailure;
    }
    if (CGapscout::ProximityTooSmall(proximity)) {
        WideOut() << L"Proximity " << proximity << L" m is too small: give at least "
                  << CGapscout::kLeastProximityMetres << L" m\n";
        return kExitFailure;
    }
    if (OutputIsAnInput(argv[3], {argv[1], argv[2]}) || !KnownTrackOutput(argv[3]))
        return kExitFailure;
    // The map is read whole, and the track opened, before the output is
    // made: a run that cannot read them leaves the stretches of an earlier
    // run where they are.
    RunOutcome outcome;
    std::unique_ptr<ITrackAcceptor> output;
    {
        CGapscout finder(nullptr);
        finder.tail = tail;
        // Every road missing from a map not read whole would come out as a
        // new one.
        if (!outcome.Input(ReadMapFile(argv[1], finder))) {
            WideOut() << kMapNotRead;
            return outcome.ExitCode();
        }
        if (!outcome.Input(TrackFileOpens(argv[2])))
            return outcome.ExitCode();
        OutputState outputState = OutputState::Open;
        output = CreateTrackWriter(argv[3], kTrackColour, &outputState);
        outcome.Output(outputState);
        finder.SetOutput(output.get());
        outcome.Input(ReadTrackFile(argv[2], finder));
        // The end of input: a stretch still open goes out as at a segment break.
        finder.BeginTrack(0, "", 0.0);
    }
    output.reset();  // completes the file
    return outcome.ExitCode();
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(Gapscout, argc, argv); }
