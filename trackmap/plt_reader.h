#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Reads an OziExplorer track file (.plt) and delivers its points, converted
// from the datum of its second line to WGS 84. Reports the file, the datum,
// progress and the count of points on the console. False when the file could
// not be opened or not be read to its end; lines without a readable position
// are no points, and no failure.
bool ReadPltFile(const std::wstring& fileName, ITrackAcceptor& tracks);

}  // namespace trackmap
