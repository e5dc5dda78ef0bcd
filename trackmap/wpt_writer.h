#pragma once

#include <string>

#include "acceptors.h"
#include "output_file.h"

namespace trackmap {

// Writes an OziExplorer waypoint file (.wpt): four header lines naming
// WGS 84, then one numbered line per waypoint. The file is complete once the
// writer is destroyed.
// IPointAcceptor has no virtual destructor, so the class is final and is
// destroyed as a WPTWriter.
class WPTWriter final : public IPointAcceptor {
public:
    // Without `append` an existing file is emptied. With `append` an
    // existing file keeps its waypoints and the new ones follow them, numbered
    // on from the last (see OutputFile).
    explicit WPTWriter(const std::wstring& fileName, bool append = false);

    // False when the file could not be opened or is left alone (see
    // OutputFile): every waypoint is then accepted and nothing is written.
    bool IsOpen() const { return file.IsOpen(); }
    OutputState state() const { return file.state(); }

    // The type is not written: the format has no place for it.
    void AddWaypoint(const Point& point, const char* label, int type) override;

private:
    OutputFile file;
    int count = 0;     // waypoints written so far
    std::string line;  // reused for every waypoint line
};

}  // namespace trackmap
