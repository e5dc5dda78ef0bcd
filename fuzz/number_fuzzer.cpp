// Every number the text readers take goes through ParseClassicDouble, which
// must read what a stream in the classic locale reads: whether it reads a
// number, how far, and its value bit for bit (so its shortcut must round as
// correctly as the stream's conversion). Its wide form must read what the
// narrow one reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "trackmap/text/number_text.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What `stream >> value` takes from the text: whether it succeeds, the value
// and how many characters it consumes.
bool StreamRead(const std::string& text, double& value, std::streamoff& consumed)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    consumed = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return !in.fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* pos = begin;
    double value = 0.0;
    const bool read = trackmap::ParseClassicDouble(pos, end, value);

    const std::wstring wide(text.begin(), text.end());
    const wchar_t* widePos = wide.data();
    double wideValue = 0.0;
    const bool wideRead = trackmap::ParseClassicDouble(widePos, wide.data() + wide.size(), wideValue);
    if (wideRead != read || widePos - wide.data() != pos - begin || (read && !SameBits(value, wideValue)))
        std::abort();

    double streamValue = 0.0;
    std::streamoff streamConsumed = 0;
    const bool streamRead = StreamRead(text, streamValue, streamConsumed);
    if (streamRead != read || streamConsumed != pos - begin || (read && !SameBits(value, streamValue)))
        std::abort();

    return 0;
}
