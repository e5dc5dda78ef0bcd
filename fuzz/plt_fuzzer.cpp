#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "trackmap/acceptors.h"
#include "trackmap/plt_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static trackmap::fuzz::ReaderInput input(".plt");
    trackmap::AcceptorStub tracks;
    trackmap::ReadPltFile(input.Serve(data, size), tracks);
    return 0;
}
