#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// A table as it is printed or exported: column titles and rows of texts, with the value
// of each cell as a spreadsheet takes it (a number, a date, a text; invalid when empty).
struct ListTable {
    QStringList titles;
    QList<QStringList> rows;
    QList<QVariantList> values; // beside rows, when known; otherwise the texts are used
    QList<bool> rightAligned; // per column
};
