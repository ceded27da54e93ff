#include "ListPager.h"

#include "Database.h"
#include "SqlDialect.h"

ListPager::ListPager(Database& db, ListSource source)
    : m_db(db)
    , m_source(std::move(source))
{
    for (const ListSource::OrderKey& key : m_source.order)
        m_keys << key.expression;
    m_keys << SqlDialect::rowIdColumn();
    // The columns are read first, then the keys that are not columns already; a key's
    // place is its column's, or its own place after the columns.
    for (const ListColumn& column : m_source.columns)
        m_selected << column.expression;
    for (const QString& key : std::as_const(m_keys)) {
        const int column = int(m_selected.indexOf(key));
        if (column >= 0 && column < m_source.columns.size()) {
            m_keyColumns << column;
        } else {
            m_keyColumns << int(m_selected.size());
            m_selected << key;
        }
    }
}

bool ListPager::mayHaveEmptyFirstKey() const
{
    return !m_source.order.isEmpty() && !m_source.neverEmpty.contains(m_keys.first());
}

bool ListPager::descending() const
{
    // One direction for every key (the lists of the program never mix them).
    return !m_source.order.isEmpty() && m_source.order.first().descending;
}

QString ListPager::andCondition() const
{
    return m_source.condition.isEmpty() ? QString()
                                        : QStringLiteral(" AND (") + m_source.condition + u')';
}

std::pair<QString, QVariantList> ListPager::countStatement(const QString& lastRowId) const
{
    if (!m_source.countSql.isEmpty())
        return { QString(m_source.countSql).replace(ListSource::lastRowMark(), lastRowId),
            m_source.countValues };
    return { QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <= %3%4")
                 .arg(m_source.table, SqlDialect::rowIdColumn(), lastRowId, andCondition()),
        m_source.values };
}

void ListPager::takeKnownCount()
{
    m_counted = m_source.knownEmpty || m_source.knownCount >= 0;
    m_count = m_source.knownEmpty ? 0 : qMax<qint64>(m_source.knownCount, 0);
}

DbError ListPager::open(Counting counting)
{
    // One statement fixes the list's last row, counts the rows up to it (unless the count
    // is known, or left for later) and asks whether any has an empty first key (unless the
    // condition rules that out), so that pages never look for such rows in a list without
    // them: each statement is a round trip to a database server.
    const QString rowId = SqlDialect::rowIdColumn();
    takeKnownCount();
    const bool counts = !m_counted && counting == Counting::Now;
    const bool asksEmpty = mayHaveEmptyFirstKey();
    m_lastRowPending = false;
    QStringList read { QStringLiteral("last.id") };
    QVariantList values;
    if (counts) {
        const auto [sql, countValues] = countStatement(QStringLiteral("last.id"));
        read << u'(' + sql + u')';
        values += countValues;
    }
    if (asksEmpty) {
        read << emptyKeyCheck();
        values += m_source.values;
    }
    const auto last
        = m_db.firstRow(QStringLiteral("SELECT %1 FROM (SELECT max(%2) AS id FROM %3) AS last")
                            .arg(read.join(u','), rowId, m_source.table),
            values);
    if (last.failed())
        return last.error();
    const std::optional<Row>& opened = *last;
    m_lastRowId = opened && !opened->isNull(0) ? opened->value(0).toLongLong() : 0;
    if (counts) {
        m_count = opened ? opened->value(1).toLongLong() : 0;
        m_counted = true;
    }
    m_hasEmptyFirstKey
        = asksEmpty && opened && opened->value(int(read.size()) - 1).toLongLong() != 0;
    return {};
}

