#include "file.h"

#ifdef _WIN32
#include <cwchar>
#else
#include "trackmap/text/utf8.h"
#endif

namespace trackmap {

FilePtr OpenFile(const std::wstring& name, const char* mode)
{
#ifdef _WIN32
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(name.c_str(), wideMode.c_str()));
#else
    return FilePtr(std::fopen(WideToUtf8(name).c_str(), mode));
#endif
}

bool CanOpenForUpdate(const std::wstring& name)
{
    return OpenFile(name, "r+b") != nullptr;
}

}  // namespace trackmap
