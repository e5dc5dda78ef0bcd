#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "trackmap/text/number_text.h"

namespace trackmap {
namespace {

// What the general format to a precision gives, the definition the fast
// path of FormatGeneral must meet.
std::string ByPrecision(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

double FromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(FormatGeneral, AgreesWithFormattingToThePrecision)
{
    const int precisions[] = {1, 6, 8, 11, 12, 15, 17};
    const double edges[] = {0.0, -0.0, 1.0, -1.0, 1e-5, 1e-4, 0.0001234, 9.99999999999e-5, 1e11, 1e12,
                            999999999999.0, 999999999999.5, 123456789012.0, 55.7522, 37.61556, 39083.5104861,
                            0.1, 0.3, 1.0 / 3, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308,
                            1e22, 1e23, 8.5e-5, 100.0, 12345.0, 1e100, -4.5e-7};
    for (int digits : precisions)
        for (double value : edges)
            EXPECT_EQ(FormatGeneral(value, digits), ByPrecision(value, digits)) << value << " %." << digits << "g";

    // Random doubles of every magnitude, and short decimals such as track
    // files hold, whose shortest digits are few.
    std::mt19937_64 bits(12345);
    for (int i = 0; i < 200000; ++i) {
        const double any = FromBits(bits());
        const double decimal = static_cast<double>(static_cast<std::int64_t>(bits() % 2000000000) - 1000000000) /
                               std::pow(10.0, static_cast<double>(bits() % 12));
        for (double value : {any, decimal})
            for (int digits : {6, 11, 12}) {
                if (std::isnan(value))
                    continue;
                ASSERT_EQ(FormatGeneral(value, digits), ByPrecision(value, digits)) << value << " %." << digits << "g";
            }
    }
}

}  // namespace
}  // namespace trackmap
