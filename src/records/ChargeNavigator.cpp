#include "ChargeNavigator.h"

#include "ChargeAudit.h"
#include "Database.h"

DbError ChargeNavigator::show(std::optional<ChargeRecord> record, DbError error, qint64 position)
{
    if (error.failed() || !record)
        return error; // nothing there: the current row stays
    m_current = std::move(record);
    m_position = position;
    return {};
}

DbError ChargeNavigator::open()
{
    DbError error;
    m_count = m_table.count(&error);
    if (error.failed())
        return error;
    m_current.reset();
    m_position = -1;
    return moveLast();
}

DbError ChargeNavigator::refresh()
{
    DbError error;
    const qint64 count = m_table.count(&error);
    if (error.failed())
        return error;
    m_count = count;
    if (!m_current)
        return moveLast();
    const qint64 position = m_table.positionOf(m_current->rowId, &error);
    if (error.failed())
        return error;
    m_position = position;
    return {};
}

DbError ChargeNavigator::moveFirst()
{
    DbError error;
    auto record = m_table.first(&error);
    return show(std::move(record), error, 0);
}

DbError ChargeNavigator::moveLast()
{
    DbError error;
    auto record = m_table.last(&error);
    return show(std::move(record), error, m_count - 1);
}

DbError ChargeNavigator::moveNext()
{
    if (!m_current)
        return moveFirst();
    DbError error;
    auto record = m_table.after(m_current->rowId, &error);
    return show(std::move(record), error, m_position + 1);
}

DbError ChargeNavigator::movePrevious()
{
    if (!m_current)
        return moveLast();
    DbError error;
    auto record = m_table.before(m_current->rowId, &error);
    return show(std::move(record), error, m_position - 1);
}

DbError ChargeNavigator::moveTo(qint64 rowId)
{
    DbError error;
    auto record = m_table.byRowId(rowId, &error);
    if (error.failed() || !record)
        return error;
    const qint64 position = m_table.positionOf(rowId, &error);
    if (error.failed())
        return error;
    return show(std::move(record), {}, position);
}

void ChargeNavigator::inserted(const ChargeRecord& record)
{
    m_current = record;
    // Other desks on the same database may have saved meanwhile: the count and the place
    // are read again (from the block counts, at little cost).
    DbError error;
    const qint64 count = m_table.count(&error);
    const qint64 position = error.failed() ? 0 : m_table.positionOf(record.rowId, &error);
    if (error.failed()) {
        ++m_count;
        m_position = m_count - 1;
        return;
    }
    m_count = count;
    m_position = position;
}

DbError ChargeNavigator::removeRow(qint64 rowId, const QString& operatorName, const QDateTime& at,
    std::optional<ChargeRecord>& removed)
{
    Database& db = m_table.database();
    Database::Transaction transaction(db);
    DbError error;
    // The receipt as it stands in the database goes into the trail.
    const std::optional<ChargeRecord> before = m_table.byRowIdForChange(rowId, &error);
    if (error.failed() || !before)
        return error; // already gone: nothing to delete
    error = m_table.remove(rowId);
    if (!error.failed())
        error = ChargeAudit(db).write(
            ChargeAudit::Action::Delete, &*before, nullptr, operatorName, at);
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
    if (removed)
        *removed = gone;
    if (error.failed())
        return error;
    --m_count;
    auto next = m_table.after(removedRow, &error);
    if (!error.failed() && next) {
        m_current = std::move(next); // the place stays the same
        return {};
    }
    m_current.reset();
    m_position = -1;
    if (m_count > 0)
        return moveFirst();
    return error;
}

QString ChargeNavigator::caption() const
{
    return QStringLiteral("共:%1 ；第%2").arg(m_count).arg(m_position + 1);
}
