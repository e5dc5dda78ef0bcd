#include "synthetic_drive.h"

#include <cmath>

namespace trackmap::bench {

namespace {

constexpr double kNoiseMetres = 2.0;        // deviation per axis
constexpr double kLoopChance = 0.1;         // at a junction where an unmapped loop starts
constexpr int kShortestRecording = 10000;   // points between segment breaks
constexpr int kLongestRecording = 40000;
constexpr double kPauseSeconds = 3600.0;

int PickNextEdge(const RoadNetwork& network, int junction, int cameBy, Random& random)
{
    const auto& edges = network.edgesAt[static_cast<size_t>(junction)];
    for (int edge : edges)
        if (network.edges[static_cast<size_t>(edge)].from == network.edges[static_cast<size_t>(edge)].to &&
            edge != cameBy && random.Chance(kLoopChance))
            return edge;
    std::vector<int> choices;
    for (int edge : edges) {
        const auto& e = network.edges[static_cast<size_t>(edge)];
        if (edge != cameBy && e.from != e.to)
            choices.push_back(edge);
    }
    if (choices.empty())
        return cameBy;
    return choices[static_cast<size_t>(random.Below(static_cast<int>(choices.size())))];
}

}  // namespace

void Drive(const RoadNetwork& network, int pointCount, Random& random,
           const std::function<void(const DrivenPoint&)>& emit)
{
    int emitted = 0;
    double seconds = 0.0;
    while (emitted < pointCount) {
        // One recording: starts at a random junction.
        int junction = random.Below(static_cast<int>(network.junctions.size()));
        int edge = -1;
        const int recordingEnd = std::min(pointCount, emitted + kShortestRecording +
                                                          random.Below(kLongestRecording - kShortestRecording));
        bool first = true;
        double carry = 0.0;  // metres to go before the next point
        while (emitted < recordingEnd) {
            edge = PickNextEdge(network, junction, edge, random);
            const RoadEdge& road = network.edges[static_cast<size_t>(edge)];
            const bool forward = road.from == junction;
            const auto& path = road.path;
            const size_t count = path.size();
            for (size_t k = 0; k + 1 < count && emitted < recordingEnd; ++k) {
                const Vec& a = path[forward ? k : count - 1 - k];
                const Vec& b = path[forward ? k + 1 : count - 2 - k];
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                double at = carry;
                while (at < length && emitted < recordingEnd) {
                    DrivenPoint point;
                    point.position = {a.x + (b.x - a.x) * at / length + kNoiseMetres * random.Gaussian(),
                                      a.y + (b.y - a.y) * at / length + kNoiseMetres * random.Gaussian()};
                    point.seconds = seconds;
                    point.startsSegment = first;
                    point.onUnmappedRoad = !road.mapped;
                    emit(point);
                    first = false;
                    ++emitted;
                    seconds += 1.0;
                    at += road.speedMetresPerSecond * random.Uniform(0.85, 1.15);
                }
                carry = at - length;
            }
            junction = forward ? road.to : road.from;
        }
        seconds += kPauseSeconds;
    }
}

}  // namespace trackmap::bench
