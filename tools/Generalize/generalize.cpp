#include "generalize.h"

#include <algorithm>

#include "trackmap/distance.h"

namespace trackmap {

void CGeneralize::BeginTrack(int type, const char* label, double speed)
{
    if (!tracksOut_)
        return;
    CloseTrack();
    tracksOut_->BeginTrack(type, label, speed);
}

void CGeneralize::AddPoint(const Point& point, double time)
{
    if (!tracksOut_)
        return;
    if (!started_) {
        started_ = true;
        tracksOut_->AddPoint(point, time);
        anchor_ = point;
        return;
    }
    const Segment chord = MakeSegment(point, anchor_);
    const bool leavesCorridor = std::any_of(pending_.begin(), pending_.end(), [&](const Point& p) {
        return SegmentDistance(chord, p) > precision_;
    });
    if (leavesCorridor) {
        anchor_ = pending_.back();
        tracksOut_->AddPoint(anchor_, lastTime_);
        pending_.clear();
    }
    lastTime_ = time;
    pending_.push_back(point);
}

void CGeneralize::AddWaypoint(const Point& point, const char* label, int type)
{
    if (!pointsOut_)
        return;
    if (started_)
        heldWaypoints_.push_back({point, label, type});
    else
        pointsOut_->AddWaypoint(point, label, type);
}

void CGeneralize::EndInput()
{
    if (tracksOut_)
        CloseTrack();
}

void CGeneralize::CloseTrack()
{
    if (!started_)
        return;
    started_ = false;
    if (!pending_.empty())
        tracksOut_->AddPoint(pending_.back(), lastTime_);
    pending_.clear();
    for (const auto& waypoint : heldWaypoints_)
        pointsOut_->AddWaypoint(waypoint.point, waypoint.label.c_str(), waypoint.type);
    heldWaypoints_.clear();
}

}  // namespace trackmap
