#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace trackmap {

// The file a writer writes. A write or a close that fails (a full disk, a
// device that went away) leaves a file that is not what was sent to it: that
// is said once on the console, and the run counts as failed.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Without `append` the file is created or emptied. With `append`, a file
    // that exists, holds something and can be opened for reading and writing
    // is opened for appending and `appending` is set: the writer then adds to
    // it without a header. An empty file is written as a new one. A file that
    // cannot be opened either way leaves the object closed; its writer accepts
    // every call and writes nothing.
    void Open(const std::wstring& name, bool append, bool& appending);

    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view bytes);

private:
    void Failed();

    FilePtr file_;
    std::wstring name_;
    bool failed_ = false;
};

// True once a file of this run could not be written whole.
bool AnOutputFileFailed();

}  // namespace trackmap
