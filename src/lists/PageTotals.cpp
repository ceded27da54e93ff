#include "PageTotals.h"

namespace PageTotals {

bool readsAsNumber(const QString& text)
{
    // [-+]digits[.digits], or [-+].digits, with spaces about it, in ASCII only (a full-width
    // digit is text: amounts are read in ASCII): checked by hand, as every cell of a page is
    // asked.
    const auto space = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && space(text.at(i)))
        ++i;
    while (end > i && space(text.at(end - 1)))
        --end;
    if (i < end && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    qsizetype whole = 0;
    for (; i < end && digit(text.at(i)); ++i)
        ++whole;
    qsizetype fraction = 0;
    if (i < end && text.at(i) == u'.') {
        for (++i; i < end && digit(text.at(i)); ++i)
            ++fraction;
    }
    return i == end && (whole > 0 || fraction > 0);
}

std::optional<Money> numberIn(const QString& text)
{
    if (!readsAsNumber(text))
        return std::nullopt;
    return Money::leading(text.trimmed());
}

QStringList of(
    int rows, int columns, const std::function<std::optional<Money>(int row, int column)>& number)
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
        if (!number(0, c))
            continue;
        Money sum;
        for (int row = 0; row < rows; ++row)
            sum += number(row, c).value_or(Money());
        totals[c] = sum.toPlainText();
    }
    return totals;
}

} // namespace PageTotals
