#include "FillList.h"

#include "ColumnFitter.h"
#include "HiddenColumns.h"
#include "ListCells.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

bool hasTitles(const QTableWidget* lv, const QStringList& titles)
{
    if (lv->columnCount() != titles.size())
        return false;
    for (int column = 0; column < titles.size(); ++column) {
        const QTableWidgetItem* item = lv->horizontalHeaderItem(column);
        if (!item || item->text() != titles.at(column))
            return false;
    }
    return true;
}

} // namespace

bool FillList(const QList<ListRow>& rows, const QList<ListColumn>& columns,
    const HiddenColumns& hidden, QTableWidget* lv, ColumnFitter& fitter)
{
    if (rows.isEmpty()) {
        lv->clear();
        lv->setRowCount(0);
        lv->setColumnCount(0);
        return false;
    }
    QList<int> shown;
    for (int field = 0; field < columns.size(); ++field) {
        if (field == 0 || !hidden.isHidden(field))
            shown << field;
    }
    QStringList headers;
    for (int field : shown)
        headers << columns.at(field).title;
    // A search with the same columns as the one before keeps the titles: setting them anew
    // lays the whole header out again.
    lv->clearContents();
    lv->setRowCount(0);
    if (!hasTitles(lv, headers)) {
        lv->setColumnCount(0);
        lv->setColumnCount(int(shown.size()));
        lv->setHorizontalHeaderLabels(headers);
    }
    lv->setRowCount(int(rows.size()));
    // Each column as wide as its title and its widest text. Only the texts with the most
    // characters (a wide character counting twice) are measured: asking every cell for its
    // size took most of the time of a search.
    constexpr int measured = 3;
    QList<QList<std::pair<int, QString>>> widest(shown.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < shown.size(); ++column) {
            const ListColumn& kind = columns.at(shown.at(column));
            const QString text = ListCells::text(rows.at(row).cells.value(shown.at(column)), kind);
            int weight = 0;
            for (const QChar c : text)
                weight += c.unicode() < 0x2E80 ? 1 : 2;
            QList<std::pair<int, QString>>& kept = widest[column];
            if (kept.size() < measured || weight > kept.last().first) {
                const auto at = std::find_if(kept.begin(), kept.end(),
                    [&](const std::pair<int, QString>& other) { return other.first < weight; });
                kept.insert(at, { weight, text });
                if (kept.size() > measured)
                    kept.removeLast();
            }
            auto* item = new QTableWidgetItem(text);
            if (ListCells::isNumeric(kind))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lv->setItem(row, column, item);
        }
    }
    for (int column = 0; column < shown.size(); ++column) {
        QStringList texts;
        for (const auto& [weight, text] : std::as_const(widest.at(column)))
            texts << text;
        lv->setColumnWidth(column, fitter.width(column, texts));
    }
    return true;
}
