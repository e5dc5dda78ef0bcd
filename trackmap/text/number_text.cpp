#include "number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace trackmap {

namespace {

// printf's "%.<digits>g" from the shortest digits that read back as the
// value, when there are no more of them than asked for: a normal double lies
// within 1.2e-16 of them (relative), less than half a unit of the last of 15
// or fewer printed digits, so printf would print the same digits. Several
// times faster than formatting to a precision, and track files are written
// almost wholly of such numbers. False when the shortest form is longer.
bool AppendShortGeneral(std::string& out, double value, int significantDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* pos = buffer;
    const char* end = result.ptr;
    const bool negative = *pos == '-';
    if (negative)
        ++pos;
    // d[.ddd]e(+|-)x...
    char digits[24];
    int count = 0;
    for (; pos != end && *pos != 'e'; ++pos)
        if (*pos != '.') {
            if (count == static_cast<int>(sizeof digits))
                return false;
            digits[count++] = *pos;
        }
    if (pos == end || count > significantDigits)
        return false;
    ++pos;
    const bool negativeExponent = *pos == '-';
    ++pos;
    int exponent = 0;
    for (; pos != end; ++pos)
        exponent = exponent * 10 + (*pos - '0');
    if (negativeExponent)
        exponent = -exponent;

    if (negative)
        out += '-';
    if (exponent < -4 || exponent >= significantDigits) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(count - 1));
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits, static_cast<size_t>(count));
    } else if (count <= exponent + 1) {
        out.append(digits, static_cast<size_t>(count));
        out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        out.append(digits, static_cast<size_t>(exponent + 1));
        out += '.';
        out.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
    }
    return true;
}

}  // namespace

void AppendGeneral(std::string& out, double value, int significantDigits)
{
    constexpr int kMostShortDigits = 15;
    if ((value == 0.0 || std::isnormal(value)) && significantDigits >= 1 && significantDigits <= kMostShortDigits &&
        AppendShortGeneral(out, value, significantDigits))
        return;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, significantDigits);
    out.append(buffer, result.ptr);
}

std::string FormatGeneral(double value, int significantDigits)
{
    std::string text;
    AppendGeneral(text, value, significantDigits);
    return text;
}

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
