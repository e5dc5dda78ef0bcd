#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Garmin MapSource files: the track records of a .gdb or .mps file, each
// track's timed points delivered as stored (no datum step). Points without a
// time are counted in the progress lines but not delivered. False when the
// file could not be opened or a read inside it failed; a file that ends
// inside a record is read up to its end, and is no failure.
bool ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks);
bool ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks);

}  // namespace trackmap
