#pragma once

#include <string>

#include "acceptors.h"

namespace trackmap {

// Reads an OziExplorer waypoint file (.wpt) and delivers each waypoint,
// converted from the datum of its second line to WGS 84, with its name and
// type 0. Reports the datum, progress and the count on the console. False
// when the file could not be opened or not be read to its end; lines without
// a readable position are no waypoints, and no failure.
bool ReadWaypointFile(const std::wstring& fileName, IPointAcceptor& points);

}  // namespace trackmap
