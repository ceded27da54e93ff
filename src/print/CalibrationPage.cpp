/*
 * Draws the calibration page. outline renders the state's layout into a RecordingSurface with its
 * print-time settings reset, so only the form's line geometry is captured. outerFrame takes the
 * largest recorded rectangle, and marks turns its corners into millimetres. draw replays the
 * recorded lines on the real target, then adds rulers, crosshairs with their distances, and notes
 * below the form. Positions are in twips: 1440 per inch divided by 25.4 gives the 56.7 per
 * millimetre used here.
 */
#include "CalibrationPage.h"

#include "PrintState.h"
#include "RecordingSurface.h"
#include "SettingValue.h"
#include "basPrint.h"

#include <cmath>

namespace CalibrationPage {

namespace {

// A millimetre on the page, as every layout counts it.
constexpr double mm = 56.7;

// The form of the state's mode and style at full size on plain paper: only its lines are
// used.
RecordingSurface outline(const PrintState& state)
{
    // Works on a copy, so the caller's state and target are left untouched; the margins are kept,
    // so the outline sits where a real print would put it.
    PrintState form = state;
    form.bTaoDa = false;
    form.sngCover = 0;
    form.sngScale = 1;
    form.bWithPrinter = false;
    RecordingSurface recorded;
    form.oTarget = &recorded;
    basPrint::DrawLayout(basPrint::layoutFor(form.iPrintMode, form.PrintStyle), form);
    return recorded;
}

// The largest rectangle the form draws: its outer frame.
const RecordingSurface::Line* outerFrame(const RecordingSurface& form)
{
    // Returns null when the form draws no rectangle; among equal areas the first wins. abs makes
    // the corner order irrelevant.
    const RecordingSurface::Line* frame = nullptr;
    const auto area
        = [](const RecordingSurface::Line& l) { return std::abs((l.x2 - l.x1) * (l.y2 - l.y1)); };
    for (const auto& l : form.lines) {
        if (l.rectangle && (!frame || area(l) > area(*frame)))
            frame = &l;
    }
    return frame;
}

QString millimetres(double value)
{
    return QString::number(value, 'f', 1);
}

// Mode 1 is the outpatient form, 2 the inpatient form, and any other mode the deposit form. A
// style index outside styleNames prints as its number.
QString formName(const PrintState& state)
{
    const QString kind = state.iPrintMode == 1 ? QStringLiteral("门诊收费单")
        : state.iPrintMode == 2                ? QStringLiteral("住院收费单")
                                               : QStringLiteral("押金单");
    const QStringList& styles = basPrint::styleNames();
    const QString style = state.PrintStyle >= 0 && state.PrintStyle < styles.size()
        ? styles.at(state.PrintStyle)
        : QString::number(state.PrintStyle);
    return style + QStringLiteral("（") + kind + QStringLiteral("）");
}

// One tick per millimetre: 2 mm long, 3.5 mm every fifth, 5 mm every tenth with its number. An A4
// width of about 11907 twips gives ticks 1 to 210 with labels 10 to 210.
void ruler(Surface& target, double lengthTwips, bool alongTop)
{
    target.setFontSize(6);
    for (int at = 1; at * mm <= lengthTwips; ++at) {
        const double tick = at % 10 == 0 ? 5 : at % 5 == 0 ? 3.5 : 2;
        const double p = at * mm;
        if (alongTop)
            target.line(p, 0, p, tick * mm);
        else
            target.line(0, p, tick * mm, p);
        if (at % 10 != 0)
            continue;
        const QString label = QString::number(at);
        target.setCurrentX(alongTop ? p - target.textWidth(label) / 2 : 5.5 * mm);
        target.setCurrentY(alongTop ? 5.5 * mm : p - target.textHeight(label) / 2);
        target.print(label);
    }
}

} // namespace

// Empty when the form has no rectangle. min and max put the corners in place whatever order the
// frame was drawn in; a frame from 567 to 11340 twips gives left 10.0 and right 200.0.
QList<Mark> marks(const PrintState& state)
{
    const RecordingSurface form = outline(state);
    const RecordingSurface::Line* frame = outerFrame(form);
    if (!frame)
        return {};
    const double left = qMin(frame->x1, frame->x2) / mm, right = qMax(frame->x1, frame->x2) / mm;
    const double top = qMin(frame->y1, frame->y2) / mm, bottom = qMax(frame->y1, frame->y2) / mm;
    return { { QStringLiteral("A"), left, top }, { QStringLiteral("B"), right, top },
        { QStringLiteral("C"), left, bottom } };
}

void draw(PrintState& state, QSizeF pageTwips)
{
    Surface& target = *state.oTarget;
    target.setFontName(QStringLiteral("宋体"));
    target.setFontBold(false);
    target.setLineWidth(1);

    const RecordingSurface form = outline(state);
    double formBottom = 0;
    // formBottom follows the lowest point of any line, so the notes start 8 mm below the form.
    for (const auto& l : form.lines) {
        if (l.rectangle)
            target.rectangle(l.x1, l.y1, l.x2, l.y2);
        else
            target.line(l.x1, l.y1, l.x2, l.y2);
        formBottom = qMax(formBottom, qMax(l.y1, l.y2));
    }

    ruler(target, pageTwips.width(), true);
    ruler(target, pageTwips.height(), false);

    target.setFontSize(7);
    // Each crosshair is 12 mm across and labelled 1 mm right of and below its centre.
    for (const Mark& mark : marks(state)) {
        const double x = mark.x * mm, y = mark.y * mm;
        target.line(x - 6 * mm, y, x + 6 * mm, y);
        target.line(x, y - 6 * mm, x, y + 6 * mm);
        target.setCurrentX(x + 1 * mm);
        target.setCurrentY(y + 1 * mm);
        target.print(
            mark.name + u' ' + millimetres(mark.x) + QStringLiteral(", ") + millimetres(mark.y));
    }

    const QStringList notes {
        QStringLiteral("校准页：") + formName(state),
        QStringLiteral("左边距 ") + SettingValue::fromNumber(state.sngLeft)
            + QStringLiteral(" mm，上边距 ") + SettingValue::fromNumber(state.sngTop)
            + QStringLiteral(" mm；十字线旁是它离纸边的毫米数。"),
        QStringLiteral("把本页叠在空白发票上对着光看：发票表格的角在十字线右边几毫米，"),
        QStringLiteral(
            "左边距就加几毫米，在左边就减；在下边几毫米，上边距就加几毫米，在上边就减。"),
    };
    target.setFontSize(9);
    double y = formBottom + 8 * mm;
    for (const QString& note : notes) {
        target.setCurrentX(10 * mm);
        target.setCurrentY(y);
        target.print(note);
        y += target.textHeight(note) * 1.2;
    }
}

} // namespace CalibrationPage
