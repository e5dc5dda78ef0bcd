// The .gdb reader, checked against what any sound reading gives.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "mapsource_check.h"
#include "trackmap/mapsource_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".gdb");
    trackmap::fuzz::CheckMapSourceReading(trackmap::ReadGdbFile, trackmap::test::PointLayout::kGdb, input, data, size);
    return 0;
}
