#pragma once

struct PrintState;

// Millimetres on a receipt as twips on the target. A point (a, b) of a layout stands at
// x = (sngLeft + originX + a) × unit, y = (sngTop + originY + b) × unit, with unit =
// 56.7 twips × factor × sngScale: the margins are scaled with the content. Most forms have
// factor 1 and their origin at the margin corner; a form drawn larger has a factor above
// 1 (its margins grow with it), and a form may count its positions from a point away
// from the margin corner.
class ReceiptGeometry {
public:
    explicit ReceiptGeometry(
        const PrintState& state, double factor = 1, double originX = 0, double originY = 0);

    double unit() const { return m_unit; } // twips per millimetre of the layout
    double x(double mm) const { return (m_left + mm) * m_unit; }
    double y(double mm) const { return (m_top + mm) * m_unit; }

private:
    double m_unit;
    double m_left;
    double m_top;
};
