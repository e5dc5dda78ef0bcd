// On Linux the tools' wide entry point is reached through a narrow main that
// decodes the UTF-8 arguments. On Windows the runtime calls wmain directly.
#ifndef _WIN32

#include <string>
#include <vector>

#include "trackmap/platform/console.h"
#include "trackmap/text/utf8.h"

int wmain(int argc, wchar_t** argv);

int main(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        arguments.push_back(trackmap::Utf8ToWide(argv[i]));
    std::vector<wchar_t*> pointers;
    for (auto& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int code = wmain(argc, pointers.data());
    trackmap::FlushConsole();
    return code;
}

#endif
