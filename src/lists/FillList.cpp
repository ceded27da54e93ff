#include "FillList.h"

#include "HiddenColumns.h"
#include "ListCells.h"

#include <QHeaderView>
#include <QTableWidget>

bool FillList(const QList<ListRow>& rows, const QList<ListColumn>& columns,
    const HiddenColumns& hidden, QTableWidget* lv)
{
    lv->clear();
    lv->setRowCount(0);
    lv->setColumnCount(0);
    if (rows.isEmpty())
        return false;
    QList<int> shown;
    for (int field = 0; field < columns.size(); ++field) {
        if (field == 0 || !hidden.isHidden(field))
            shown << field;
    }
    lv->setColumnCount(int(shown.size()));
    QStringList headers;
    for (int field : shown)
        headers << columns.at(field).title;
    lv->setHorizontalHeaderLabels(headers);
    lv->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < shown.size(); ++column) {
            const ListColumn& kind = columns.at(shown.at(column));
            auto* item = new QTableWidgetItem(
                ListCells::text(rows.at(row).cells.value(shown.at(column)), kind));
            if (ListCells::isNumeric(kind))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lv->setItem(row, column, item);
        }
    }
    lv->resizeColumnsToContents();
    return true;
}
