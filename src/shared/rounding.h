// Rounding to the nearest whole number, a half going to the even neighbour
// (2.5 to 2, 3.5 to 4), the same whatever the floating-point rounding mode.
#pragma once

#include <cmath>
#include <cstdint>

namespace vorla {

// The nearest whole number as a double; infinities and NaN come back as
// they are.
inline double NearestHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double whole = std::floor(value);
    const double fraction = value - whole;  // exact for every finite value
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) return whole + 1.0;
    return whole;
}

// The same as a 32-bit number; value must round to one.
inline int32_t RoundHalfEven(double value) { return static_cast<int32_t>(NearestHalfEven(value)); }

}  // namespace vorla
