#include "option_parser.h"

#include <cwchar>

#include "platform/console.h"
#include "text/number_text.h"

namespace trackmap {

OptionParser::OptionParser(int* argumentCount, wchar_t*** argumentVector)
    : argc(argumentCount), argv(argumentVector) {}

OptionParser::~OptionParser() { ParseOptions(); }

void OptionParser::ParseOptions()
{
    // Options end at the first argument that is not one; later arguments
    // beginning with "-" are positional.
    while (*argc > 1 && (*argv)[1] != nullptr && (*argv)[1][0] == L'-') {
        const wchar_t* argument = (*argv)[1];
        bool matched = false;
        // Every matching entry acts, switches first.
        for (const SwitchOption& option : switches) {
            if (std::wcscmp(argument, option.name) == 0) {
                *option.target = true;
                matched = true;
            }
        }
        for (const ValueOption& option : values) {
            const size_t prefixLength = std::wcslen(option.prefix);
            if (std::wcsncmp(argument, option.prefix, prefixLength) != 0)
                continue;
            // Text after the number is ignored; no number leaves the target alone.
            const wchar_t* rest = argument + prefixLength;
            double value = 0;
            if (ParseClassicDouble(rest, rest + std::wcslen(rest), value))
                *option.target = value;
            matched = true;
        }
        if (!matched)
            WideOut() << L"Unknown option: " << argument << L"\n";
        // Drop the argument: the vector moves on, the array itself stays intact.
        ++*argv;
        --*argc;
    }
}

}  // namespace trackmap
