#include "number_text.h"

#include <charconv>
#include <system_error>

namespace trackmap {

namespace {

bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// Finds the extent a classic-locale stream accumulates before it converts:
// [number, pos) without a leading '+'. Returns false when no mantissa digit
// or no exponent digit was seen, which the stream treats as a failed read.
template <typename Char>
bool Scan(const Char*& pos, const Char* end, const Char*& number)
{
    pos = SkipClassicSpace(pos, end);
    if (pos != end && *pos == '+')
        ++pos;
    number = pos;
    if (pos != end && *pos == '-')
        ++pos;
    bool mantissaDigits = false;
    while (pos != end && IsDigit(*pos)) {
        ++pos;
        mantissaDigits = true;
    }
    if (pos != end && *pos == '.') {
        ++pos;
        while (pos != end && IsDigit(*pos)) {
            ++pos;
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits)
        return false;
    if (pos != end && (*pos == 'e' || *pos == 'E')) {
        ++pos;
        if (pos != end && (*pos == '+' || *pos == '-'))
            ++pos;
        bool exponentDigits = false;
        while (pos != end && IsDigit(*pos)) {
            ++pos;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return false;
    }
    return true;
}

bool Convert(const char* first, const char* last, double& value)
{
    double parsed = 0.0;
    const auto result = std::from_chars(first, last, parsed);
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseClassicDouble(const char*& pos, const char* end, double& value)
{
    const char* number = nullptr;
    return Scan(pos, end, number) && Convert(number, pos, value);
}

bool ParseClassicDouble(const wchar_t*& pos, const wchar_t* end, double& value)
{
    const wchar_t* number = nullptr;
    if (!Scan(pos, end, number))
        return false;
    // Everything scanned is ASCII, so a narrowing copy is exact.
    std::string narrow(number, pos);
    return Convert(narrow.data(), narrow.data() + narrow.size(), value);
}

}  // namespace trackmap
