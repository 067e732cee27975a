// Numeric helpers shared by every module: saturating float-to-integer conversion and the
// closed-range test that the item rules are written in.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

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

// Whether first <= n <= last (both ends included), compared by value whatever the three
// integer types are, so a negative or wide bound never wraps.
template <std::integral N, std::integral A, std::integral B>
constexpr bool in(N n, A first, B last) {
    return std::cmp_greater_equal(n, first) && std::cmp_less_equal(n, last);
}

}  // namespace num
