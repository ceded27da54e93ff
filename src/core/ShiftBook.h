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

// One operator's shift (班次): it opens at the operator's first save after a login or a
// close, runs until it is closed (结账), across midnight too, and belongs to the day it
// started, as 第 N 班 of that day. Every receipt and every change of money carries the shift
// it was made in; a close counts those and nothing else.
struct Shift {
    qint64 id = 0; // 编号; 0 for the shift the operator's next save would open
    QString operatorName;
    QDate day;
    int number = 1;
    QDateTime from; // when it opened; when it would open for one not opened yet
    QDateTime to; // when it was closed
    bool closed = false;
    // Made afterwards for receipts from before shifts were kept (补建): closed, uncounted.
    bool madeLater = false;
    // Of a close: the counted drawer, what it should have held, who closed it and when.
    std::optional<Money> counted;
    Money expected;
    QString closedBy;
    QDateTime closedAt;
};

// The shifts (table BanCi). A shift's start and end are the server's time on a server, the
// desk's on a file; receipts keep the desk's time. A 管理员 may reopen an operator's last
// close while the operator has no shift open: it runs on until it is closed again, and the
// trail keeps what its close said. Every close and reopening writes its row of the trail in
// the same transaction.
class ShiftBook {
public:
    explicit ShiftBook(Database& db)
        : m_db(db)
    {
    }

    Result<std::optional<Shift>> byId(qint64 id);
    // The operator's open shift; nullopt when none is open.
    Result<std::optional<Shift>> openShift(const QString& operatorName);
    // The operator's shifts that began that day, first to last.
    Result<QList<Shift>> shiftsOf(const QString& operatorName, QDate day);
    // The operator's last close that a reopening may undo, with none open after it.
    Result<std::optional<Shift>> lastClose(const QString& operatorName);
    // The shift the operator's next save would open (number and day from now).
    Result<Shift> nextShift(const QString& operatorName, const QDateTime& deskNow);

    // Inside the transaction of a save, an edit or a deletion, as its first statement: the
    // operator's open shift, opened now when none is, and held until the transaction ends.
    // A close takes its shift the same way, so that the two never interleave: a save either
    // lands before the close reads its figure, or finds the shift closed and goes into the
    // operator's next one.
    Result<qint64> shiftForMoney(const QString& operatorName, const QDateTime& deskNow);
    // Inside the close's transaction, as its first statement: the shift held, or nullopt
    // when it is no longer open (closed elsewhere). An operator's shift not opened yet is
    // opened here, to be closed empty.
    Result<std::optional<Shift>> holdForClose(const Shift& shift, const QDateTime& deskNow);
    // Stores the close of a held shift.
    DbError storeClose(const Shift& shift, Money counted, Money expected, const QString& closedBy,
        const QDateTime& deskNow);
    DbError reopen(
        const Shift& shift, const QString& reason, const QString& by, const QDateTime& deskNow);

    // The closed shift made afterwards for an operator's receipts of a day from before shifts
    // were kept (补建), made now when there is none (an import's receipts, operator empty).
    Result<qint64> madeLaterShift(const QString& operatorName, QDate day);

    // The moment shifts are timed by: the server's own clock (on the desk's calendar), or the
    // desk's on a file.
    Result<QDateTime> now(const QDateTime& deskNow);

private:
    Result<std::optional<qint64>> holdOpen(const QString& operatorName);
    Result<std::optional<qint64>> open(const QString& operatorName, const QDateTime& deskNow);
    Result<std::optional<Shift>> one(const QString& where, const QVariantList& values);

    Database& m_db;
};
