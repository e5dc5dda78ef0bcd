#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "trackmap/acceptors.h"
#include "trackmap/mapsource_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".gdb");
    trackmap::AcceptorStub tracks;
    trackmap::ReadGdbFile(input.Serve(data, size), tracks);
    return 0;
}
