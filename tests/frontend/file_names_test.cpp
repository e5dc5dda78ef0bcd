#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "frontend/core/del_matches.h"
#include "frontend/core/name_case.h"
#include "support/test_paths.h"

namespace wayloom {
namespace {

TEST(NameCase, EveryLetterOfTheCodePagesIsComparedCaseBlind)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        bool equal;
    } cases[] = {
        {L"PIECE", L"piece", true},
        {L"\u0422\u0440\u0435\u043a", L"\u0442\u0420\u0415\u041a", true},        // Трек, тРЕК
        {L"\u0401\u041b\u041a\u0410", L"\u0451\u043b\u043a\u0430", true},        // ЁЛКА, ёлка
        {L"\u0490\u0406\u0407\u0404\u040e", L"\u0491\u0456\u0457\u0454\u045e", true},  // ҐІЇЄЎ
        {L"\u0409\u040a\u040b\u040c\u040f", L"\u0459\u045a\u045b\u045c\u045f", true},  // ЉЊЋЌЏ
        {L"\u00c9T\u00c9 \u0178", L"\u00e9t\u00e9 \u00ff", true},                // ÉTÉ Ÿ
        {L"\u0160\u017d\u0152\u0141\u0147", L"\u0161\u017e\u0153\u0142\u0148", true},  // ŠŽŒŁŇ
        {L"\u03a3\u039f\u03a6\u0399\u0391", L"\u03c3\u03bf\u03c6\u03b9\u03b1", true},  // ΣΟΦΙΑ
        {L"\u0442\u0440\u0435\u043a", L"\u0442\u0440\u0430\u043a", false},       // трек, трак
        {L"\u0415", L"\u0401", false},                                           // Е, Ё
        {L"\u00d7", L"\u00f7", false},                                           // × is no letter
        {L"plt", L"plt ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualIgnoringCase(c.first, c.second), c.equal) << static_cast<unsigned>(c.first[0]);
        EXPECT_EQ(EqualIgnoringCase(c.second, c.first), c.equal) << static_cast<unsigned>(c.first[0]);
    }
    EXPECT_TRUE(StartsWithIgnoringCase(L"\u0442\u0440\u0435\u043a1.plt", L"\u0422\u0420\u0415\u041a"));
    EXPECT_FALSE(StartsWithIgnoringCase(L"\u0442\u0440", L"\u0422\u0420\u0415"));
}

TEST(FilesDelMatches, TakesWhatTheInterpretersDelDeletes)
{
    const std::wstring dir = trackmap::test::MakeTempDir("frontend-del-matches") + L"/";
    for (const wchar_t* name : {L"000.plt", L"x.pltx", L"a.txt", L"\u0422\u0440\u0435\u043a1.PLT",
                                L"a.plt.txt", L"piece.plt"})
        trackmap::test::WriteFileBytes(dir + name, "x");
    std::filesystem::create_directories(dir + L"folder.plt");
    struct Case {
        const wchar_t* start;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"", {L"000.plt", L"piece.plt", L"x.pltx", L"\u0422\u0440\u0435\u043a1.PLT"}},
        {L"\u0442\u0440\u0415", {L"\u0422\u0440\u0435\u043a1.PLT"}},  // case-blind in Cyrillic
        {L"X", {L"x.pltx"}},                                          // through its short name
        {L"piece", {L"piece.plt"}},
        {L"a", {}},
        {L"none", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> names = FilesDelMatches(dir, c.start, L".plt");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << static_cast<int>(c.names.size());
    }
    EXPECT_TRUE(FilesDelMatches(dir + L"missing/", L"", L".plt").empty());
}

}  // namespace
}  // namespace wayloom
