/*
 * Turns failures into the texts the window shows: a refused step keeps its wide message beside the
 * UTF-8 one, file error codes get the run-time's wording, and message text gets a closing stop.
 */
#include "front_error.h"

#include "trackmap/text/utf8.h"

namespace wayloom {

StepRefused::StepRefused(const std::wstring& message)
    : FrontError(trackmap::WideToUtf8(message)), message_(message)
{
}

std::string IoErrorText(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case kErrorEndOfFile: return "Read beyond end of file";
    case kErrorDiskFull: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

std::string MessageBoxText(std::string text)
{
    // Compared unsigned, so an ANSI letter above 0x7F also gets a stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace wayloom
