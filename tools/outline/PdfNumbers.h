#pragma once

#include <algorithm>
#include <cmath>

namespace qs::outline {

// Positions and zooms that a PDF reader is sure to read back: within the limits that the
// PDF reference gives for implementations (±32767 for real numbers), far beyond any page
// (at most 14,400 units a side). A larger value would be written as an integer token that
// qpdf cannot read from 2^63 up, and it would drop the bookmark and its later siblings.
constexpr double kLargestNumber = 32767;

// value, clamped to what is written; NaN (which no file can spell) becomes 0.
inline double boundedNumber(double value) {
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -kLargestNumber, kLargestNumber);
}

} // namespace qs::outline
