#include "PageTotals.h"

#include "Money.h"

#include <QRegularExpression>

namespace PageTotals {

bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

QStringList of(const QList<QStringList>& rows, int columns)
{
    QStringList totals;
    totals.reserve(columns);
    for (int c = 0; c < columns; ++c)
        totals << QString();
    if (columns > 0)
        totals[0] = caption;
    if (rows.isEmpty())
        return totals;
    for (int c = 2; c < columns; ++c) {
        if (!readsAsNumber(rows.first().value(c)))
            continue;
        Money sum;
        for (const QStringList& row : rows) {
            if (readsAsNumber(row.value(c)))
                sum += Money::leading(row.value(c).trimmed());
        }
        totals[c] = sum.toPlainText();
    }
    return totals;
}

} // namespace PageTotals
