#pragma once

#include <cmath>
#include <cstdint>

// Round half to even, as Delphi's Round does (qRound and std::round round halves away
// from zero). The default floating-point rounding mode is round-to-nearest-even.
inline int64_t RoundHalfEven64(double v) { return static_cast<int64_t>(std::nearbyint(v)); }
inline int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Truncation toward zero, as Delphi's Trunc does.
inline int64_t Trunc64(double v) { return static_cast<int64_t>(std::trunc(v)); }

// MulDiv of the platform: a * b / c rounded half away from zero.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t half = (c > 0 ? c : -c) / 2;
    int64_t q = ((p >= 0) == (c > 0)) ? (p + (p >= 0 ? half : -half)) / c
                                      : (p + (p >= 0 ? half : -half)) / c;
    return static_cast<int>(q);
}
