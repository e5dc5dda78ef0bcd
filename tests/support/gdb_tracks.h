#pragma once

#include <string>

namespace trackmap::test {

// Reads a .gdb file and expects it read whole, with every timed point of the
// GPX's tracks once, in order, at its position (to the semicircle) and with
// its time; a track starts where its first point has a time. The count line
// counts every point, timed or not.
void ExpectSameTracks(const std::wstring& gdbName, const std::wstring& gpxName);

}  // namespace trackmap::test
