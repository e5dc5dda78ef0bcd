#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace trackmap {

// Reads 8-bit text line by line, lines of any length. A line ends at the line
// feed; a carriage return before it is not part of the line. A last line
// without a line break is still a line; the empty remainder after the last
// line break is not.
class LineReader {
public:
    explicit LineReader(std::FILE* file);

    // The view stays valid until the next call.
    bool Next(std::string_view& line);

    // True when the lines stopped because the file could not be read, not
    // because it ended.
    bool ReadFailed() const { return file_ && std::ferror(file_); }

private:
    bool Fill();

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;  // not cleared: only what a read fills is looked at
    size_t begin_ = 0;
    size_t end_ = 0;
    std::string long_;  // a line that straddles buffer refills
    bool eof_ = false;
};

}  // namespace trackmap
