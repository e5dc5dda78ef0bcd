#include "map_area.h"

namespace trackmap::img {

namespace {
constexpr std::int64_t kFullCircle = std::int64_t{2} * kHalfCircle;

std::int64_t AroundTheCircle(std::int64_t units) { return ((units % kFullCircle) + kFullCircle) % kFullCircle; }
}  // namespace

bool MapArea::Holds(std::int32_t lat, std::int32_t lng, std::int32_t margin) const
{
    const std::int64_t m = margin;
    if (lat < -kQuarterCircle || lat > kQuarterCircle || lat < south - m || lat > north + m)
        return false;
    const std::int64_t width = AroundTheCircle(std::int64_t{east} - west);
    if (width == 0)
        return lng >= -kHalfCircle && lng <= kHalfCircle;
    // The longitudes held, from the west edge eastward: past 180 degrees
    // where the area runs over the antimeridian.
    const std::int64_t first = std::int64_t{west} - m;
    const std::int64_t last = std::int64_t{west} + width + m;
    // A line that crosses the antimeridian goes on past 180 degrees, west
    // or east, as far as the area runs over it.
    if (lng > kHalfCircle)
        return lng <= last;
    if (lng < -kHalfCircle)
        return lng >= first || (last > kHalfCircle && lng + kFullCircle >= first);
    return AroundTheCircle(std::int64_t{lng} - first) <= last - first;
}

bool MapArea::HoldsOneRunOfLongitudes(std::int32_t margin) const
{
    const std::int64_t width = AroundTheCircle(std::int64_t{east} - west);
    if (width == 0)
        return true;
    const std::int64_t m = margin;
    return std::int64_t{west} - m > -kHalfCircle && std::int64_t{west} + width + m < kHalfCircle;
}

}  // namespace trackmap::img
