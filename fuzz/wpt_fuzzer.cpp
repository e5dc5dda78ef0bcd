#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "trackmap/acceptors.h"
#include "trackmap/wpt_reader.h"

namespace {
// Touches every label, so that a dangling or unterminated one is found.
struct LabelReader : trackmap::IPointAcceptor {
    void AddWaypoint(const trackmap::Point&, const char* label, int) override { total += std::strlen(label); }
    size_t total = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool silenced = (trackmap::fuzz::SilenceConsole(), true);
    (void)silenced;
    LabelReader points;
    trackmap::ReadWaypointFile(trackmap::fuzz::WriteInputFile(data, size, ".wpt"), points);
    return 0;
}
