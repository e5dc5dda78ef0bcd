#pragma once

#include <cstdint>

#include "img_error.h"

namespace trackmap::img {

// Positions in an .img map are whole map units, 2^24 to the full circle.
constexpr double kDegreesPerMapUnit = 360.0 / 16777216.0;  // exact: 45 * 2^-21

inline double MapUnitsToDegrees(std::int32_t units) { return units * kDegreesPerMapUnit; }

// The finest resolution a level can have: all 24 bits of a stored position.
constexpr int kMaxLevelBits = 24;

// A position stored as `steps` of 2^shift map units around `centre`, in map
// units. Whatever the file holds, the arithmetic stays in range: a result
// outside signed 32 bits is no position at all and raises the reader's error.
inline std::int32_t ShiftedUnits(std::int64_t steps, int shift, std::int32_t centre)
{
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    if (steps > kLimit || steps < -kLimit)
        throw ImgError("coordinates out of range");
    const std::int64_t units = steps * (std::int64_t{1} << shift) + centre;
    if (units > INT32_MAX || units < INT32_MIN)
        throw ImgError("coordinates out of range");
    return static_cast<std::int32_t>(units);
}

}  // namespace trackmap::img
