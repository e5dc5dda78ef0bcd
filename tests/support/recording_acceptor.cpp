#include "recording_acceptor.h"

#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

namespace {
std::string Num(double value) { return FormatGeneral(value, 12); }
std::string Pt(const Point& p) { return Num(p.lat) + " " + Num(p.lng); }
std::string Label(const wchar_t* label) { return label ? "\"" + WideToUtf8(label) + "\"" : "(null)"; }
}  // namespace

void RecordingAcceptor::BeginTrack(int type, const char* label, double speed)
{
    log += "BeginTrack " + std::to_string(type) + " \"" + label + "\" " + Num(speed) + "\n";
}

void RecordingAcceptor::AddPoint(const Point& point, double time)
{
    log += "TrackPoint " + Pt(point) + " " + Num(time) + "\n";
}

void RecordingAcceptor::AddWaypoint(const Point& point, const char* label, int type)
{
    log += "Waypoint " + Pt(point) + " \"" + label + "\" " + std::to_string(type) + "\n";
}

bool RecordingAcceptor::AcceptBox(const Rect& box)
{
    if (logBoxes)
        log += "AcceptBox " + Pt(box.southWest) + " " + Pt(box.northEast) + "\n";
    return acceptBoxes;
}

void RecordingAcceptor::AddPoint(const Point& point) { log += "Vertex " + Pt(point) + "\n"; }

void RecordingAcceptor::AddPOI(int type, const Point& point, const wchar_t* label)
{
    log += "POI " + std::to_string(type) + " " + Pt(point) + " " + Label(label) + "\n";
}

void RecordingAcceptor::BeginPolygon(int type, const wchar_t* label)
{
    log += "BeginPolygon " + std::to_string(type) + " " + Label(label) + "\n";
}

void RecordingAcceptor::BeginPolyline(int type, const wchar_t* label)
{
    log += "BeginPolyline " + std::to_string(type) + " " + Label(label) + "\n";
}

bool RecordingAcceptor::EndFeature()
{
    log += "EndFeature\n";
    return false;
}

}  // namespace trackmap::test
