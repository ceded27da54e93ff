#pragma once

#include "Money.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The totals row "小计:" of the rows shown: every column after the second whose first row
// holds a number gets the sum of the numbers in it, as plain decimal text; the first
// column says "小计:", the second (a name or a number, never an amount) and any column
// whose first row is empty or not a number stay empty.
namespace PageTotals {

inline const QString caption = QStringLiteral("小计:");

// number(row, column): the number a cell of the rows shown holds, if it holds one (see
// numberIn). Only the columns whose first row holds a number are read further.
QStringList of(
    int rows, int columns, const std::function<std::optional<Money>(int row, int column)>& number);
// Whether a cell's text reads as a number ("12.5", "-3", "803150"; not "2008-03-15").
bool readsAsNumber(const QString& text);
// The number a cell's text holds, if it reads as one.
std::optional<Money> numberIn(const QString& text);

} // namespace PageTotals
