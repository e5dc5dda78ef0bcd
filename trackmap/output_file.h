#pragma once

#include <string>

#include "platform/file.h"

namespace trackmap {

// Opens the file a writer writes. Without `append` the file is created or
// emptied. With `append`, a file that exists and can be opened for reading
// and writing is opened for appending and `appending` is set: the writer then
// adds to it without a header. An empty file is written as a new one. A file that cannot be opened either way gives
// null; its writer accepts every call and writes nothing.
FilePtr OpenOutputFile(const std::wstring& name, bool append, bool& appending);

}  // namespace trackmap
