/*
 * A Surface drawn with a QPainter on any paint device. Callers give positions in twips, and text
 * measurements come back in twips, scaled by 1440 over the device's logical DPI. Font name, size
 * and boldness are kept in fields and applied together on each change. The painter begins in the
 * constructor and ends in endDocument or the destructor.
 */
#include "PainterSurface.h"

#include "UiFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>

PainterSurface::PainterSurface(QPaintDevice* device)
    : m_device(device)
    , m_dpiX(device->logicalDpiX())
    , m_dpiY(device->logicalDpiY())
{
    m_painter.begin(device);
    // Rules are drawn without antialiasing, so they stay single sharp lines; text keeps its
    // smoothing.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setPen(QPen(Qt::black, 1));
    m_painter.setBrush(Qt::NoBrush);
    applyFont();
}

PainterSurface::~PainterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

QStringList PainterSurface::familiesFor(const QString& name)
{
    // A Windows face name (黑体) stands for the installed faces put in its place; they come
    // before the Chinese face that supplies characters missing from the chosen one, since
    // the font matcher would try that face before any substitute of the first name.
    QStringList families;
    if (QFontDatabase::hasFamily(name))
        families << name;
    for (const QString& substitute : QFont::substitutes(name)) {
        if (QFontDatabase::hasFamily(substitute))
            families << substitute;
    }
    families << UiFonts::songFace();
    families.removeDuplicates();
    return families;
}

void PainterSurface::applyFont()
{
    QFont font;
    font.setFamilies(familiesFor(m_fontName));
    // QFont refuses a size of zero or less, so sizes are kept at 0.5 point or more.
    font.setPointSizeF(qMax(0.5, m_fontSize));
    font.setBold(m_bold);
    m_painter.setFont(font);
}

void PainterSurface::print(const QString& text)
{
    const QFontMetricsF metrics(m_painter.font(), m_device);
    // drawText places the baseline, so the ascent is added to make m_y the top of the text.
    m_painter.drawText(QPointF(toDeviceX(m_x), toDeviceY(m_y) + metrics.ascent()), text);
}

double PainterSurface::textWidth(const QString& text)
{
    const QFontMetricsF metrics(m_painter.font(), m_device);
    // At 600 dpi, 600 device pixels of width come back as 1440 twips.
    return metrics.horizontalAdvance(text) * 1440.0 / m_dpiX;
}

double PainterSurface::textHeight(const QString&)
{
    const QFontMetricsF metrics(m_painter.font(), m_device);
    // The text does not matter: the font's line height is used.
    return metrics.height() * 1440.0 / m_dpiY;
}

void PainterSurface::setFontName(const QString& name)
{
    m_fontName = name;
    applyFont();
}

void PainterSurface::setFontSize(double points)
{
    m_fontSize = points;
    applyFont();
}

void PainterSurface::setFontBold(bool bold)
{
    m_bold = bold;
    applyFont();
}

void PainterSurface::setLineWidth(int deviceUnits)
{
    // Widths under one device unit become one.
    m_lineWidth = qMax(1, deviceUnits);
    QPen pen = m_painter.pen();
    pen.setWidthF(m_lineWidth);
    m_painter.setPen(pen);
}

void PainterSurface::line(double x1, double y1, double x2, double y2)
{
    m_painter.drawLine(
        QPointF(toDeviceX(x1), toDeviceY(y1)), QPointF(toDeviceX(x2), toDeviceY(y2)));
}

void PainterSurface::rectangle(double x1, double y1, double x2, double y2)
{
    m_painter.drawRect(
        QRectF(QPointF(toDeviceX(x1), toDeviceY(y1)), QPointF(toDeviceX(x2), toDeviceY(y2))));
}

void PainterSurface::newPage()
{
    // Only paged devices such as printers can start a page; on any other device this does nothing.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device))
        paged->newPage();
}

void PainterSurface::endDocument()
{
    if (m_painter.isActive())
        m_painter.end();
}
