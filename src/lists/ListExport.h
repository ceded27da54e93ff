#pragma once

#include "ListTable.h"

#include <QString>

// Writes a list as shown to a file a spreadsheet program opens: an Excel workbook (.xlsx:
// the title row, the column titles frozen below it, numbers as numbers, dates as dates,
// columns as wide as their content) or text with commas (.csv, UTF-8 with a byte order
// mark so the Chinese reads right). The file appears whole or not at all.
namespace ListExport {

// Empty on success, otherwise what went wrong. progress(rowsDone) may return false to
// stop; nothing is left behind then.
QString write(const QString& path, const QString& title, const ListTable& table,
    const std::function<bool(int)>& progress = {});

// The file name proposed for a list: its title and today's date.
QString proposedName(const QString& title, QDate today);

} // namespace ListExport
