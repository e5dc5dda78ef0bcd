#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace trackmap {

namespace {

constexpr int kMostScale = 27;  // 5^27 is the largest power of five below 2^63

template <size_t Count>
constexpr std::array<uint64_t, Count> Powers(uint64_t base)
{
    std::array<uint64_t, Count> powers{};
    uint64_t power = 1;
    for (size_t i = 0; i < Count; ++i, power *= base)
        powers[i] = power;
    return powers;
}

constexpr auto kPowersOfTen = Powers<kMostGeneralDigits + 1>(10);
constexpr auto kPowersOfFive = Powers<kMostScale + 1>(5);

// A 128-bit product, from 32-bit halves: the 32-bit Windows build has no
// wider integer type.
struct Product {
    uint64_t high;
    uint64_t low;
};

Product Multiply(uint64_t a, uint64_t b)
{
    constexpr uint64_t kHalf = 0xffffffffu;
    const uint64_t lowLow = (a & kHalf) * (b & kHalf);
    const uint64_t lowHigh = (a & kHalf) * (b >> 32);
    const uint64_t highLow = (a >> 32) * (b & kHalf);
    const uint64_t highHigh = (a >> 32) * (b >> 32);
    const uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalf)};
}

// mantissa * 2^binaryExponent * 10^scale, split into its whole part and
// whether rounding it half to even (as printf rounds the exact binary value)
// goes up. False when the whole part does not fit in 64 bits.
bool ScaleExactly(uint64_t mantissa, int binaryExponent, int scale, uint64_t& whole, bool& roundUp)
{
    // mantissa * 10^scale * 2^binaryExponent = mantissa * 5^scale * 2^(binaryExponent + scale)
    const Product product = Multiply(mantissa, kPowersOfFive[static_cast<size_t>(scale)]);
    const int shift = -(binaryExponent + scale);
    roundUp = false;
    if (shift <= 0) {
        if (product.high != 0 || -shift >= 64 || product.low > (~0ull >> -shift))
            return false;
        whole = product.low << -shift;
        return true;
    }
    bool half = false;   // the bit worth one half
    bool below = false;  // any bit worth less
    if (shift < 64) {
        if ((product.high >> shift) != 0)
            return false;
        whole = (product.low >> shift) | (product.high << (64 - shift));
        half = (product.low >> (shift - 1)) & 1;
        below = (product.low & ((1ull << (shift - 1)) - 1)) != 0;
    } else if (shift == 64) {
        whole = product.high;
        half = product.low >> 63;
        below = (product.low << 1) != 0;
    } else if (shift < 128) {
        whole = product.high >> (shift - 64);
        half = (product.high >> (shift - 65)) & 1;
        below = product.low != 0 || (product.high & ((1ull << (shift - 65)) - 1)) != 0;
    } else {
        whole = 0;  // below 2^-12: the product has fewer than 116 bits
    }
    roundUp = half && (below || (whole & 1) != 0);
    return true;
}

