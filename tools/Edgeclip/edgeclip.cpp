#include "edgeclip.h"

#include <algorithm>
#include <cmath>

#include "trackmap/distance.h"
#include "trackmap/platform/console.h"

namespace trackmap {

namespace {
constexpr double kGapMetres = 200.0;
constexpr double kGapSeconds = 60.0;
constexpr double kMaxMetresPerSecond = 60.0;
}  // namespace

bool IsTrackBreak(const TimedPoint& last, const TimedPoint& next)
{
    const double metres = GreatCircleDistance(last.point, next.point);
    // Hours, minutes, seconds in turn: the rounding of a step exactly a
    // minute long decides which side of the limit it falls.
    const double seconds = std::fabs(last.time - next.time) * 24 * 60 * 60;
    return (metres > kGapMetres && seconds > kGapSeconds)
        || metres / (seconds + 1) > kMaxMetresPerSecond;
}

void CEdgeclip::AddPoint(const Point& point, double time)
{
    const bool inside = minLat_ < point.lat && point.lat < maxLat_
        && minLng_ < point.lng && point.lng < maxLng_;
    if (!inside)
        return;
    const TimedPoint here{point, time};
    const bool startsTrack = !haveLast_ || IsTrackBreak(last_, here);
    haveLast_ = true;
    if (output_) {
        if (startsTrack)
            output_->BeginTrack(0, "", 0.0);
        output_->AddPoint(point, time);
    }
    last_ = here;
    found_ = true;
}

void CEdgeclip::Intersect(double minLat, double maxLat, double minLng, double maxLng)
{
    minLat_ = std::max(minLat_, minLat);
    maxLat_ = std::min(maxLat_, maxLat);
    minLng_ = std::max(minLng_, minLng);
    maxLng_ = std::min(maxLng_, maxLng);
}

void CEdgeclip::PrintBox() const
{
    WideOut() << L"Latitude:\t" << minLat_ << L" .. " << maxLat_ << L"\n";
    WideOut() << L"Longitude:\t" << minLng_ << L" .. " << maxLng_ << L"\n";
}

}  // namespace trackmap
