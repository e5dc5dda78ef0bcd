#pragma once

#include <string>
#include <string_view>

namespace trackmap {

#ifndef _WIN32

// One file whose bytes this process holds. While it is served, OpenFile (for
// reading) and BinaryFile open its name as those bytes, without the file
// system: the fuzz targets feed the readers so, which then run as the tools
// run them with no file written and read back for every input. The bytes
// must outlive their serving. Linux only, as libFuzzer is, and built only
// into the fuzz targets and the unit tests (TRACKMAP_SERVED_FILES), never
// into the tools.
void ServeFile(const std::wstring& name, std::string_view bytes);
void StopServingFile();

// The bytes served under `name`, or null when that name is not served.
const std::string_view* ServedFileBytes(const std::wstring& name);

// The bytes served last. A BinaryFile opened on them reads them here, so it
// reads whatever is served at the time of each read.
std::string_view ServedBytes();

#endif

}  // namespace trackmap
