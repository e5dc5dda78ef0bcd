#include "track_length.h"

#include "trackmap/distance.h"

namespace trackmap {

void CTrackLength::AddPoint(const Point& point, double)
{
    if (newSegment_)
        newSegment_ = false;
    else
        length_ += GreatCircleDistance(point, previous_);
    previous_ = point;
}

}  // namespace trackmap
