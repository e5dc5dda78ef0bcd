#include <gtest/gtest.h>

#include "trackmap/platform/code_page.h"

namespace trackmap {
namespace {

TEST(CodePageExactly, RefusesLookAlikesAndUndefinedBytes)
{
    struct Case {
        std::wstring text;
        unsigned codePage;
        std::optional<std::string> bytes;
    } cases[] = {
        {L"\u0401\u0436\u0438\u043a", 866, "\xf0\xa6\xa8\xaa"},  // Ёжик
        {L"\u0401\u0436\u0438\u043a", 1251, "\xa8\xe6\xe8\xea"},
        {L"a b.plt", 866, "a b.plt"},
        {L"", 866, ""},
        {L"\u0456", 866, std::nullopt},    // Ukrainian i: best fit would give a Latin i
        {L"\u00ab", 866, std::nullopt},    // a guillemet
        {L"caf\u00e9", 1251, std::nullopt},  // best fit would give "cafe"
        {L"\u4e2d", 1251, std::nullopt},
        {L"\u4e2d", 65001, "\xe4\xb8\xad"},
        // Converters that keep a letter back in case a combining mark follows.
        {L"Main Street", 1258, "Main Street"},
        {L"\u05e8\u05d7\u05d5\u05d1", 1255, "\xf8\xe7\xe5\xe1"},  // רחוב
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCodePageExactly(c.text, c.codePage), c.bytes) << c.codePage;
        if (c.bytes) {
            EXPECT_EQ(DecodeCodePageExactly(*c.bytes, c.codePage), c.text) << c.codePage;
        }
    }
    EXPECT_EQ(DecodeCodePageExactly("\xe4\xb8", 65001), std::nullopt);
    EXPECT_EQ(DecodeCodePageExactly("\xff", 65001), std::nullopt);
}

}  // namespace
}  // namespace trackmap
