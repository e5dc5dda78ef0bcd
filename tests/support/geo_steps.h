#pragma once

#include "trackmap/geo.h"

namespace trackmap::test {

// Along a meridian, and along the equator, a degree is this long on the
// tools' sphere; fixtures place points a chosen number of metres apart with it.
constexpr double kMetresPerDegree = 6372795 * 3.14159265358979 / 180;

inline double Degrees(double metres) { return metres / kMetresPerDegree; }

// A point `metres` north of `from` (exact along a meridian).
inline Point North(const Point& from, double metres) { return {from.lat + Degrees(metres), from.lng}; }
// A point `metres` east of `from` (exact on the equator only).
inline Point East(const Point& from, double metres) { return {from.lat, from.lng + Degrees(metres)}; }

constexpr double kSecondsPerDay = 86400.0;
inline TrackTime Seconds(double seconds) { return seconds / kSecondsPerDay; }

}  // namespace trackmap::test
