#include "map_area.h"

namespace trackmap::img {

namespace {
constexpr std::int64_t kFullCircle = std::int64_t{2} * kHalfCircle;

std::int64_t AroundTheCircle(std::int64_t units) { return ((units % kFullCircle) + kFullCircle) % kFullCircle; }
}  // namespace

bool MapArea::Holds(std::int32_t lat, std::int32_t lng, std::int32_t margin) const
{
    if (lat < -kQuarterCircle || lat > kQuarterCircle || lng < -kHalfCircle || lng > kHalfCircle)
        return false;
    const std::int64_t m = margin;
    if (lat < south - m || lat > north + m)
        return false;
    const std::int64_t width = AroundTheCircle(std::int64_t{east} - west);
    return width == 0 || AroundTheCircle(std::int64_t{lng} - west + m) <= width + 2 * m;
}

}  // namespace trackmap::img
