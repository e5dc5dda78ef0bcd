#pragma once

#include <cstdio>
#include <string>

#include "synthetic_roads.h"
#include "trackmap/geo.h"
#include "trackmap/platform/file.h"

namespace trackmap::bench {

// Places the local plane on the earth: metres north become latitude, metres
// east longitude at the scale of the point's own latitude.
Point ToDegrees(const Vec& position);

// The track time of a point `seconds` into the recording, as the track file
// writes it.
std::string TrackTimeText(double seconds);

// The map as a Polish-format file: a header, the roads as polylines, town
// outlines as areas and one point object per town. CR LF line ends.
void WriteMapFile(const std::wstring& name, const RoadNetwork& network);

// An OziExplorer track file as OziExplorer writes it: blanks before the
// numbers, date and time of day after the fifth field, CR LF line ends.
class TrackFileWriter {
public:
    explicit TrackFileWriter(const std::wstring& name);
    ~TrackFileWriter();
    void Add(const Point& point, bool startsSegment, double altitudeFeet, double seconds);
    bool Ok() const { return file_ != nullptr; }

private:
    void Flush();
    FilePtr file_;
    std::string buffer_;
};

}  // namespace trackmap::bench
