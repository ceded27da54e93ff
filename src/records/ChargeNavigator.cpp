/*
 * Moves through the charge table, holding one current record and its 0-based place. Rows are
 * counted only on open, refresh and insert; moves shift the place by one instead of counting
 * again. show() is the one place where a read becomes current, and a failed or empty read leaves
 * the current row and place unchanged. A delete runs in one transaction with its shift lookup and
 * trail row.
 */
#include "ChargeNavigator.h"

#include "ChargeAudit.h"
#include "Database.h"
#include "ShiftBook.h"

DbError ChargeNavigator::show(Result<std::optional<ChargeRecord>> read, qint64 position)
{
    if (read.failed() || !*read)
        return read.error(); // nothing there: the current row stays
    m_current = std::move(read).value();
    m_position = position;
    return {};
}

DbError ChargeNavigator::open()
{
    const Result<qint64> count = m_table.count();
    if (count.failed())
        return count.error();
    m_count = *count;
    // The current row is cleared first, so an empty table leaves no current row and place -1.
    m_current.reset();
    m_position = -1;
    return moveLast();
}

DbError ChargeNavigator::refresh()
{
    const Result<qint64> count = m_table.count();
    if (count.failed())
        return count.error();
    m_count = *count;
    // With no current row there is no place to look up, so the last row is taken.
    if (!m_current)
        return moveLast();
    const Result<qint64> position = m_table.positionOf(m_current->rowId);
    if (position.failed())
        return position.error();
    m_position = *position;
    return {};
}

DbError ChargeNavigator::moveFirst()
{
    return show(m_table.first(), 0);
}

DbError ChargeNavigator::moveLast()
{
    // The place m_count - 1 relies on the count read before this call.
    return show(m_table.last(), m_count - 1);
}

DbError ChargeNavigator::moveNext()
{
    if (!m_current)
        return moveFirst();
    // Past the last row, after() finds nothing and the navigator stays where it is.
    return show(m_table.after(m_current->rowId), m_position + 1);
}

DbError ChargeNavigator::movePrevious()
{
    if (!m_current)
        return moveLast();
    return show(m_table.before(m_current->rowId), m_position - 1);
}

DbError ChargeNavigator::moveTo(qint64 rowId)
{
    auto record = m_table.byRowId(rowId);
    if (record.failed() || !*record)
        return record.error();
    const Result<qint64> position = m_table.positionOf(rowId);
    if (position.failed())
        return position.error();
    return show(std::move(record), *position);
}

void ChargeNavigator::inserted(const ChargeRecord& record)
{
    m_current = record;
    // Other desks on the same database may have saved meanwhile: the count and the place
    // are read again (from the block counts, at little cost).
    const Result<qint64> count = m_table.count();
    const Result<qint64> position
        = count.failed() ? Result<qint64>(count.error()) : m_table.positionOf(record.rowId);
    // When the count or the place cannot be read, the kept count is raised by one and the new row
    // is taken as last, e.g. count 24 becomes 25 with the new row at place 24.
    if (position.failed()) {
        ++m_count;
        m_position = m_count - 1;
        return;
    }
    m_count = *count;
    m_position = *position;
}

DbError ChargeNavigator::removeRow(qint64 rowId, const QString& operatorName, const QDateTime& at,
    std::optional<ChargeRecord>& removed)
{
    Database& db = m_table.database();
    // Each early return below leaves without committing.
    Database::Transaction transaction(db);
    // The money given back belongs to the deleting operator's shift open now.
    const Result<qint64> shift = ShiftBook(db).shiftForMoney(operatorName, at);
    if (shift.failed())
        return shift.error();
    // The receipt as it stands in the database goes into the trail.
    const Result<std::optional<ChargeRecord>> read = m_table.byRowIdForChange(rowId);
    if (read.failed() || !*read)
        return read.error(); // already gone: nothing to delete
    const std::optional<ChargeRecord>& before = *read;
    // Removal, trail row and commit each run only while every step before them succeeded; removed
    // is set only after the commit.
    DbError error = m_table.remove(rowId);
    if (!error.failed())
        error = ChargeAudit(db).write(
            ChargeAudit::Action::Delete, &*before, nullptr, operatorName, at, *shift);
    if (!error.failed())
        error = transaction.commit();
    if (!error.failed())
        removed = before;
    return error;
}

DbError ChargeNavigator::removeCurrent(
    const QString& operatorName, const QDateTime& at, std::optional<ChargeRecord>* removed)
{
    if (!m_current)
        return {};
    const qint64 removedRow = m_current->rowId;
    std::optional<ChargeRecord> gone;
    DbError error = removeRow(removedRow, operatorName, at, gone);
    // *removed is filled whatever the outcome, but it holds a receipt only when the delete was
    // committed.
    if (removed)
        *removed = gone;
    if (error.failed())
        return error;
    --m_count;
    auto next = m_table.after(removedRow);
    error = next.error();
    if (!next.failed() && *next) {
        // The next row moves into the deleted row's place, so m_position is unchanged.
        m_current = std::move(next).value(); // the place stays the same
        return {};
    }
    m_current.reset();
    m_position = -1;
    // When the deleted row was last and rows remain, the first one becomes current at place 0.
    if (m_count > 0)
        return moveFirst();
    // The table is now empty: no row is current, and the error from reading the next row is
    // returned.
    return error;
}

QString ChargeNavigator::caption() const
{
    // m_position + 1 gives a 1-based place, and 0 when no row is current.
    return QStringLiteral("共:%1 ；第%2").arg(m_count).arg(m_position + 1);
}
