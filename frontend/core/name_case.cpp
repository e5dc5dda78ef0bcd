/*
 * Compares file names without regard to case: on Windows through the system's ordinal case-blind
 * comparison, elsewhere by mapping each character of both names to its capital and comparing
 * those. StartsWithIgnoringCase cuts the text to the start's length and reuses the equality on
 * both platforms.
 */
#include "name_case.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wayloom {

#ifdef _WIN32

bool EqualIgnoringCase(std::wstring_view first, std::wstring_view second)
{
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

#else

namespace {

// The capital of each small letter of the Windows code pages, as the
// system's case table gives it. Dotless i, kra and long s have no capital
// of their own there and stay as they are.
wchar_t Capital(wchar_t c)
{
    const auto odd = [c] { return (c & 1) != 0; };
    // Latin-1 small letters lie 0x20 above their capitals; 0xF7, the division sign, has none, and
    // 0xFF maps out of the block to 0x178.
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    // Here most runs put the capital on the even code and the small letter on the odd one, e.g.
    // 0x101 gives 0x100; the next test's runs are the reverse, 0x13A giving 0x139.
    if (((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && odd())
        return static_cast<wchar_t>(c - 1);
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !odd())
        return static_cast<wchar_t>(c - 1);
    // Final sigma 0x3C2 has no partner 0x20 below, so it maps to capital sigma 0x3A3 instead.
    if ((c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return static_cast<wchar_t>(c - 0x20);
    if (c == 0x3C2)
        return 0x3A3;
    if (c == 0x3AC)
        return 0x386;
    // Accented Greek vowels lie apart from their capitals: 0x3AD minus 0x25 gives 0x388.
    if (c >= 0x3AD && c <= 0x3AF)
        return static_cast<wchar_t>(c - 0x25);
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return static_cast<wchar_t>(c - 0x3F);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 0x50);
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) && odd())
        return static_cast<wchar_t>(c - 1);
    return c;
}

}  // namespace

bool EqualIgnoringCase(std::wstring_view first, std::wstring_view second)
{
    // Every character maps to exactly one, so different lengths never match.
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i) {
        if (Capital(first[i]) != Capital(second[i]))
            return false;
    }
    return true;
}

#endif

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view start)
{
    // The size test comes first so substr never cuts a text shorter than the start; an empty start
    // matches any text.
    return text.size() >= start.size() && EqualIgnoringCase(text.substr(0, start.size()), start);
}

}  // namespace wayloom
