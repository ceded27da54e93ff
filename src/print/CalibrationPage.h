#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

struct PrintState;

// A page to line a style's pre-printed form up with the printer: the outline of the form
// (its frames and rules, no texts) at the current margins and full size, a millimetre
// ruler along the top and left edges of the paper, and crosshairs at three corners of
// the form's outer frame, each with its distance from the paper's edges. Held over a
// blank form against the light, it shows how far to move the margins.
namespace CalibrationPage {

struct Mark {
    QString name;
    double x; // millimetres from the paper's left edge
    double y; // millimetres from the paper's top edge
};

// The three crosshairs: the top-left, top-right and bottom-left corners of the form's
// outer frame.
QList<Mark> marks(const PrintState& state);

// Draws the page on the state's target; the rulers run the length of the page.
void draw(PrintState& state, QSizeF pageTwips);

} // namespace CalibrationPage
