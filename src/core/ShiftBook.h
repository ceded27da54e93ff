#pragma once

#include "DbError.h"
#include "Money.h"
#include "Result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Database;

// One operator's shift of a day: shift N runs from the close of shift N-1 (the start of the
// day for the first) to its own close (结账), or to the end of the day while it is open.
struct Shift {
    QString operatorName;
    QDate day;
    int number = 1;
    QDateTime from;
    QDateTime to;
    bool closed = false;
    // Of a close: the counted drawer, what it should have held, who closed and when.
    Money counted;
    Money expected;
    QString closedBy;
    QDateTime closedAt;

    Money difference() const { return counted - expected; }
};

// The closed shifts (table BanCi). Charging after a close opens the operator's next shift
// of the day. A 管理员 may reopen the last close of an operator's day: the row stays, marked
// reopened with who, when and why, and the shift it closed runs on until it is closed again.
// Each close and reopening writes its row of the trail in the same transaction.
class ShiftBook {
public:
    explicit ShiftBook(Database& db)
        : m_db(db)
    {
    }

    // The operator's shift open on that day.
    Result<Shift> openShift(const QString& operatorName, QDate day);
    // The operator's last close of that day that stands (not reopened).
    Result<std::optional<Shift>> lastClose(const QString& operatorName, QDate day);
    // The operator's closes of that day that stand, first to last.
    Result<QList<Shift>> closes(const QString& operatorName, QDate day);
    // Whether the operator took the receipt of that number in their shift open now.
    Result<bool> takenInOpenShift(const QString& operatorName, qint64 number, const QDateTime& now);

    // The end a close made at that moment gives its shift: just after it, within the day.
    static QDateTime closeEnd(QDate day, const QDateTime& at);
    // Stores the close of the open shift: shift.to must be closeEnd(day, at), and the shift's
    // number and start those of openShift. Another desk's close of the same shift first
    // comes back as a duplicate key.
    DbError close(const Shift& shift, const Money& counted, const Money& expected,
        const QString& closedBy, const QDateTime& at);
    DbError reopen(const QString& operatorName, QDate day, const QString& reason, const QString& by,
        const QDateTime& at);

private:
    Database& m_db;
};
