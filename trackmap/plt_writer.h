#pragma once

#include <string>
#include <vector>

#include "acceptors.h"
#include "output_file.h"

namespace trackmap {

// Writes an OziExplorer track file (.plt): six header lines naming WGS 84,
// then one line per point. The file is complete once the writer is destroyed.
class PLTWriter : public ITrackAcceptor {
public:
    // `trackColour` goes into the header; with `append` an existing file is
    // extended without a new header (see OutputFile).
    PLTWriter(const std::wstring& fileName, int trackColour, bool append = false);
    ~PLTWriter() override;

    void BeginTrack(int type, const char* label, double speed) override;
    void AddPoint(const Point& point, double time) override;

    // Not Open: every call is then accepted and nothing is written.
    OutputState state() const { return file.state(); }

private:
    void Flush();

    OutputFile file;
    int newSegment = 1;         // the break flag of the next point line
    std::vector<char> pending;  // point lines not yet handed to the file
    size_t pendingBytes = 0;
};

}  // namespace trackmap
