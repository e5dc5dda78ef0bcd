#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "osm_ways.h"
#include "trackmap/acceptors.h"

namespace trackmap::test {

// One line of a map as the reader delivered it.
struct Feature {
    int type = 0;
    std::optional<std::string> label;  // UTF-8; none when the reader gave null
    std::vector<Point> vertices;
};

// Keeps every line of a map; counts its points and areas.
class FeatureCollector : public IMapAcceptor {
public:
    bool AcceptBox(const Rect&) override { return true; }
    void AddPoint(const Point& point) override { features.back().vertices.push_back(point); }
    void AddPOI(int, const Point&, const wchar_t*) override { ++pois; }
    void BeginPolygon(int, const wchar_t*) override { ++areas; }
    void BeginPolyline(int type, const wchar_t* label) override;
    bool EndFeature() override { return true; }

    std::vector<Feature> features;
    int pois = 0;
    int areas = 0;
};

// Distance in map units from `p` to the segment a-b, on the plane of units.
double UnitsToSegment(const Point& p, const Point& a, const Point& b);

struct RoadMatchRules {
    double toleranceUnits = 1.5;  // mkgmap rounds each position to the level's resolution
    // Every node must be a vertex of the road's lines; otherwise it need
    // only lie on them (mkgmap drops a node that lies on a straight line).
    bool nodesAreVertices = true;
    // The label each way's lines must carry.
    std::function<std::optional<std::string>(const OsmWay&)> expectedLabel;
};

// What keeps the delivered lines from being the ways of the source, one
// text per fault: a way that did not come out on lines of its own label,
// one of its nodes that no such line reaches, a line off every way. Empty
// when every way came out whole.
std::vector<std::string> RoadFaults(const std::vector<Feature>& features, const std::vector<OsmWay>& ways,
                                    const RoadMatchRules& rules);

}  // namespace trackmap::test
