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
    static trackmap::fuzz::ReaderInput input(".wpt");
    LabelReader points;
    trackmap::ReadWaypointFile(input.Serve(data, size), points);
    return 0;
}
