// The .mps reader, checked against what any sound reading gives.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "mapsource_check.h"
#include "trackmap/mapsource_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".mps");
    trackmap::fuzz::CheckMapSourceReading(trackmap::ReadMpsFile, trackmap::test::PointLayout::kMps, input, data, size);
    return 0;
}
