#pragma once

#include "DbError.h"
#include "ListSource.h"

#include <QList>
#include <QVariant>

class Database;

// One row of a list: the values of its columns, and where it stands in the list's order.
struct ListRow {
    QVariantList cells;
    QVariantList keys; // the order keys' values, then the row id
};

// Reads a list a stretch of rows at a time, never the whole list: each stretch is found
// from the keys of the row before (or after) it, through the index of the order, so the
// first page and the thousandth cost the same. The list is the one that stood when it
// was opened: rows written later (here or at another desk) stay out of it.
//
// Rows whose first order key is empty (null) come where the database puts them: after the
// others in a descending order, before them in an ascending one.
class ListPager {
public:
    ListPager(Database& db, ListSource source);

    enum class Counting {
        Now, // with the opening, in the same statement
        Later, // only when asked (countRows()): the rows read may tell it before
    };
    // Fixes the list as it stands now and counts its rows (unless the source knows their
    // number, or counting is left for later).
    DbError open(Counting counting = Counting::Now);
    // Opens the list and reads its first rows (as first()), counting in the same statement
    // when counting now: the list is the one that stood when they were read. One statement
    // unless rows without a first order key are among its first rows (or no row has one).
    DbError openWithFirst(
        int limit, QList<ListRow>& rows, bool* more = nullptr, Counting counting = Counting::Later);
    // Counts the rows of a list opened without counting them.
    DbError countRows();
    bool isCounted() const { return m_counted; }
    // The rows of a list opened already, in this pager's order: the list stays the one
    // fixed when `opened` was opened (a sort chosen in the viewer keeps its rows and count).
    DbError openLike(const ListPager& opened);
    qint64 count() const { return m_count; }
    const ListSource& source() const { return m_source; }

    // Up to `limit` rows: from the start, after a row, or the ones just before a row (in
    // list order). With `more`, one row beyond them is read to tell whether any follows
    // them (precedes them, reading backwards).
    DbError first(int limit, QList<ListRow>& rows, bool* more = nullptr);
    DbError after(const ListRow& row, int limit, QList<ListRow>& rows, bool* more = nullptr);
    DbError before(const ListRow& row, int limit, QList<ListRow>& rows, bool* more = nullptr);

private:
    enum class Direction { Forward, Backward };
    // The count the list was made with, if any, as the list's count until one is taken.
    void takeKnownCount();
    // Rows in one part of the order: where the first key is set, or where it is empty.
    DbError read(bool emptyFirstKey, const ListRow* from, Direction direction, int limit,
        QList<ListRow>& rows);
    bool descending() const;
    // Whether rows with an empty first order key may be in the list (the order allows them
    // and the condition does not rule them out).
    bool mayHaveEmptyFirstKey() const;
    // The statement that counts the list's rows up to its last row id (an expression of
    // the statement that opens the list, or the number fixed by it), and its values.
    std::pair<QString, QVariantList> countStatement(const QString& lastRowId) const;
    // The statement of one part and direction, made once: values are the upper row id,
    // the condition's values, the keys of the row to start from (when there is one) and
    // the number of rows.
    QString statement(bool emptyFirstKey, bool fromRow, Direction direction);
    // A statement of one part and direction, bounded by lastRow (when given), reading alsoRead
    // (when given) after the columns and keys.
    QString compose(bool emptyFirstKey, bool fromRow, Direction direction, const QString& lastRow,
        const QString& alsoRead) const;
    // The statement of the first rows of a list whose last row is not fixed yet, ending in
    // "LIMIT " for the number of rows to follow, and its values before the condition's: it
    // fixes the list in the same statement, reading after the columns and keys the newest
    // row id, the count up to it (when counting with it) and whether any row has an empty
    // first key (when one may).
    QString fixingStatement();
    QVariantList fixingValues() const;
    // Whether any row of the list has an empty first order key, as an expression (the
    // condition's values bound to it), within a bound written before the key's test.
    QString emptyKeyCheck(const QString& bound = {}) const;
    // " AND (condition)", or nothing for a list without a condition.
    QString andCondition() const;
    // Fixes the list's last row when opening left it to the first read.
    DbError fixLastRow();

    Database& m_db;
    ListSource m_source;
    QStringList m_keys; // the order's expressions, the row id last
    QStringList m_selected; // what each row reads: the columns, then keys that are no column
    QList<int> m_keyColumns; // where each key stands among what is read
    QString m_statements[8];
    QString m_fixingStatements[2]; // by whether they count
    bool m_fixingCounts = false; // the first rows read count the list too
    qint64 m_lastRowId = 0;
    // Opening left fixing the last row to the first rows read (one statement less, a round
    // trip to a server): until then m_lastRowId means nothing.
    bool m_lastRowPending = false;
    qint64 m_count = 0;
    bool m_counted = false;
    bool m_hasEmptyFirstKey = false; // some row of the list has an empty first order key
};
