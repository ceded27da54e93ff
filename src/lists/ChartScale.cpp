/*
 * Picks a round value axis for the takings chart and how often to label its days, both from the
 * numbers passed in alone.
 */
#include "ChartScale.h"

#include <algorithm>
#include <cmath>

namespace ChartScale {

ValueAxis valueAxis(double highest)
{
    // Also catches NaN, since every comparison with NaN is false.
    if (!(highest > 0))
        return { 100, 20 };
    const double rough = highest / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude * 10;
    for (const double factor : { 1.0, 2.0, 5.0 }) {
        // The 1e-9 slack lets a rough step that equals a factor pick it despite rounding. For
        // highest 173: rough 34.6, magnitude 10, step 50, top ceil(3.46)·50 = 200.
        if (factor * magnitude >= rough - 1e-9 * rough) {
            step = factor * magnitude;
            break;
        }
    }
    step = std::max(step, 1.0);
    const double top = std::ceil(highest / step - 1e-9) * step;
    return { top, step };
}

int labelEvery(int days, double plotWidth, double labelWidth)
{
    if (days <= 0 || plotWidth <= 0)
        return 1;
    const double room = plotWidth / days; // the width of one day's bar and its gap
    const double needed = labelWidth * 1.25; // a little space between two labels
    // For 30 days on 600 pixels with 40-pixel labels: room 20, needed 50, so every 3rd day.
    return std::max(1, int(std::ceil(needed / room - 1e-9)));
}

} // namespace ChartScale
