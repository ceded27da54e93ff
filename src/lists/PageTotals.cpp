#include "PageTotals.h"

#include "Money.h"

namespace PageTotals {

bool readsAsNumber(const QString& text)
{
    // [-+]digits[.digits], or [-+].digits, with spaces about it: checked by hand, as every
    // cell of a page is asked.
    const QStringView s = QStringView(text).trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        ++i;
    qsizetype whole = 0;
    for (; i < s.size() && s.at(i).isDigit(); ++i)
        ++whole;
    qsizetype fraction = 0;
    if (i < s.size() && s.at(i) == u'.') {
        for (++i; i < s.size() && s.at(i).isDigit(); ++i)
            ++fraction;
    }
    return i == s.size() && (whole > 0 || fraction > 0);
}

QStringList of(int rows, int columns, const std::function<QString(int row, int column)>& text)
{
    QStringList totals;
    totals.reserve(columns);
    for (int c = 0; c < columns; ++c)
        totals << QString();
    if (columns > 0)
        totals[0] = caption;
    if (rows <= 0)
        return totals;
    for (int c = 2; c < columns; ++c) {
        if (!readsAsNumber(text(0, c)))
            continue;
        Money sum;
        for (int row = 0; row < rows; ++row) {
            const QString cell = text(row, c);
            if (readsAsNumber(cell))
                sum += Money::leading(cell.trimmed());
        }
        totals[c] = sum.toPlainText();
    }
    return totals;
}

} // namespace PageTotals
