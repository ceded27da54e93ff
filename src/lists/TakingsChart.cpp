/*
 * Paints the takings chart from a TakingsLayout laid out at the widget's size, and draws the same
 * picture for printing from a layout made at the page's size. Each change of days, size or font
 * lays the chart out again, while a paint only draws the stored layout. Pointer moves and arrow
 * keys choose a day through showDay, which stores it, repaints with that day marked and emits
 * dayShown.
 */
#include "TakingsChart.h"

#include "UiFonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor barColour(32, 159, 223);
const QColor markColour(209, 84, 0);
const QColor markBand(255, 236, 200);

// Fonts in whole pixels, so that a painter scaled to a page scales them with everything
// else.
QFont inPixels(QFont font, int dpi)
{
    // A font set in points is turned into pixels at the given resolution, for example 9 pt at 96
    // dpi becomes 12 px; a font already in pixels stays as it is.
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, qRound(font.pointSizeF() * dpi / 72)));
    return font;
}

QFont titleFont(int dpi)
{
    QFont font(UiFonts::songFace());
    font.setPointSize(14);
    font.setBold(true);
    return inPixels(font, dpi);
}

// Never cut: a printer's font may run a little wider than the screen's it was laid out in.
void drawText(QPainter& painter, const TakingsLayout::Text& text, Qt::Alignment align)
{
    const int flags = int(align) | Qt::TextDontClip;
    if (!text.upright) {
        painter.drawText(text.box, flags, text.text);
        return;
    }
    // Read from the bottom up, the end of the text next to the axis above it.
    painter.save();
    // The box's centre becomes the origin and the axes turn a quarter counter-clockwise, so the
    // rectangle drawn into swaps width and height around that centre.
    painter.translate(text.box.center());
    painter.rotate(-90);
    const QRectF turned(
        -text.box.height() / 2, -text.box.width() / 2, text.box.height(), text.box.width());
    painter.drawText(turned, flags, text.text);
    painter.restore();
}

} // namespace

TakingsChart::TakingsChart(QWidget* parent)
    : QWidget(parent)
{
    // Tracking reports moves with no button held, so the mark follows the pointer; strong focus
    // lets the arrow keys reach keyPressEvent.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
    // Opaque, because draw fills the whole laid-out size with white before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TakingsChart::setDays(const TakingsLayout::Days& days)
{
    m_days = days;
    relayOut();
    // New days clear any mark, emitting dayShown(-1) when a day was marked.
    showDay(-1);
}

QFont TakingsChart::labelFont() const
{
    return inPixels(font(), logicalDpiY());
}

void TakingsChart::relayOut()
{
    m_layout = layOut(size());
    update();
}

TakingsLayout TakingsChart::layOut(QSizeF size) const
{
    return TakingsLayout(m_days, labelFont(), titleFont(logicalDpiY()), size);
}

void TakingsChart::paintChart(QPainter& painter, QSizeF size) const
{
    const TakingsLayout page = layOut(size);
    // A printed chart carries no marked day.
    draw(painter, page, -1);
}

void TakingsChart::draw(QPainter& painter, const TakingsLayout& layout, int marked) const
{
    painter.fillRect(QRectF(QPointF(), layout.size()), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(titleFont(logicalDpiY()));
    drawText(painter, layout.title(), Qt::AlignCenter);

    const QRectF plot = layout.plot();
    if (marked >= 0) {
        // The marked day's column, so that a day without takings shows as marked too.
        const double x = layout.dayPoint(marked).x();
        // A bar's band spans its whole slot; on a line, where days have no slot, the band is 2
        // units wide around the point.
        const double half = layout.showsBars() ? layout.slot() / 2 : 1;
        painter.fillRect(QRectF(x - half, plot.top(), 2 * half, plot.height()), markBand);
    }
    painter.setFont(labelFont());
    painter.setPen(QColor(220, 220, 220));
    for (const double y : layout.gridLines())
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    for (const TakingsLayout::Text& label : layout.valueLabels())
        drawText(painter, label, Qt::AlignRight | Qt::AlignVCenter);
    drawText(painter, layout.yuanTitle(), Qt::AlignCenter);
    for (const TakingsLayout::Text& label : layout.dayLabels())
        drawText(painter, label, Qt::AlignCenter);
    painter.setPen(Qt::darkGray);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    if (layout.showsBars()) {
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < layout.bars().size(); ++i)
            painter.fillRect(layout.bars().at(i), i == marked ? markColour : barColour);
        // Bars end the drawing here: the line, its dots and the larger marker below belong to the
        // line chart only.
        return;
    }
    painter.setPen(QPen(barColour, 2));
    painter.drawPolyline(layout.points().constData(), int(layout.points().size()));
    painter.setBrush(barColour);
    painter.setPen(Qt::NoPen);
    for (const QPointF& point : layout.points())
        painter.drawEllipse(point, 2.5, 2.5);
    if (marked >= 0) {
        painter.setBrush(markColour);
        painter.drawEllipse(layout.dayPoint(marked), 5, 5);
    }
}

void TakingsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter, m_layout, m_shown);
}

void TakingsChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayOut();
}

void TakingsChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayOut();
}

void TakingsChart::mouseMoveEvent(QMouseEvent* event)
{
    showDay(m_layout.dayAt(event->position()));
}

void TakingsChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    showDay(-1);
}

void TakingsChart::keyPressEvent(QKeyEvent* event)
{
    // With no day marked, Left starts from the last day and Right from the first; otherwise both
    // stop at the ends, so Right on day 30 of 31 days stays on 30.
    const int last = int(m_days.dates.size()) - 1;
    int day = m_shown;
    switch (event->key()) {
    case Qt::Key_Left:
        day = m_shown < 0 ? last : std::max(0, m_shown - 1);
        break;
    case Qt::Key_Right:
        day = m_shown < 0 ? 0 : std::min(last, m_shown + 1);
        break;
    case Qt::Key_Home:
        day = 0;
        break;
    case Qt::Key_End:
        day = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With no days at all, every handled key clears the mark instead of giving an index that does
    // not exist.
    showDay(last < 0 ? -1 : day);
}

void TakingsChart::showDay(int index)
{
    // An unchanged index emits nothing, so moves within one day's slot send no signals.
    if (index == m_shown)
        return;
    m_shown = index;
    update();
    emit dayShown(index);
}
