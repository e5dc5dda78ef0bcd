#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Garmin MapSource files: the track records of a .gdb or .mps file, each
// track's timed points delivered as stored (no datum step). Points without a
// time are counted in the progress lines but not delivered. False when the
// file could not be opened, a read inside it failed, or it is cut short: it
// ends inside its signature or inside a record, which is read up to the end
// of the file and then reported by a line that names the file.
bool ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks);
bool ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks);

}  // namespace trackmap
