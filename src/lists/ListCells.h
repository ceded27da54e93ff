#pragma once

#include "ListSource.h"

#include <QString>
#include <QVariant>

// How a stored value reads in a list: amounts in yuan ("35.5"), dates as stored, a
// switch as 是/否 (and the field 计费状态 as 计费中/已报停), nothing for an empty value.
namespace ListCells {

QString text(const QVariant& value, const ListColumn& column);
// The value as a spreadsheet takes it: amounts in yuan and whole numbers as numbers,
// dates and times as such, everything else as text; an invalid QVariant when empty.
QVariant exportValue(const QVariant& value, const ListColumn& column);
// Right-aligned in a list: amounts and numbers.
bool isNumeric(const ListColumn& column);

} // namespace ListCells
