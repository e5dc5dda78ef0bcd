#include "road_match.h"

#include <cmath>

#include "trackmap/text/number_text.h"
#include "trackmap/text/utf8.h"

namespace trackmap::test {

namespace {

constexpr double kUnitsPerDegree = 16777216.0 / 360.0;

double UnitsToPolyline(const Point& p, const std::vector<Point>& line)
{
    double best = UnitsToSegment(p, line.front(), line.front());
    for (size_t i = 1; i < line.size(); ++i)
        best = std::fmin(best, UnitsToSegment(p, line[i - 1], line[i]));
    return best;
}

bool OnWay(const Feature& feature, const OsmWay& way, double tolerance)
{
    for (const Point& vertex : feature.vertices)
        if (UnitsToPolyline(vertex, way.nodes) > tolerance)
            return false;
    return true;
}

std::string Describe(const OsmWay& way) { return way.name.empty() ? "an unnamed way" : "\"" + way.name + "\""; }

}  // namespace

void FeatureCollector::BeginPolyline(int type, const wchar_t* label)
{
    features.emplace_back();
    features.back().type = type;
    if (label)
        features.back().label = WideToUtf8(label);
}

double UnitsToSegment(const Point& p, const Point& a, const Point& b)
{
    const double px = p.lng * kUnitsPerDegree, py = p.lat * kUnitsPerDegree;
    const double ax = a.lng * kUnitsPerDegree, ay = a.lat * kUnitsPerDegree;
    const double bx = b.lng * kUnitsPerDegree, by = b.lat * kUnitsPerDegree;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::vector<std::string> RoadFaults(const std::vector<Feature>& features, const std::vector<OsmWay>& ways,
                                    const RoadMatchRules& rules)
{
    std::vector<std::string> faults;
    std::vector<std::vector<const Feature*>> byWay(ways.size());
    for (const Feature& feature : features) {
        bool placed = false;
        for (size_t w = 0; w < ways.size(); ++w)
            if (feature.label == rules.expectedLabel(ways[w]) && OnWay(feature, ways[w], rules.toleranceUnits)) {
                byWay[w].push_back(&feature);
                placed = true;
            }
        if (!placed)
            faults.push_back("a line off every road, labelled " + feature.label.value_or("(null)"));
    }
    for (size_t w = 0; w < ways.size(); ++w) {
        if (byWay[w].empty()) {
            faults.push_back(Describe(ways[w]) + " is missing");
            continue;
        }
        for (const Point& node : ways[w].nodes) {
            bool reached = false;
            for (const Feature* feature : byWay[w]) {
                if (rules.nodesAreVertices) {
                    for (const Point& vertex : feature->vertices)
                        reached = reached || UnitsToSegment(node, vertex, vertex) <= rules.toleranceUnits;
                } else {
                    reached = reached || UnitsToPolyline(node, feature->vertices) <= rules.toleranceUnits;
                }
            }
            if (!reached)
                faults.push_back(Describe(ways[w]) + ": node " + FormatGeneral(node.lat, 9) + " " +
                                 FormatGeneral(node.lng, 9) + " not delivered");
        }
    }
    return faults;
}

}  // namespace trackmap::test
