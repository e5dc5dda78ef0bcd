#include "output_file.h"

#include "platform/console.h"

namespace trackmap {

namespace {

bool IsEmpty(std::FILE* file) { return std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0; }

bool EndsInsideALine(std::FILE* file)
{
    if (std::fseek(file, -1, SEEK_END) != 0)
        return false;  // too large to look at from here
    const int last = std::fgetc(file);
    return last != EOF && last != '\n';
}

bool anOutputFileFailed = false;

}  // namespace

OutputFile::~OutputFile()
{
    if (file_ && !CloseWrittenFile(std::move(file_)))
        Failed();
}

void OutputFile::Open(const std::wstring& name, bool append, bool& appending)
{
    name_ = name;
    appending = false;
    if (append)
        appending = OpenToAppend();
    else
        file_ = OpenFile(name, "wb");
    if (state_ != OutputState::Unreadable && state_ != OutputState::NotWritable)
        state_ = file_ ? OutputState::Open : OutputState::NotCreated;
}

bool OutputFile::OpenToAppend()
{
    // Opened for appending even when it turns out to be written as new: a
    // file that exists is never emptied here, whatever the checks find.
    file_ = OpenFile(name_, "ab");
    if (!file_ && KindOfPath(name_) == PathKind::File) {
        state_ = OutputState::NotWritable;
        return false;
    }
    // An empty file has no header for the lines to follow: it is written as
    // a new one (else its first lines would be read as the header).
    if (!file_ || IsEmpty(file_.get()))
        return false;
    FilePtr reading = OpenFile(name_, "rb");
    if (!reading) {
        file_.reset();
        state_ = OutputState::Unreadable;
        return false;
    }
    lineEndDue_ = EndsInsideALine(reading.get());
    return true;
}

void OutputFile::Write(std::string_view bytes)
{
    if (!file_ || bytes.empty())
        return;
    if (lineEndDue_) {
        lineEndDue_ = false;
        Write("\r\n");
    }
    if (!WriteBytes(file_.get(), bytes))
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
