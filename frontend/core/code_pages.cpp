#include "code_pages.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wayloom {

CodePages SystemCodePages()
{
#ifdef _WIN32
    // A console opened for a batch file starts in the OEM code page.
    return {GetACP(), GetOEMCP()};
#else
    constexpr unsigned kUtf8CodePage = 65001;
    return {kUtf8CodePage, kUtf8CodePage};
#endif
}

}  // namespace wayloom
