#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Garmin MapSource files: the track records of a .gdb or .mps file, each
// track's timed points delivered as stored (no datum step). Points without a
// time are counted in the progress lines but not delivered.
void ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks);
void ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks);

}  // namespace trackmap
