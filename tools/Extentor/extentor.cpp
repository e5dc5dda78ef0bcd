#include "extentor.h"

namespace trackmap {

// Every subdivision and every line counts, wherever it lies.
bool CExtentor::AcceptBox(const Rect&) { return true; }

void CExtentor::AddPoint(const Point& point)
{
    if (!valid) {
        minLat = maxLat = point.lat;
        minLng = maxLng = point.lng;
        valid = true;
        return;
    }
    if (point.lat < minLat)
        minLat = point.lat;
    if (point.lat > maxLat)
        maxLat = point.lat;
    if (point.lng < minLng)
        minLng = point.lng;
    if (point.lng > maxLng)
        maxLng = point.lng;
}

void CExtentor::AddPOI(int, const Point& point, const wchar_t*) { AddPoint(point); }

}  // namespace trackmap
