#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Garmin MapSource files: the track records of a .gdb or .mps file, each
// track's timed points delivered as stored (no datum step). Points without a
// time are counted in the progress lines but not delivered. False when the
// file could not be opened, a read inside it failed, it bears the other
// kind's signature (refused unread, in one line), or it is not read whole:
// cut short (it ends inside its signature or inside a record, which is read
// up to the end of the file), or damaged (a track record's points run past
// its length, or one lies beyond a pole: that record ends there, the records
// after it are read). A line after the count names the file and the fault.
bool ReadGdbFile(const std::wstring& fileName, ITrackAcceptor& tracks);
bool ReadMpsFile(const std::wstring& fileName, ITrackAcceptor& tracks);

// Whether the reader would get past its first byte: the file opens, a first
// byte reads (or there is none), and it bears no signature of the other kind.
bool GdbFileOpens(const std::wstring& fileName);
bool MpsFileOpens(const std::wstring& fileName);

}  // namespace trackmap
