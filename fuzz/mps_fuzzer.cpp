#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "trackmap/acceptors.h"
#include "trackmap/mapsource_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool silenced = (trackmap::fuzz::SilenceConsole(), true);
    (void)silenced;
    trackmap::AcceptorStub tracks;
    trackmap::ReadMpsFile(trackmap::fuzz::WriteInputFile(data, size, ".mps"), tracks);
    return 0;
}
