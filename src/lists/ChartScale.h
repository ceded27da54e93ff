#pragma once

// The scales of the takings chart: a value axis in round steps, and day labels thinned so
// that each one shown can be read whole.
namespace ChartScale {

// A value axis from 0 to top in steps of step (1, 2 or 5 times a power of ten, whole
// yuan at least): about five steps, top at or above the highest value. A chart without
// takings runs from 0 to 100.
struct ValueAxis {
    double top = 0;
    double step = 0;
    int tickCount() const { return step > 0 ? int(top / step + 0.5) + 1 : 2; }
    bool operator==(const ValueAxis&) const = default;
};
ValueAxis valueAxis(double highest);

// Every how many days a label is shown, when days labels share a plot of plotWidth pixels
// and one label is labelWidth wide: 1 when all fit, never 0.
int labelEvery(int days, double plotWidth, double labelWidth);

} // namespace ChartScale
