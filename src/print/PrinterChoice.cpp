/*
 * Converts a paper to and from its settings text, the width and height in millimetres joined by
 * 'x', and builds papers from millimetre sizes.
 */
#include "PrinterChoice.h"

#include "SettingValue.h"

#include <QSizeF>
#include <QStringList>

QString PrinterChoice::paperText(const QPageSize& paper)
{
    if (!paper.isValid())
        return {};
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return SettingValue::fromNumber(mm.width()) + u'x' + SettingValue::fromNumber(mm.height());
}

QPageSize PrinterChoice::paperFromText(const QString& text)
{
    // Empty text or text with more than one 'x' does not split into two sides, so it reads as no
    // paper.
    const QStringList sides = text.split(u'x');
    if (sides.size() != 2)
        return {};
    const auto width = SettingValue::toNumber(sides.at(0));
    const auto height = SettingValue::toNumber(sides.at(1));
    // Zero, negative or non-numeric sides also give an invalid paper, which means none.
    if (!width || !height || *width <= 0 || *height <= 0)
        return {};
    return paperOfSize(*width, *height);
}

QPageSize PrinterChoice::paperOfSize(double widthMm, double heightMm)
{
    // FuzzyMatch lets a size within tolerance of a standard one take that standard size.
    return QPageSize(
        QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}
