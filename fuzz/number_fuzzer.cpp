// Every number the text readers take goes through ParseClassicDouble, whose
// shortcut must agree bit for bit with the correctly rounded from_chars, and
// whose wide form must read what the narrow one reads.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "trackmap/text/number_text.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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

    if (read) {
        const char* first = trackmap::SkipClassicSpace(begin, end);
        if (first != end && *first == '+')
            ++first;
        double expected = 0.0;
        const auto reference = std::from_chars(first, pos, expected);
        if (reference.ec != std::errc() || reference.ptr != pos || !SameBits(value, expected))
            std::abort();
    }
    return 0;
}