// The first `count` significant digits of a positive normal double, rounded
// exactly, and the decimal exponent of the first: digits lie in
// [10^(count-1), 10^count). Exact integer arithmetic bounds this to the
// values whose digits come from multiplying by at most 10^27 (for 12 digits:
// 1e-16 up to 1e12); false for the others.
bool RoundToDigits(double magnitude, int count, uint64_t& digits, int& exponent)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0 || biased >= 0x7ff)
        return false;
    const uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int binaryExponent = biased - 1075;
    // floor(log10(2^(binaryExponent + 52))): the decimal exponent or one less.
    const int guess = ((binaryExponent + 52) * 78913) >> 18;
    int scale = count - 1 - guess;
    const uint64_t least = kPowersOfTen[static_cast<size_t>(count - 1)];
    const uint64_t limit = kPowersOfTen[static_cast<size_t>(count)];
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (scale < 0 || scale > kMostScale)
            return false;
        // The scaled value is compared with the powers of ten before
        // rounding: a value just under 10^(count-1) must get one more digit.
        uint64_t whole = 0;
        bool roundUp = false;
        const bool fits = ScaleExactly(mantissa, binaryExponent, scale, whole, roundUp);
        if (fits && whole < least) {
            ++scale;
            continue;
        }
        if (!fits || whole >= limit) {
            --scale;
            continue;
        }
        digits = whole + (roundUp ? 1 : 0);
        exponent = count - 1 - scale;
        if (digits == limit) {
            digits = least;
            ++exponent;
        }
        return true;
    }
    return false;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WriteFourDigits(char* out, uint32_t value)
{
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// Eight digits as two independent halves, which the processor works on at
// once.
void WriteEightDigits(char* out, uint32_t value)
{
    WriteFourDigits(out, value / 10000);
    WriteFourDigits(out + 4, value % 10000);
}

// Lays out significant digits (no trailing zeros) as printf's "%.<precision>g"
// does, `exponent` being that of the first digit.
char* LayOut(char* out, bool negative, const char* digits, int count, int exponent, int precision)
{
    if (negative)
        *out++ = '-';
    if (exponent < -4 || exponent >= precision) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100)
            *out++ = static_cast<char>('0' + magnitude / 100);
        std::memcpy(out, kDigitPairs + 2 * (magnitude % 100), 2);
        return out + 2;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-exponent - 1));
        out += -exponent - 1;
        std::memcpy(out, digits, static_cast<size_t>(count));
        return out + count;
    }
    if (count <= exponent + 1) {
        std::memcpy(out, digits, static_cast<size_t>(count));
        out += count;
        std::memset(out, '0', static_cast<size_t>(exponent + 1 - count));
        return out + exponent + 1 - count;
    }
    std::memcpy(out, digits, static_cast<size_t>(exponent + 1));
    out += exponent + 1;
    *out++ = '.';
    std::memcpy(out, digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
    return out + count - exponent - 1;
}

// Most numbers written (positions, times) take this path: exact integer
// arithmetic instead of formatting to a precision, which is several times
// slower. False for the values outside its range.
bool WriteRounded(char*& out, double value, int precision)
{
    if (precision < 1 || precision > kMostGeneralDigits)
        return false;
    const bool negative = std::signbit(value);
    const double magnitude = negative ? -value : value;
    if (magnitude == 0.0) {
        if (negative)
            *out++ = '-';
        *out++ = '0';
        return true;
    }
    uint64_t rounded = 0;
    int exponent = 0;
    if (!RoundToDigits(magnitude, precision, rounded, exponent))
        return false;
    static_assert(kMostGeneralDigits == 17, "one digit and two groups of eight");
    // All 17 places, of which the last `precision` hold the digits.
    char places[kMostGeneralDigits];
    constexpr uint32_t kEightDigits = 100000000;
    // One 64-bit division, the rest in 32 bits: cheap on 32-bit Windows too.
    const auto high = static_cast<uint32_t>(rounded / kEightDigits);
    places[0] = static_cast<char>('0' + high / kEightDigits);
    WriteEightDigits(places + 1, high % kEightDigits);
    WriteEightDigits(places + 9, static_cast<uint32_t>(rounded - uint64_t{high} * kEightDigits));
    const char* digits = places + kMostGeneralDigits - precision;
    int count = precision;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    out = LayOut(out, negative, digits, count, exponent, precision);
    return true;
}

}  // namespace

char* WriteGeneral(char* out, double value, int significantDigits)
{
    if (WriteRounded(out, value, significantDigits))
        return out;
    return std::to_chars(out, out + kMostGeneralChars, value, std::chars_format::general, significantDigits).ptr;
}

void AppendGeneral(std::string& out, double value, int significantDigits)
{
    if (significantDigits >= 1 && significantDigits <= kMostGeneralDigits) {
        char buffer[kMostGeneralChars];
        out.append(buffer, WriteGeneral(buffer, value, significantDigits));
        return;
    }
    // More digits than a double holds: printf writes its exact decimal
    // expansion, up to the precision and an exponent.
    const size_t start = out.size();
    const int precision = significantDigits < 1 ? 1 : significantDigits;
    out.resize(start + static_cast<size_t>(precision) + kMostGeneralChars);
    char* first = &out[start];
    const auto result =
        std::to_chars(first, first + (out.size() - start), value, std::chars_format::general, precision);
    out.resize(start + static_cast<size_t>(result.ptr - first));
}

std::string FormatGeneral(double value, int significantDigits)
{
    std::string text;
    AppendGeneral(text, value, significantDigits);
    return text;
}

}  // namespace trackmap
