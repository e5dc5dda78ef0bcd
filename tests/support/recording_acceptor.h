#pragma once

#include <string>

#include "trackmap/acceptors.h"

namespace trackmap::test {

// Logs every call it receives as one line of text, so that a test compares
// a whole call sequence in one assertion. Numbers appear with 12 significant
// digits; a null wide label appears as "(null)".
class RecordingAcceptor : public ITrackAcceptor, public IPointAcceptor, public IMapAcceptor {
public:
    void BeginTrack(int type, const char* label, double speed) override;
    void AddPoint(const Point& point, double time) override;
    void AddWaypoint(const Point& point, const char* label, int type) override;
    bool AcceptBox(const Rect& box) override;
    void AddPoint(const Point& point) override;
    void AddPOI(int type, const Point& point, const wchar_t* label) override;
    void BeginPolygon(int type, const wchar_t* label) override;
    void BeginPolyline(int type, const wchar_t* label) override;
    bool EndFeature() override;

    std::string log;
    bool logBoxes = false;    // AcceptBox calls are many; off unless asked for
    bool acceptBoxes = true;  // the answer to every AcceptBox
};

}  // namespace trackmap::test
