#include "line_reader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trackmap {

namespace {
constexpr size_t kBufferBytes = 1 << 16;

// The first line feed in [first, last), or last; sixteen bytes a step where
// SSE2 is at hand (both builds). The memchr of the C runtime that the
// Windows build links takes a byte at a time, and for lines of a few dozen
// bytes even a vectorised one costs more in the call than in the scan.
const char* FindLineFeed(const char* first, const char* last)
{
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    for (; last - first >= 16; first += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed));
        if (found != 0)
            return first + __builtin_ctz(static_cast<unsigned>(found));
    }
    while (first != last && *first != '\n')
        ++first;
    return first;
#else
    const auto* feed = static_cast<const char*>(std::memchr(first, '\n', static_cast<size_t>(last - first)));
    return feed ? feed : last;
#endif
}

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}
}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), buffer_(kBufferBytes) {}

bool LineReader::Fill()
{
    if (eof_ || !file_)
        return false;
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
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
        const char* start = buffer_.data() + begin_;
        const size_t available = end_ - begin_;
        const char* feed = FindLineFeed(start, start + available);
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
