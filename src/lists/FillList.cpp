#include "FillList.h"

#include "HiddenColumns.h"
#include "ListCells.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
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
    const QFontMetrics metrics(lv->font());
    const int margin
        = 2 * (lv->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lv) + 1)
        + (lv->showGrid() ? 1 : 0) + metrics.averageCharWidth();
    for (int column = 0; column < shown.size(); ++column) {
        int width = lv->horizontalHeader()->sectionSizeHint(column);
        for (const auto& [weight, text] : std::as_const(widest.at(column)))
            width = qMax(width, metrics.horizontalAdvance(text) + margin);
        lv->setColumnWidth(column, width);
    }
    return true;
}