DbError ListPager::openWithFirst(int limit, QList<ListRow>& rows, bool* more, Counting counting)
{
    takeKnownCount();
    m_hasEmptyFirstKey = false;
    if (m_source.knownEmpty) {
        m_lastRowPending = false;
        m_lastRowId = 0;
        rows.clear();
        if (more)
            *more = false;
        return {};
    }
    m_lastRowPending = true;
    m_fixingCounts = !m_counted && counting == Counting::Now;
    const DbError error = first(limit, rows, more);
    m_fixingCounts = false;
    if (error.failed())
        return error;
    if (!m_lastRowPending && (m_lastRowId != 0 || !mayHaveEmptyFirstKey()))
        return {};
    // Not one row with the first key set (or none asked for): only a look of its own tells
    // whether there are rows without it. It counts them too, so that a list without rows (a
    // search without hits) ends there.
    if (const DbError opened = open(Counting::Now); opened.failed())
        return opened;
    if (m_count == 0) {
        rows.clear();
        if (more)
            *more = false;
        return {};
    }
    return first(limit, rows, more);
}

DbError ListPager::fixLastRow()
{
    if (!m_lastRowPending)
        return {};
    const auto last = m_db.firstRow(
        QStringLiteral("SELECT max(%1) FROM %2").arg(SqlDialect::rowIdColumn(), m_source.table));
    if (last.failed())
        return last.error();
    m_lastRowId = *last && !(*last)->isNull(0) ? (*last)->value(0).toLongLong() : 0;
    m_lastRowPending = false;
    return {};
}

DbError ListPager::countRows()
{
    if (m_counted)
        return {};
    if (const DbError error = fixLastRow(); error.failed())
        return error;
    const auto [sql, values] = countStatement(
        m_source.countSql.isEmpty() ? QStringLiteral("?") : QString::number(m_lastRowId));
    QVariantList bound = values;
    if (m_source.countSql.isEmpty())
        bound.prepend(m_lastRowId);
    const auto counted = m_db.firstRow(sql, bound);
    if (counted.failed())
        return counted.error();
    m_count = *counted ? (*counted)->value(0).toLongLong() : 0;
    m_counted = true;
    return {};
}

DbError ListPager::openLike(const ListPager& opened)
{
    m_lastRowId = opened.m_lastRowId;
    m_lastRowPending = opened.m_lastRowPending;
    m_count = opened.m_count;
    m_counted = opened.m_counted;
    m_hasEmptyFirstKey = false;
    if (const DbError error = fixLastRow(); error.failed())
        return error;
    if (!mayHaveEmptyFirstKey())
        return {};
    QVariantList values { m_lastRowId };
    values += m_source.values;
    const auto found = m_db.firstRow(QStringLiteral("SELECT ")
            + emptyKeyCheck(SqlDialect::rowIdColumn() + QStringLiteral(" <= ? AND ")),
        values);
    const std::optional<Row> row = found.valueOr(std::nullopt);
    m_hasEmptyFirstKey = row && row->value(0).toLongLong() != 0;
    return found.error();
}

QString ListPager::fixingStatement()
{
    QString& sql = m_fixingStatements[m_fixingCounts ? 1 : 0];
    if (sql.isEmpty()) {
        const QString newest = QStringLiteral("(SELECT max(%1) FROM %2)")
                                   .arg(SqlDialect::rowIdColumn(), m_source.table);
        QStringList alsoRead { newest };
        if (m_fixingCounts)
            alsoRead << u'(' + countStatement(newest).first + u')';
        if (mayHaveEmptyFirstKey())
            alsoRead << emptyKeyCheck();
        // The number of rows is written into the statement, not bound: a database server
        // plans a statement with a bound limit afresh for every run (a plan for any limit
        // must reckon with a tenth of the table), which took as long as the run itself. First
        // rows are read a page at a time, so few of these are made.
        // The rows read with the last row's id cannot lie past it (one statement sees one
        // state of the table): they are not bound by it, which would cost a server a second
        // look-up of the newest row and a filter on every row of the page.
        sql = compose(false, false, Direction::Forward, QString(), alsoRead.join(u','));
        sql.chop(1); // the "?"
    }
    return sql;
}

QVariantList ListPager::fixingValues() const
{
    QVariantList values;
    if (m_fixingCounts)
        values += countStatement(QString()).second;
    if (mayHaveEmptyFirstKey())
        values += m_source.values;
    return values;
}

QString ListPager::emptyKeyCheck(const QString& bound) const
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2%3 IS NULL%4)")
        .arg(m_source.table, bound, m_keys.first(), andCondition());
}

