/*
 * Drawing helpers for layouts. Each call turns layout millimetres into twips through the geometry,
 * fixed when the pen is built, and draws on the state's current target. Fonts are scaled by
 * sngScale at the moment they are set. Texts go through basPrint::PrintAt. The state's target must
 * be set for as long as the pen draws.
 */
#include "ReceiptPen.h"

#include "Money.h"
#include "PrintState.h"
#include "Surface.h"
#include "basPrint.h"

ReceiptPen::ReceiptPen(PrintState& state, const ReceiptGeometry& geometry)
    : m_state(state)
    , m_mm(geometry)
{
}

Surface& ReceiptPen::target() const
{
    // oTarget must be non-null here; the preview and print jobs set it before running a layout.
    return *m_state.oTarget;
}

bool ReceiptPen::form() const
{
    return !m_state.bTaoDa;
}

void ReceiptPen::titleFont(double points)
{
    font(m_state.sTitleFontName, points);
}

void ReceiptPen::bodyFont(double points)
{
    font(m_state.sFontName, points);
}

void ReceiptPen::font(const QString& name, double points)
{
    target().setFontName(name);
    size(points);
}

void ReceiptPen::size(double points)
{
    // A size of 10 points at sngScale 0.8 is set as 8 points.
    target().setFontSize(points * m_state.sngScale);
}

void ReceiptPen::bold(bool on)
{
    target().setFontBold(on);
}

void ReceiptPen::lineWidth(int deviceUnits)
{
    target().setLineWidth(deviceUnits);
}

void ReceiptPen::text(double x, double y, const QString& s)
{
    // false marks a plain text; money() passes true for amounts.
    basPrint::PrintAt(m_state, false, m_mm.x(x), m_mm.y(y), s);
}

void ReceiptPen::texts(std::span<const FormText> texts)
{
    for (const FormText& t : texts)
        text(t.x, t.y, QString::fromUtf8(t.text));
}

void ReceiptPen::entry(int position, double x, double y, const QString& before)
{
    entry(m_state.cContent, position, x, y, before);
}

void ReceiptPen::entry(
    const ReceiptContent& list, int position, double x, double y, const QString& before)
{
    // A missing entry prints nothing, not even the `before` text.
    if (const auto s = list.at(position))
        text(x, y, before + *s);
}

void ReceiptPen::entries(std::span<const FormEntry> entries)
{
    for (const FormEntry& e : entries)
        entry(e.position, e.x, e.y);
}

void ReceiptPen::endingAt(double x, double y, const QString& s)
{
    // The width in twips is subtracted from the right edge: with unit 56.7 and no margin, x = 50
    // mm is 2835 twips, and a text 567 wide starts at 2268.
    basPrint::PrintAt(m_state, false, m_mm.x(x) - target().textWidth(s), m_mm.y(y), s);
}

void ReceiptPen::entryEndingAt(int position, double x, double y)
{
    if (const auto s = m_state.cContent.at(position))
        endingAt(x, y, *s);
}

void ReceiptPen::centred(double width, double y, const QString& s, const QString& measured)
{
    // The band starts at layout 0 (the margin corner). For width 80 at unit 56.7 the band is 4536
    // twips; a measured width of 1000 gives left = x(0) + 1768.
    const double left = m_mm.x(0) + (width * m_mm.unit() - target().textWidth(measured)) / 2;
    basPrint::PrintAt(m_state, false, left, m_mm.y(y), s);
}

void ReceiptPen::money(double x, double y, const QString& amount)
{
    basPrint::PrintAt(m_state, true, m_mm.x(x), m_mm.y(y), amount);
}

void ReceiptPen::money(double x, double y, Money amount)
{
    money(x, y, amount.toPlainText());
}

double ReceiptPen::textWidth(const QString& s) const
{
    // Dividing by the unit gives layout millimetres, so the result can be added to positions
    // passed back in.
    return target().textWidth(s) / m_mm.unit();
}

double ReceiptPen::textHeight(const QString& s) const
{
    return target().textHeight(s) / m_mm.unit();
}

void ReceiptPen::rule(double x1, double y1, double x2, double y2)
{
    target().line(m_mm.x(x1), m_mm.y(y1), m_mm.x(x2), m_mm.y(y2));
}

void ReceiptPen::rules(std::span<const FormRule> rules)
{
    for (const FormRule& r : rules)
        rule(r.x1, r.y1, r.x2, r.y2);
}

void ReceiptPen::box(double x1, double y1, double x2, double y2)
{
    target().rectangle(m_mm.x(x1), m_mm.y(y1), m_mm.x(x2), m_mm.y(y2));
}

QString ReceiptPen::today(const char* pattern) const
{
    // The pattern is read as UTF-8, so it may hold Chinese date words such as 年, 月 and 日.
    return m_state.today().toString(QString::fromUtf8(pattern));
}

void ReceiptPen::newPage()
{
    target().newPage();
}
