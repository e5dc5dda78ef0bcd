#pragma once

#include <string>
#include <string_view>

#include "acceptors.h"
#include "output_file.h"

namespace trackmap {

// Writes a Polish-format map (.mp): a fixed header, then one polyline
// section per track and one point section per waypoint, in call order. The
// last polyline is closed, and the file complete, once the writer is
// destroyed.
class MPWriter : public ITrackAcceptor, public IPointAcceptor {
public:
    // With `append` an existing file is extended without a new header (see
    // OutputFile).
    MPWriter(const std::wstring& fileName, bool append = false);
    ~MPWriter() override;

    // A null label is written as "(none)". Type 0 and the road classes
    // follow from the speed in km/h.
    void BeginTrack(int type, const char* label, double speed) override;
    // Opens a polyline of its own when none is open; the time is not written.
    void AddPoint(const Point& point, double time) override;
    void AddWaypoint(const Point& point, const char* label, int type) override;

    // Not Open: every call is then accepted and nothing is written.
    OutputState state() const { return out.state(); }

private:
    void CloseLine();
    void Write(std::string_view bytes) { out.Write(bytes); }

    OutputFile out;
    bool lineOpen = false;     // a polyline's "Data0=" line is unfinished
    bool firstVertex = false;  // no vertex on that line yet
    std::string text;          // reused for every piece written
};

}  // namespace trackmap
