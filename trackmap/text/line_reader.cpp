#include "line_reader.h"

#include "find_byte.h"

namespace trackmap {

namespace {
constexpr size_t kBufferBytes = 1 << 16;

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(new char[kBufferBytes]) {}

bool LineReader::Fill()
{
    if (eof_ || !file_)
        return false;
    begin_ = 0;
    end_ = std::fread(buffer_.get(), 1, kBufferBytes, file_);
    if (end_ == 0)
        eof_ = true;
    return end_ != 0;
}

bool LineReader::Next(std::string_view& line)
{
    long_.clear();
    bool straddles = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (!straddles)
                return false;
            line = WithoutCarriageReturn(long_);
            return true;
        }
        const char* start = buffer_.get() + begin_;
        const size_t available = end_ - begin_;
        const char* feed = FindByte(start, start + available, '\n');
        if (feed != start + available) {
            const size_t length = static_cast<size_t>(feed - start);
            begin_ += length + 1;
            if (!straddles) {
                line = WithoutCarriageReturn(std::string_view(start, length));
            } else {
                long_.append(start, length);
                line = WithoutCarriageReturn(long_);
            }
            return true;
        }
        long_.append(start, available);
        straddles = true;
        begin_ = end_;
    }
}

}  // namespace trackmap
