#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "trackmap/geo.h"

namespace trackmap {

// Track points with their times, oldest first: appended at the back, taken
// from the front, read whole. One vector whose front moves and is cut off
// now and then, so that a point held back costs no allocation.
class PointQueue {
public:
    using Item = std::pair<Point, double>;

    bool empty() const { return front_ == items_.size(); }
    const Item& front() const { return items_[front_]; }
    void pop_front()
    {
        if (++front_ == items_.size())
            clear();
    }
    void emplace_back(const Point& point, double time)
    {
        if (front_ >= kCutAt && front_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
            front_ = 0;
        }
        items_.emplace_back(point, time);
    }
    void clear()
    {
        items_.clear();
        front_ = 0;
    }
    std::vector<Item>::const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(front_); }
    std::vector<Item>::const_iterator end() const { return items_.end(); }

private:
    static constexpr std::size_t kCutAt = 64;
    std::vector<Item> items_;
    std::size_t front_ = 0;
};

}  // namespace trackmap
