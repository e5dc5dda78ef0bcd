#pragma once

#include <vector>

namespace trackmap {

// An exact word that sets a flag; a switch cannot be turned off.
struct SwitchOption {
    bool* target;
    const wchar_t* name;
};

// A prefix such as L"--proximity=" followed by a number. The target keeps
// its value when the option is absent or its number does not parse.
struct ValueOption {
    const wchar_t* prefix;
    double* target;
};

// Give the targets their defaults, create the parser in a block of its own,
// append the options to `switches` and `values`, and end the block: the
// destructor consumes the options at the front of the command line, so that
// afterwards argv[1] is the first positional argument and argc counts the
// program name and the positional arguments only. Names and targets are
// borrowed and must outlive the parser.
class OptionParser {
public:
    OptionParser(int* argc, wchar_t*** argv);
    ~OptionParser();
    OptionParser(const OptionParser&) = delete;
    OptionParser& operator=(const OptionParser&) = delete;

    std::vector<SwitchOption> switches;
    std::vector<ValueOption> values;

private:
    void ParseOptions();

    int* argc;  // the main routine's own count and vector, borrowed
    wchar_t*** argv;
};

}  // namespace trackmap
