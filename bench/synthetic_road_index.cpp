#include "synthetic_road_index.h"

#include <algorithm>
#include <cmath>

namespace trackmap::bench {

namespace {

int64_t Bucket(double metres) { return static_cast<int64_t>(std::floor(metres / MappedRoadIndex::kReachMetres)); }

double DistanceToPiece(const Vec& p, const Vec& a, const Vec& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

}  // namespace

MappedRoadIndex::MappedRoadIndex(const RoadNetwork& network)
{
    for (const auto& road : network.roads)
        for (size_t i = 0; i + 1 < road.vertices.size(); ++i) {
            const Vec& a = road.vertices[i];
            const Vec& b = road.vertices[i + 1];
            for (int64_t column = Bucket(std::min(a.x, b.x)); column <= Bucket(std::max(a.x, b.x)); ++column)
                for (int64_t row = Bucket(std::min(a.y, b.y)); row <= Bucket(std::max(a.y, b.y)); ++row)
                    buckets_[Key(column, row)].push_back({a, b});
        }
}

double MappedRoadIndex::DistanceTo(const Vec& position) const
{
    // Any piece nearer than the reach has its nearest point in one of the
    // nine buckets around the position's own.
    double nearest = kReachMetres;
    const int64_t column = Bucket(position.x);
    const int64_t row = Bucket(position.y);
    for (int64_t c = column - 1; c <= column + 1; ++c)
        for (int64_t r = row - 1; r <= row + 1; ++r) {
            const auto found = buckets_.find(Key(c, r));
            if (found == buckets_.end())
                continue;
            for (const auto& piece : found->second)
                nearest = std::min(nearest, DistanceToPiece(position, piece.a, piece.b));
        }
    return nearest;
}

}  // namespace trackmap::bench
