// Numeric helpers shared by every module: saturating float-to-integer conversion.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace num {

// Converts a float to an integer type, truncating toward zero, saturating at the type's
// bounds; NaN gives 0. A plain cast of an out-of-range float is undefined behaviour.
template <std::integral T, std::floating_point F>
constexpr T saturate(F x) {
    if (x != x) return T{0};
    if (x <= static_cast<F>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    // max() rounds up to 2^bits as a float, so ">=" catches everything above it.
    constexpr F top = static_cast<F>(std::numeric_limits<T>::max());
    if (x >= top) return std::numeric_limits<T>::max();
    return static_cast<T>(x);
}

}  // namespace num
