#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// How a column's stored values are shown, printed and exported.
enum class ListValueKind {
    Text,
    Integer,
    Money, // stored as ten-thousandths of a yuan, shown as yuan ("35.5")
    Date, // stored as yyyy-MM-dd
    DateTime, // stored as yyyy-MM-dd HH:mm:ss
    Boolean,
};

struct ListColumn {
    QString title; // the column's header: its field name, or a category's display name
    QString expression; // what is selected for it
    ListValueKind kind = ListValueKind::Text;
};

// A list the list viewer can show a page at a time without loading it: the rows of one
// table that meet a condition (bound values only), in an order. The viewer adds the
// table's row id as the last key of the order, so every row has a unique place and pages
// are found from the keys of the rows shown, never by counting rows.
struct ListSource {
    struct OrderKey {
        QString expression;
        bool descending = false;
    };

    QString sourceName; // the table name when the list is a whole table ("XiangMu")
    QString table;
    QList<ListColumn> columns;
    QString condition; // with ? for each value; empty for every row
    QVariantList values;
    QList<OrderKey> order; // empty: the order the rows were written in
    // How to count the rows without reading them all, when there is a quicker way than
    // counting the rows that meet the condition (per-day totals for a period, the table of
    // row blocks for every charge). lastRowMark() in it stands for the list's last row id,
    // so that a count taken after the opening leaves out the rows written since.
    QString countSql;
    QVariantList countValues;
    // The number of rows, when whoever made the list has it already (a period's receipts
    // from the totals read for it); -1 when not.
    qint64 knownCount = -1;
    // No row meets the condition, as whoever made the list found in the same read (a name
    // fragment no receipt holds): the list is neither read nor counted.
    bool knownEmpty = false;
    // Order expressions the condition never leaves empty (a period of charge dates): rows
    // where they are empty are never looked for.
    QStringList neverEmpty;

    static QString lastRowMark() { return QStringLiteral("{last row}"); }
};

// The one list viewer and list printing, for the windows that hand them lists.
class ListService {
public:
    virtual ~ListService() = default;
    // Shows the list in the viewer under its title; a list without rows shows nothing.
    virtual void openList(const ListSource& source, const QString& title) = 0;
    // Prints (or previews) one record as a table of one row under its field names.
    virtual void printRecord(bool preview, const QStringList& fieldNames, const QStringList& values,
        const QString& title)
        = 0;
};
