#include "output_file.h"

namespace trackmap {

namespace {

// An existing file whose last line has no line end would have its last line
// and the first appended one run together, spoiling both.
bool EndsInsideALine(const std::wstring& name)
{
    FilePtr file = OpenFile(name, "rb");
    if (!file || std::fseek(file.get(), -1, SEEK_END) != 0)
        return false;  // empty, or too large to look at from here
    return std::fgetc(file.get()) != '\n';
}

// An existing file that holds nothing has no header for the appended lines
// to follow; without one its first lines would be read as the header.
bool IsEmpty(const std::wstring& name)
{
    FilePtr file = OpenFile(name, "rb");
    return file && std::fgetc(file.get()) == EOF;
}

}  // namespace

FilePtr OpenOutputFile(const std::wstring& name, bool append, bool& appending)
{
    appending = false;
    if (append && CanOpenForUpdate(name) && !IsEmpty(name)) {
        const bool endLineFirst = EndsInsideALine(name);
        FilePtr file = OpenFile(name, "ab");
        if (file) {
            appending = true;
            if (endLineFirst)
                WriteBytes(file.get(), "\r\n");
        }
        return file;
    }
    return OpenFile(name, "wb");
}

}  // namespace trackmap
