#pragma once

#include <string>
#include <vector>

#include "trackmap/acceptors.h"

namespace trackmap::test {

using MapSourceRead = bool (*)(const std::wstring& fileName, ITrackAcceptor& tracks);

// Reads a .gdb file and expects it read whole, with every timed point of the
// GPX's tracks once, in order, at its position (to the semicircle) and with
// its time; a track starts where its first point has a time. The count line
// counts every point, timed or not.
void ExpectSameTracks(const std::wstring& gdbName, const std::wstring& gpxName);

// Writes `bytes` to the file `name` and cuts it shorter and shorter in place,
// down to nothing: every cut reads as a prefix of the calls the whole file
// makes, and reads whole, with no line saying it is cut short, exactly when
// its size is one of `ends`. The whole file must read whole.
void ExpectEveryCutReadAsAPrefix(MapSourceRead read, const std::wstring& name, const std::string& bytes,
                                 const std::vector<size_t>& ends);

}  // namespace trackmap::test
