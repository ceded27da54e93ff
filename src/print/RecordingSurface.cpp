/*
 * A surface that keeps each text and line with the position, font and line width in effect at that
 * call, so they can be looked up afterwards. Text width is estimated from the characters instead
 * of real fonts.
 */
#include "RecordingSurface.h"

#include <QStringList>

void RecordingSurface::print(const QString& text)
{
    texts.append({ text, m_x, m_y, m_font, m_size, m_bold });
}

double RecordingSurface::widthOf(const QString& text, double points)
{
    double ems = 0;
    for (const QChar c : text)
        ems += c.unicode() >= 0x2E80 ? 1.0 : 0.5;
    // An em is the point size in twips: "收据 A1" is 2 + 4 × 0.5 = 4 ems, so at 10 points it is 800
    // twips.
    return ems * points * 20.0;
}

double RecordingSurface::textWidth(const QString& text)
{
    return widthOf(text, m_size);
}

void RecordingSurface::line(double x1, double y1, double x2, double y2)
{
    lines.append({ x1, y1, x2, y2, m_width, false });
}

void RecordingSurface::rectangle(double x1, double y1, double x2, double y2)
{
    lines.append({ x1, y1, x2, y2, m_width, true });
}

const RecordingSurface::Text* RecordingSurface::find(const QString& text) const
{
    for (const Text& t : texts) {
        // The first text recorded that matches is returned; later repeats are not found.
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

QStringList RecordingSurface::printedTexts() const
{
    QStringList out;
    for (const Text& t : texts)
        out << t.text;
    return out;
}
