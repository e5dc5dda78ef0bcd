#include "output_file.h"

#include "platform/console.h"

namespace trackmap {

namespace {

// What the end of an existing file means for the lines appended to it.
enum class FileEnd {
    // Holds nothing: no header for the appended lines to follow, so they
    // start a new file (else its first lines would be read as the header).
    Empty,
    AfterALineEnd,
    // The last line has no line end: it and the first appended one would run
    // together, spoiling both.
    InsideALine,
};

FileEnd EndOf(std::FILE* file)
{
    if (std::fgetc(file) == EOF)
        return FileEnd::Empty;
    if (std::fseek(file, -1, SEEK_END) != 0)
        return FileEnd::AfterALineEnd;  // too large to look at from here
    return std::fgetc(file) == '\n' ? FileEnd::AfterALineEnd : FileEnd::InsideALine;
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
    // Only a file that can be both read and written is appended to.
    if (FilePtr existing = append ? OpenFile(name, "r+b") : nullptr) {
        const FileEnd end = EndOf(existing.get());
        existing.reset();
        if (end != FileEnd::Empty) {
            file_ = OpenFile(name, "ab");
            if (file_) {
                appending = true;
                if (end == FileEnd::InsideALine)
                    Write("\r\n");
            }
            return;
        }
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
