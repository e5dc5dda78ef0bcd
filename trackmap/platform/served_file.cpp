#include "served_file.h"

#ifndef _WIN32

namespace trackmap {

namespace {
bool serving = false;
std::wstring servedName;
std::string_view servedBytes;
}  // namespace

void ServeFile(const std::wstring& name, std::string_view bytes)
{
    servedName = name;  // the same name again allocates nothing
    servedBytes = bytes;
    serving = true;
}

void StopServingFile() { serving = false; }

const std::string_view* ServedFileBytes(const std::wstring& name)
{
    return serving && name == servedName ? &servedBytes : nullptr;
}

std::string_view ServedBytes() { return servedBytes; }

}  // namespace trackmap

#endif
