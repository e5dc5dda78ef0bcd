#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(_WIN32) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trackmap {

// The first `byte` in [first, last), or last. The memchr of the C runtime
// that the Windows build links takes a byte at a time, a tenth of the time
// of reading a track; there the scan takes sixteen bytes a step (SSE2, which
// that build requires). Elsewhere the C library's memchr is vectorised.
inline const char* FindByte(const char* first, const char* last, char byte)
{
#if defined(_WIN32) && defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; last - first >= 16; first += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted));
        if (found != 0)
            return first + __builtin_ctz(static_cast<unsigned>(found));
    }
    while (first != last && *first != byte)
        ++first;
    return first;
#else
    const auto* found = static_cast<const char*>(std::memchr(first, byte, static_cast<size_t>(last - first)));
    return found ? found : last;
#endif
}

// std::string_view::find of one character, by FindByte.
inline size_t FindIn(std::string_view text, char byte, size_t from = 0)
{
    if (from >= text.size())
        return std::string_view::npos;
    const char* end = text.data() + text.size();
    const char* found = FindByte(text.data() + from, end, byte);
    return found == end ? std::string_view::npos : static_cast<size_t>(found - text.data());
}

}  // namespace trackmap
