#include "output_file.h"

#include "platform/console.h"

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

bool anOutputFileFailed = false;

}  // namespace

OutputFile::~OutputFile()
{
    if (file_ && std::fclose(file_.release()) != 0)
        Failed();
}

void OutputFile::Open(const std::wstring& name, bool append, bool& appending)
{
    name_ = name;
    appending = false;
    if (append && CanOpenForUpdate(name) && !IsEmpty(name)) {
        const bool endLineFirst = EndsInsideALine(name);
        file_ = OpenFile(name, "ab");
        if (file_) {
            appending = true;
            if (endLineFirst)
                Write("\r\n");
        }
        return;
    }
    file_ = OpenFile(name, "wb");
}

void OutputFile::Write(std::string_view bytes)
{
    if (file_ && !WriteBytes(file_.get(), bytes))
        Failed();
}

void OutputFile::Failed()
{
    if (!failed_)
        WideOut() << L"Cannot write file " << name_ << L"\n";
    failed_ = true;
    anOutputFileFailed = true;
}

bool AnOutputFileFailed() { return anOutputFileFailed; }

}  // namespace trackmap
