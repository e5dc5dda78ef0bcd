#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace trackmap {

// What became of an output file a run asked for.
enum class OutputState {
    Open,
    // Of a kind that is written, but it could be neither created nor opened.
    NotCreated,
    // It exists and was to be added to, but cannot be read: where its last
    // line ends and whether it has a header are unknown, so it is left alone.
    Unreadable,
    // It exists and was to be added to, but cannot be written (read-only, or
    // held by another program): it is left alone.
    NotWritable,
    // A name of no kind that is written: no file at all.
    UnknownKind,
};

// The file a writer writes. A write or a close that fails (a full disk, a
// device that went away) leaves a file that is not what was sent to it: that
// is said once on the console, and the run counts as failed.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Without `append` the file is created or emptied. With `append` a file
    // that holds something is never emptied: when it can also be read it is
    // opened for appending and `appending` is set, and the writer adds to it
    // without a header; else it is left closed as Unreadable, or as
    // NotWritable when it cannot be opened for writing. A missing or
    // empty file is written as a new one. A file that cannot be opened at all
    // leaves the object closed; its writer accepts every call and writes
    // nothing.
    void Open(const std::wstring& name, bool append, bool& appending);

    bool IsOpen() const { return file_ != nullptr; }
    OutputState state() const { return state_; }
    void Write(std::string_view bytes);

private:
    // True when the file holds something and is to be added to.
    bool OpenToAppend();
    void Failed();

    FilePtr file_;
    std::wstring name_;
    OutputState state_ = OutputState::NotCreated;
    // The file's last line has no line end. The appended lines need one
    // before them, but a run that appends nothing leaves the file as it was.
    bool lineEndDue_ = false;
    bool failed_ = false;
};

// True once a file of this run could not be written whole.
bool AnOutputFileFailed();

}  // namespace trackmap
