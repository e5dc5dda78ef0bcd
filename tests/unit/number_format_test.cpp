#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "trackmap/text/number_text.h"

namespace trackmap {
namespace {

// What the general format to a precision gives, the definition FormatGeneral
// must meet: exact, rounded half to even.
std::string ByPrecision(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string ByPrintf(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

double FromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const int kPrecisions[] = {1, 6, 8, 11, 12, 15, 17};

TEST(FormatGeneral, MatchesPrintfOnEdgeValues)
{
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const double edges[] = {
        // halfway in binary, rounded to even: 0.5 2.5 at one digit, the rest at 12
        0.5, 1.5, 2.5, 0.125, 0.375, 100000000000.5, 100000000001.5, 999999999999.5, 9999999999995.0,
        12345678901.25, 4503599627370497.0,
        // rounding that carries into a new leading digit and changes the layout
        9.9999999999995e-5, 9.99999999999949e-5, 99999.99999995, 999999999999.4, 0.99999999999951,
        // 12 to 17 significant digits, as computed positions and times have
        55.7522201234567, 37.615559999999995, 39083.0025347, 39083.00253472222, 0.1, 0.3, 1.0 / 3, 2.0 / 3,
        -179.99999999999997, 89.999999999999986, 1e-5, 1e-4, 0.0001234, 8.5e-5, -4.5e-7, 1.2345678901234567e-16,
        // powers of ten, in and out of the exactly formatted range
        1e-17, 1e-16, 1e-15, 1e-10, 1e-5, 1.0, 10.0, 1e11, 1e12, 1e15, 1e16, 1e17, 1e22, 1e23, 1e100,
        // integers, and the ends of the double range
        999999999999.0, 123456789012.0, 12345.0, 100.0, 9007199254740993.0, 1.7976931348623157e308,
        2.2250738585072014e-308, 5e-324, 0.0, -0.0,
    };
    for (int digits : kPrecisions)
        for (double value : edges)
            for (double signedValue : {value, -value})
                EXPECT_EQ(FormatGeneral(signedValue, digits), ByPrintf(signedValue, digits))
                    << signedValue << " %." << digits << "g";
}

TEST(FormatGeneral, WritesInfinityAndNanAsBefore)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatGeneral(infinity, 12), "inf");
    EXPECT_EQ(FormatGeneral(-infinity, 12), "-inf");
    EXPECT_EQ(FormatGeneral(nan, 12), "nan");
    EXPECT_EQ(FormatGeneral(-nan, 12), "-nan");
}

TEST(FormatGeneral, KeepsDigitsBeyondADouble)
{
    EXPECT_EQ(FormatGeneral(0.1, 20), ByPrecision(0.1, 20));
    EXPECT_EQ(FormatGeneral(1e300, 40), ByPrecision(1e300, 40));
}

TEST(FormatGeneral, AgreesWithFormattingToThePrecision)
{
    // Random doubles of every magnitude; short decimals such as track files
    // hold; decimals of 13 digits ending in 5, a hair off halfway; exact
    // halfway cases at 12 digits; times of day with long fractions.
    std::mt19937_64 bits(12345);
    const auto below = [&](std::uint64_t limit) { return static_cast<std::int64_t>(bits() % limit); };
    for (int i = 0; i < 100000; ++i) {
        const double any = FromBits(bits());
        const double decimal = static_cast<double>(below(2000000000) - 1000000000) / std::pow(10.0, below(12));
        const double nearHalf = static_cast<double>(below(1000000000000) * 10 + 5) / std::pow(10.0, below(30));
        const double exactHalf = static_cast<double>(below(900000000000) + 100000000000) + 0.5;
        const double time = 39083.0 + static_cast<double>(below(86400)) / 86400.0;
        for (double value : {any, decimal, nearHalf, exactHalf, time})
            for (int digits : kPrecisions) {
                if (std::isnan(value))
                    continue;
                ASSERT_EQ(FormatGeneral(value, digits), ByPrecision(value, digits)) << value << " %." << digits << "g";
            }
    }
}

TEST(FormatGeneral, WriteGeneralStaysInItsRoom)
{
    char buffer[kMostGeneralChars + 1];
    std::memset(buffer, 'x', sizeof buffer);
    char* end = WriteGeneral(buffer, -1.7976931348623157e308, kMostGeneralDigits);
    EXPECT_EQ(std::string(buffer + 0, end), "-1.7976931348623157e+308");
    EXPECT_EQ(buffer[kMostGeneralChars], 'x');
}

}  // namespace
}  // namespace trackmap