QString ListPager::statement(bool emptyFirstKey, bool fromRow, Direction direction)
{
    const int slot
        = (emptyFirstKey ? 4 : 0) + (fromRow ? 2 : 0) + (direction == Direction::Backward ? 1 : 0);
    QString& sql = m_statements[slot];
    if (sql.isEmpty())
        sql = compose(emptyFirstKey, fromRow, direction, QStringLiteral("?"), QString());
    return sql;
}

QString ListPager::compose(bool emptyFirstKey, bool fromRow, Direction direction,
    const QString& lastRow, const QString& alsoRead) const
{
    QStringList conditions;
    if (!lastRow.isEmpty())
        conditions << SqlDialect::rowIdColumn() + QStringLiteral(" <= ") + lastRow;
    if (!m_source.condition.isEmpty())
        conditions << u'(' + m_source.condition + u')';
    // The empty first key takes no part in the order within its part.
    const int firstKey = emptyFirstKey ? 1 : 0;
    if (!m_source.order.isEmpty())
        conditions << m_keys.first()
                + (emptyFirstKey ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    const QStringList keys = m_keys.mid(firstKey);
    if (fromRow) {
        const bool greater = descending() == (direction == Direction::Backward);
        conditions << QStringLiteral("(%1) %2 (%3)")
                          .arg(keys.join(u','), greater ? QStringLiteral(">") : QStringLiteral("<"),
                              QStringLiteral("?,").repeated(keys.size()).chopped(1));
    }
    const bool reverse = descending() != (direction == Direction::Backward);
    QStringList ordering;
    for (const QString& key : keys)
        ordering << key + (reverse ? QStringLiteral(" DESC") : QString());
    QStringList read = m_selected;
    if (!alsoRead.isEmpty())
        read << alsoRead;
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
        .arg(read.join(u','), m_source.table,
            conditions.isEmpty()
                ? QString()
                : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
            ordering.join(u','));
}

DbError ListPager::read(
    bool emptyFirstKey, const ListRow* from, Direction direction, int limit, QList<ListRow>& rows)
{
    if (limit <= 0)
        return {};
    // Only the list's first rows fix its last row; any other read needs it fixed.
    const bool fixing = m_lastRowPending && !from && direction == Direction::Forward;
    if (!fixing) {
        if (const DbError error = fixLastRow(); error.failed())
            return error;
    }
    QVariantList values = fixing ? fixingValues() : QVariantList { m_lastRowId };
    values += m_source.values;
    if (from)
        values += from->keys.mid(emptyFirstKey ? 1 : 0);
    if (!fixing)
        values << limit;
    Query query = m_db.query(fixing ? fixingStatement() + QString::number(limit)
                                    : statement(emptyFirstKey, from, direction),
        values);
    const int columns = int(m_source.columns.size());
    QList<ListRow> found;
    found.reserve(limit);
    if (fixing) {
        // A list without rows as it stands now is fixed as one without rows.
        m_lastRowId = 0;
        m_lastRowPending = false;
    }
    while (query.next()) {
        if (fixing && found.isEmpty()) {
            int column = int(m_selected.size());
            m_lastRowId = query.int64(column);
            if (m_fixingCounts) {
                m_count = query.value(++column).toLongLong();
                m_counted = true;
            }
            if (mayHaveEmptyFirstKey())
                m_hasEmptyFirstKey = query.value(++column).toLongLong() != 0; // a truth value
        }
        ListRow row;
        row.cells.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.cells << query.value(i);
        // A key that is also a column is read once.
        row.keys.reserve(m_keyColumns.size());
        for (int i = 0; i < m_keyColumns.size(); ++i)
            row.keys << row.cells.value(m_keyColumns.at(i), query.value(m_keyColumns.at(i)));
        found << std::move(row);
    }
    if (fixing && query.error().failed()) {
        m_lastRowPending = true; // not fixed after all
        takeKnownCount();
        m_hasEmptyFirstKey = false;
    }
    if (direction == Direction::Backward)
        std::reverse(found.begin(), found.end());
    rows = direction == Direction::Backward ? found + rows : rows + found;
    return query.error();
}

namespace {

// The two parts of a list ordered by a key that may be empty, in list order: rows with
// the key set come first in a descending order, last in an ascending one. A list without
// empty keys has the one part.
QList<bool> partsInOrder(bool hasEmptyFirstKey, bool descending)
{
    if (!hasEmptyFirstKey)
        return { false };
    return descending ? QList<bool> { false, true } : QList<bool> { true, false };
}

bool isEmptyKeyRow(const ListRow& row, bool hasOrder)
{
    return hasOrder && !row.keys.isEmpty() && !row.keys.first().isValid();
}

// The rows to read: one beyond the limit when the caller asks whether more follow.
int rowsToRead(int limit, const bool* more)
{
    return more ? limit + 1 : limit;
}

// Tells whether rows were read beyond the limit, and drops them (the last ones in list
// order when reading forwards, the first ones backwards).
void keepLimit(QList<ListRow>& rows, int limit, bool* more, bool backward)
{
    if (!more)
        return;
    *more = rows.size() > limit;
    if (*more)
        rows = backward ? rows.mid(rows.size() - limit) : rows.mid(0, limit);
}

} // namespace

DbError ListPager::first(int limit, QList<ListRow>& rows, bool* more)
{
    rows.clear();
    const int wanted = rowsToRead(limit, more);
    QList<bool> parts = partsInOrder(m_hasEmptyFirstKey, descending());
    if (m_lastRowPending) {
        // The rows with the first key set fix the list and tell whether any row has an empty
        // first key. Such rows come after them in a descending order; in an ascending one
        // they come first, and the start is read again in order (seldom: keys are rarely
        // empty).
        if (const DbError error = read(false, nullptr, Direction::Forward, wanted, rows);
            error.failed())
            return error;
        parts = partsInOrder(m_hasEmptyFirstKey, descending());
        if (!m_hasEmptyFirstKey || descending())
            parts.removeFirst();
        else
            rows.clear();
    }
    for (const bool empty : parts) {
        const DbError error
            = read(empty, nullptr, Direction::Forward, wanted - int(rows.size()), rows);
        if (error.failed())
            return error;
    }
    // Every row read from the start: their number is the count, and of the list as fixed
    // (a count asked for later would take rows written since).
    if (!m_counted && rows.size() < wanted) {
        m_count = rows.size();
        m_counted = true;
    }
    keepLimit(rows, limit, more, false);
    return {};
}

DbError ListPager::after(const ListRow& row, int limit, QList<ListRow>& rows, bool* more)
{
    rows.clear();
    const int wanted = rowsToRead(limit, more);
    const bool hasOrder = !m_source.order.isEmpty();
    const bool rowEmpty = isEmptyKeyRow(row, hasOrder);
    bool reached = false;
    for (const bool empty : partsInOrder(m_hasEmptyFirstKey, descending())) {
        const bool same = empty == rowEmpty;
        reached = reached || same;
        if (!reached)
            continue; // a part before the row's
        const DbError error = read(
            empty, same ? &row : nullptr, Direction::Forward, wanted - int(rows.size()), rows);
        if (error.failed())
            return error;
    }
    keepLimit(rows, limit, more, false);
    return {};
}

DbError ListPager::before(const ListRow& row, int limit, QList<ListRow>& rows, bool* more)
{
    rows.clear();
    const int wanted = rowsToRead(limit, more);
    const bool hasOrder = !m_source.order.isEmpty();
    const bool rowEmpty = isEmptyKeyRow(row, hasOrder);
    QList<bool> parts = partsInOrder(m_hasEmptyFirstKey, descending());
    std::reverse(parts.begin(), parts.end());
    bool reached = false;
    for (const bool empty : parts) {
        const bool same = empty == rowEmpty;
        reached = reached || same;
        if (!reached)
            continue; // a part after the row's
        const DbError error = read(
            empty, same ? &row : nullptr, Direction::Backward, wanted - int(rows.size()), rows);
        if (error.failed())
            return error;
    }
    keepLimit(rows, limit, more, true);
    return {};
}
