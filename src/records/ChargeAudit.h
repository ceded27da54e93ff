#pragma once

#include "DbError.h"

#include <QDateTime>
#include <QString>

class Database;
struct ChargeRecord;

// The trail of changes to receipts (table CaoZuoJiLu): one row for every save, edit and
// delete, with its moment, operator, the shift open then, the receipt's number and name, and
// every amount and the total before and after. Each row is written by the change itself, inside the
// change's transaction, so the two are kept or lost together. Rows are never changed or removed.
class ChargeAudit {
public:
    enum class Action { New, Edit, Delete };

    static const QString table;
    // 新增, 修改, 删除: how each action stands in the trail.
    static QString actionText(Action action);
    // The column of a category's amount (0..14, or 15 for the total) before the change, and
    // after it.
    static QString beforeField(int category);
    static QString afterField(int category);

    explicit ChargeAudit(Database& db)
        : m_db(db)
    {
    }

    // before is null for a new receipt, after for a deleted one; shift: the operator's open
    // shift, in which the money moved (ShiftBook::shiftForMoney).
    DbError write(Action action, const ChargeRecord* before, const ChargeRecord* after,
        const QString& operatorName, const QDateTime& at, qint64 shift);

private:
    Database& m_db;
};
