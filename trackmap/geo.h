#pragma once

namespace trackmap {

// Degrees, latitude first everywhere. No range invariant: readers pass
// whatever the file holds.
struct Point {
    double lat = 0.0;
    double lng = 0.0;
};

struct Rect {
    Point southWest;
    Point northEast;
};

// Always made by MakeSegment, so that `a` is never greater than `b`.
struct Segment {
    Point a;
    Point b;
};

// Lesser latitude first; on equal latitudes the lesser longitude, and equal
// points stay in argument order.
inline Segment MakeSegment(const Point& p, const Point& q)
{
    if (p.lat != q.lat)
        return p.lat < q.lat ? Segment{p, q} : Segment{q, p};
    return p.lng > q.lng ? Segment{q, p} : Segment{p, q};
}

// Days since 1899-12-30 00:00; the fraction is the time of day.
using TrackTime = double;

// Unix seconds as stored by MapSource, converted to track time. The steps
// stay in this order: a single division by 86400 rounds differently in the
// last bit for about one time in seven.
inline TrackTime TrackTimeFromUnixSeconds(double seconds)
{
    return seconds / 24 / 60 / 60 + 25550 + 17 + 2;
}

}  // namespace trackmap
