#pragma once

#include <QList>
#include <QStringList>

// The totals row "小计:" of the rows shown: every column after the second whose first row
// holds a number gets the sum of the numbers in it, as plain decimal text; the first
// column says "小计:", the second (a name or a number, never an amount) and any column
// whose first row is empty or not a number stay empty.
namespace PageTotals {

inline const QString caption = QStringLiteral("小计:");

// rows: the texts of the rows shown, column by column.
QStringList of(const QList<QStringList>& rows, int columns);
// Whether a cell's text reads as a number ("12.5", "-3", "803150"; not "2008-03-15").
bool readsAsNumber(const QString& text);

} // namespace PageTotals
