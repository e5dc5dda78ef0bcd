#pragma once

#include <string>

#include "objects.h"
#include "trackmap/acceptors.h"

namespace trackmap {

// Reads the Garmin .img map `fileName` into `map`: the objects that
// `objectMask` selects (lines unless asked otherwise) of every subdivision
// of its most detailed level. A map that cannot be opened, or not read
// whole, is reported in one line on the console and gives false; what was
// delivered before the fault stays delivered.
bool ReadImgMap(const std::wstring& fileName, IMapAcceptor& map, int objectMask = img::kLineObjects);

}  // namespace trackmap
