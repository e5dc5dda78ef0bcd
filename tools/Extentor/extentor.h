#pragma once

#include "trackmap/acceptors.h"

namespace trackmap {

// Learns the bounding box of every point a map reader delivers: polyline
// vertices and point objects alike. Longitudes are plain numbers, so a map
// across the 180th meridian gets a box from its least to its greatest value.
class CExtentor : public IMapAcceptor {
public:
    bool AcceptBox(const Rect& box) override;
    void AddPoint(const Point& point) override;
    void AddPOI(int type, const Point& point, const wchar_t* label) override;
    void BeginPolygon(int, const wchar_t*) override {}
    void BeginPolyline(int, const wchar_t*) override {}
    bool EndFeature() override { return true; }

    // The bounds mean something only once `valid` is set.
    bool valid = false;
    double minLat = 0.0;
    double maxLat = 0.0;
    double minLng = 0.0;
    double maxLng = 0.0;
};

}  // namespace trackmap
