#pragma once

#include <string>

namespace trackmap {

// Numbers in files and on the console always use the classic "C"
// conventions (full stop, no grouping), whatever the user's locale.

// printf's "%.<digits>g", independent of the locale and of the platform's C
// library, so written files are identical everywhere.
std::string FormatGeneral(double value, int significantDigits);
void AppendGeneral(std::string& out, double value, int significantDigits);

// The same text written at `out`, for writers that fill their own buffer:
// `significantDigits` from 1 to kMostGeneralDigits, room for kMostGeneralChars
// ("%.17g" of the longest double needs 24). Returns the end of the text.
constexpr int kMostGeneralDigits = 17;
constexpr int kMostGeneralChars = 32;
char* WriteGeneral(char* out, double value, int significantDigits);

// Reads one double the way a classic-locale stream extracts it: leading
// white space skipped, optional sign, digits with an optional full stop and
// fraction, optional exponent. On success `pos` moves past the number; on
// failure (no digits, an exponent without digits, out of range) the result
// is false and `pos` moves past what the stream would have consumed.
bool ParseClassicDouble(const char*& pos, const char* end, double& value);
bool ParseClassicDouble(const wchar_t*& pos, const wchar_t* end, double& value);

// The white space of the classic "C" locale.
template <typename Char>
constexpr bool IsClassicSpace(Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Char>
const Char* SkipClassicSpace(const Char* pos, const Char* end)
{
    while (pos != end && IsClassicSpace(*pos))
        ++pos;
    return pos;
}

}  // namespace trackmap
