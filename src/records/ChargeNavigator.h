#pragma once

#include "ChargeRecord.h"
#include "ChargeTable.h"

#include <QString>
#include <optional>

// The charge window's record navigator: the current charge, how many there are and the
// current one's place. The count and the place are kept as the navigator moves rather
// than counted again, since counting years of receipts takes time.
class ChargeNavigator {
public:
    explicit ChargeNavigator(ChargeTable& table)
        : m_table(table)
    {
    }

    // Opens at the last charge.
    DbError open();
    // Counts the charges again and finds the current one's place: another desk may have
    // saved or deleted charges since.
    DbError refresh();

    DbError moveFirst();
    DbError moveLast();
    DbError moveNext();
    DbError movePrevious();
    // Makes a found row current.
    DbError moveTo(qint64 rowId);

    // A new row was written at the end of the table and becomes current.
    void inserted(const ChargeRecord& record);
    // The current row was written again.
    void updated(const ChargeRecord& record) { m_current = record; }
    // Deletes the current row, with its row of the trail in the same transaction; the next
    // row becomes current, or the first when the last row was deleted. removed is given
    // the receipt as it stood when deleted; nothing when another desk had deleted it.
    DbError removeCurrent(const QString& operatorName, const QDateTime& at,
        std::optional<ChargeRecord>* removed = nullptr);

    const std::optional<ChargeRecord>& current() const { return m_current; }
    qint64 count() const { return m_count; }
    qint64 position() const { return m_position; } // 0-based, -1 when there is none

    // "共:25 ；第25"
    QString caption() const;

private:
    DbError removeRow(qint64 rowId, const QString& operatorName, const QDateTime& at,
        std::optional<ChargeRecord>& removed);
    DbError show(Result<std::optional<ChargeRecord>> read, qint64 position);

    ChargeTable& m_table;
    std::optional<ChargeRecord> m_current;
    qint64 m_count = 0;
    qint64 m_position = -1;
};
