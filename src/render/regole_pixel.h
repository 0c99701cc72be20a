#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

// The pixel rules every drawing target keeps, so that the same label lands on the same pixels.

// A position in device pixels to the nearest pixel, halves upwards.
inline int al_pixel(double v) {
    const double r = std::floor(v + 0.5);
    // Far outside any page (or not a number): clamp, so the conversion to int stays defined.
    constexpr double limite = 1e9;
    if (std::isnan(r)) return int(-limite);
    return int(std::clamp(r, -limite, limite));
}

// The pixels from a up to, not including, b, in either direction, as [first, past the last).
inline std::pair<int, int> intervallo_pixel(int a, int b) {
    return a <= b ? std::pair{a, b} : std::pair{b + 1, a + 1};
}
