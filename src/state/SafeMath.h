#pragma once
#include <climits>
#include <cstdint>

// Saturating arithmetic for counters that long play can push past an int (banked grow
// points, currencies): they stop at the bound instead of wrapping.
namespace SafeMath {

inline int Add(int a, int b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

// Truncates a float toward zero into an int, saturating out-of-range values and mapping NaN to 0.
inline int ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace SafeMath
