#include "tools/Generalize/generalize.h"
#include "trackmap/file_kinds.h"
#include "trackmap/option_parser.h"
#include "trackmap/platform/console.h"
#include "trackmap/tool_main.h"

namespace trackmap {
namespace {

constexpr int kTrackColour = 127;
constexpr double kDefaultPrecisionMetres = 3.0;
int Run(int argc, wchar_t** argv)
{
    double precision = kDefaultPrecisionMetres;
    {
        OptionParser parser(&argc, &argv);
        parser.values.push_back({L"--precision=", &precision});
    }
    if (argc < 3) {
        WideOut() << L"Generalize track\n"
                  << L"Usage: Generalize.exe [--precision=<precision>] <source> <destnation>\n";
        return kExitFailure;
    }
    // The source is opened before the output is made, so that a run that
    // cannot read it leaves the output of an earlier run as it was.
    if (OutputIsAnInput(argv[2], {argv[1]}) || !KnownOutput(argv[2]) || !SourceFileOpens(argv[1]))
        return kExitFailure;
    RunOutcome outcome;
    {
        OutputWriters output = CreateOutputWriters(argv[2], kTrackColour, false);
        if (!outcome.Output(output.state()))
            return outcome.ExitCode();
        CGeneralize thinner(output.tracks(), output.points(), precision);
        outcome.Input(ReadSourceFile(argv[1], &thinner, &thinner));
        thinner.EndInput();
    }  // the writers complete their files here
    return outcome.ExitCode();
}

}  // namespace
}  // namespace trackmap

int wmain(int argc, wchar_t** argv) { return trackmap::RunToolMain(trackmap::Run, argc, argv); }
