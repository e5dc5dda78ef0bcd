#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_capture.h"
#include "trackmap/option_parser.h"

namespace trackmap {
namespace {

// The options of the tools: Gapscout's two values and Edgeclip's switch.
struct Targets {
    double proximity = 100.0;
    double tail = -1.0;
    bool checkonly = false;
};

struct ParseResult {
    Targets targets;
    std::vector<std::wstring> positional;  // the arguments after the program name
    std::string console;
};

ParseResult Parse(std::vector<std::wstring> arguments)
{
    arguments.insert(arguments.begin(), L"tool");
    std::vector<wchar_t*> pointers;
    for (auto& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    ParseResult result;
    test::ConsoleCapture console;
    int argc = static_cast<int>(arguments.size());
    wchar_t** argv = pointers.data();
    {
        OptionParser parser(&argc, &argv);
        parser.values.push_back({L"--proximity=", &result.targets.proximity});
        parser.values.push_back({L"--tail=", &result.targets.tail});
        parser.switches.push_back({&result.targets.checkonly, L"--checkonly"});
    }
    for (int i = 1; i < argc; ++i)
        result.positional.emplace_back(argv[i]);
    result.console = console.all;
    return result;
}

TEST(OptionParser, ConsumesTheLeadingOptions)
{
    struct Case {
        std::vector<std::wstring> arguments;
        double proximity, tail;
        bool checkonly;
        std::vector<std::wstring> positional;
        std::string console;
    } cases[] = {
        {{}, 100, -1, false, {}, ""},
        {{L"--proximity=50", L"--tail=120", L"map.img", L"track.plt", L"out.plt"}, 50, 120, false,
         {L"map.img", L"track.plt", L"out.plt"}, ""},
        {{L"--tail=5", L"--tail=7.5e1", L"a"}, 100, 75, false, {L"a"}, ""},  // the later one wins
        {{L"--proximity=", L"a"}, 100, -1, false, {L"a"}, ""},
        {{L"--proximity=abc"}, 100, -1, false, {}, ""},
        {{L"--proximity=1e999"}, 100, -1, false, {}, ""},  // out of range: not a number
        {{L"--proximity=50m"}, 50, -1, false, {}, ""},
        {{L"--proximity= -2.5"}, -2.5, -1, false, {}, ""},
        {{L"--checkonly", L"a"}, 100, -1, true, {L"a"}, ""},
        {{L"--checkonlyx", L"a"}, 100, -1, false, {L"a"}, "Unknown option: --checkonlyx\n"},
        {{L"-"}, 100, -1, false, {}, "Unknown option: -\n"},
        {{L"--", L"a"}, 100, -1, false, {L"a"}, "Unknown option: --\n"},
        {{L"--PROXIMITY=5", L"--Checkonly"}, 100, -1, false, {},
         "Unknown option: --PROXIMITY=5\nUnknown option: --Checkonly\n"},
        {{L"-\u043a\u043b\u044e\u0447", L"a"}, 100, -1, false, {L"a"},
         "Unknown option: -\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87\n"},
        // Options end at the first positional argument.
        {{L"a", L"--tail=5", L"-x"}, 100, -1, false, {L"a", L"--tail=5", L"-x"}, ""},
        {{L"--bogus", L"--tail=3", L"a", L"b"}, 100, 3, false, {L"a", L"b"},
         "Unknown option: --bogus\n"},
        {{L"", L"--tail=3"}, 100, -1, false, {L"", L"--tail=3"}, ""},
    };
    for (const auto& c : cases) {
        const std::wstring first = c.arguments.empty() ? L"" : c.arguments[0];
        const ParseResult result = Parse(c.arguments);
        EXPECT_EQ(result.targets.proximity, c.proximity) << first.size();
        EXPECT_EQ(result.targets.tail, c.tail) << first.size();
        EXPECT_EQ(result.targets.checkonly, c.checkonly) << first.size();
        EXPECT_EQ(result.positional, c.positional) << first.size();
        EXPECT_EQ(result.console, c.console) << first.size();
    }
}

TEST(OptionParser, EveryMatchingEntryActsAndTheArrayStaysIntact)
{
    std::wstring arguments[] = {L"-x", L"--check=2", L"file"};
    wchar_t* array[] = {arguments[0].data(), arguments[1].data(), arguments[2].data()};
    int argc = 3;
    wchar_t** argv = array;
    double first = 0;
    double second = 0;
    bool flag = false;
    test::ConsoleCapture console;
    {
        OptionParser parser(&argc, &argv);
        parser.switches.push_back({&flag, L"--check=2"});
        parser.values.push_back({L"--check=", &first});
        parser.values.push_back({L"--che", &second});
    }
    EXPECT_TRUE(flag);
    EXPECT_EQ(first, 2.0);
    EXPECT_EQ(second, 0.0);  // "ck=2" holds no number, but the entry matched
    EXPECT_EQ(console.all, "");
    // Element 0 is never examined; the dropped one becomes the new element 0.
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(argv, array + 1);
    EXPECT_EQ(array[1], arguments[1].data());
}

}  // namespace
}  // namespace trackmap
