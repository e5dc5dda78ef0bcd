#include "number_text.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace trackmap {

namespace {

bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// What a scan saw of one number: its extent and, while it fits, its decimal
// mantissa and power of ten.
template <typename Char>
struct Scanned {
    const Char* first = nullptr;  // after a leading '+'
    std::uint64_t mantissa = 0;   // the digits without the full stop, modulo 2^64
    bool exact = false;           // mantissa holds them all; only then is powerOfTen set
    int powerOfTen = 0;
    bool negative = false;
};

constexpr std::ptrdiff_t kMostMantissaDigits = 19;  // 10^19 - 1 fits in 64 bits
constexpr int kExponentCap = 100000;               // far beyond any finite double

// Accumulates the digits at pos (modulo 2^64) and moves past them. On a copy
// of the position: a character read may alias the caller's pointer, which
// would otherwise be stored and read back for every digit.
template <typename Char>
std::uint64_t TakeDigits(const Char*& pos, const Char* end, std::uint64_t mantissa)
{
    const Char* digit = pos;
    if constexpr (sizeof(void*) < sizeof(std::uint64_t)) {
        // A 32-bit build multiplies 64-bit numbers in three steps: nine
        // digits at a time are gathered in one register first, and the sum
        // modulo 2^64 is that of digit by digit.
        static constexpr std::uint64_t kScales[] = {1,       10,       100,       1000,       10000,
                                                    100000,  1000000,  10000000,  100000000,  1000000000};
        constexpr std::ptrdiff_t kChunkDigits = 9;
        for (;;) {
            const Char* const first = digit;
            const Char* const stop = end - digit > kChunkDigits ? digit + kChunkDigits : end;
            std::uint32_t chunk = 0;
            while (digit != stop && IsDigit(*digit))
                chunk = chunk * 10 + static_cast<std::uint32_t>(*digit++ - '0');
            const std::ptrdiff_t count = digit - first;
            if (count == 0)
                break;
            mantissa = mantissa * kScales[count] + chunk;
            if (count < kChunkDigits)
                break;
        }
    } else {
        while (digit != end && IsDigit(*digit))
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*digit++ - '0');
    }
    pos = digit;
    return mantissa;
}

// Finds the extent a classic-locale stream accumulates before it converts:
// [first, pos) without a leading '+'. Returns false when no mantissa digit
// or no exponent digit was seen, which the stream treats as a failed read.
template <typename Char>
bool Scan(const Char*& pos, const Char* end, Scanned<Char>& number)
{
    pos = SkipClassicSpace(pos, end);
    number.first = pos;
    // One sign at most: "+-5" is no number to a stream.
    if (pos != end && (*pos == '+' || *pos == '-')) {
        number.negative = *pos == '-';
        ++pos;
        if (!number.negative)
            number.first = pos;
    }
    const Char* const integer = pos;
    number.mantissa = TakeDigits(pos, end, 0);
    std::ptrdiff_t digits = pos - integer;
    std::ptrdiff_t fractionDigits = 0;
    if (pos != end && *pos == '.') {
        const Char* const fraction = ++pos;
        number.mantissa = TakeDigits(pos, end, number.mantissa);
        fractionDigits = pos - fraction;
        digits += fractionDigits;
    }
    if (digits == 0)
        return false;
    int exponent = 0;
    if (pos != end && (*pos == 'e' || *pos == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos != end && (*pos == '+' || *pos == '-'))
            negativeExponent = *pos++ == '-';
        const Char* const exponentDigits = pos;
        while (pos != end && IsDigit(*pos)) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (*pos - '0');
            ++pos;
        }
        if (pos == exponentDigits)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Leading zeros count too: such rare numbers just take the long way.
    number.exact = digits <= kMostMantissaDigits;
    if (number.exact)
        number.powerOfTen = exponent - static_cast<int>(fractionDigits);
    return true;
}

// Whether the nonzero number scanned as [first, last) lies below one: the
// decimal exponent of its first significant digit is negative. Counts and
// exponent are kept far beyond any text's length, so the sign is right.
bool BelowOne(const char* first, const char* last)
{
    constexpr long long kSaturated = 100000000000000000;  // 10^17
    const char* pos = first;
    if (pos != last && *pos == '-')
        ++pos;
    while (pos != last && *pos == '0')
        ++pos;
    long long leading = -1;  // the first significant digit's place, units being 0
    for (; pos != last && IsDigit(*pos); ++pos)
        ++leading;
    if (pos != last && *pos == '.') {
        ++pos;
        if (leading < 0) {
            for (; pos != last && *pos == '0'; ++pos)
                --leading;
        }
        while (pos != last && IsDigit(*pos))
            ++pos;
    }
    long long exponent = 0;
    bool negativeExponent = false;
    if (pos != last && (*pos == 'e' || *pos == 'E')) {
        ++pos;
        if (pos != last && (*pos == '+' || *pos == '-'))
            negativeExponent = *pos++ == '-';
        for (; pos != last && IsDigit(*pos); ++pos)
            if (exponent < kSaturated)
                exponent = exponent * 10 + (*pos - '0');
    }
    return leading + (negativeExponent ? -exponent : exponent) < 0;
}

bool Convert(const char* first, const char* last, double& value)
{
    double parsed = 0.0;
    const auto result = std::from_chars(first, last, parsed);
    if (result.ptr != last)
        return false;
    // A stream takes a number too small for a double as zero, of its sign;
    // only one too large fails.
    if (result.ec == std::errc::result_out_of_range && BelowOne(first, last)) {
        value = *first == '-' ? -0.0 : 0.0;
        return true;
    }
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

// Clinger's fast path: a mantissa below 2^53 and a power of ten up to 10^22
// are both exact doubles, so one correctly rounded multiplication or
// division gives the correctly rounded value, as from_chars does.
template <typename Char>
bool FastConvert(const Scanned<Char>& number, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMostExactPower = 22;
    constexpr std::uint64_t kMostExactMantissa = std::uint64_t{1} << 53;
    if (!number.exact || number.mantissa > kMostExactMantissa || number.powerOfTen < -kMostExactPower ||
        number.powerOfTen > kMostExactPower)
        return false;
    const double mantissa = static_cast<double>(number.mantissa);
    const double magnitude = number.powerOfTen < 0 ? mantissa / kPowersOfTen[-number.powerOfTen]
                                                   : mantissa * kPowersOfTen[number.powerOfTen];
    value = number.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool ParseClassicDouble(const char*& pos, const char* end, double& value)
{
    Scanned<char> number;
    if (!Scan(pos, end, number))
        return false;
    return FastConvert(number, value) || Convert(number.first, pos, value);
}

bool ParseClassicDouble(const wchar_t*& pos, const wchar_t* end, double& value)
{
    Scanned<wchar_t> number;
    if (!Scan(pos, end, number))
        return false;
    if (FastConvert(number, value))
        return true;
    // Everything scanned is ASCII, so a narrowing copy is exact.
    std::string narrow(number.first, pos);
    return Convert(narrow.data(), narrow.data() + narrow.size(), value);
}

}  // namespace trackmap
