/*
 * Keeps the operators' shifts in BanCi. A shift is opened when a save takes money and none is
 * open, a made-later one holds a past day's receipts, a close records counted against expected
 * cash, and the last regular close can be undone. Moments come from the server's clock when the
 * dialect names one. Desks of one operator opening at once are settled by an UPDATE that changes
 * nothing to hold the open row, an INSERT with ON CONFLICT DO NOTHING, and retries. Closing takes
 * two calls: holdForClose holds and rereads the row, then storeClose writes the close.
 */
#include "ShiftBook.h"

#include "Database.h"
#include "SqlDialect.h"
#include "TrailNotes.h"

namespace {

// Each read appends its own condition; the column order is the index order shiftFrom reads.
const QString columns = QStringLiteral(
    "SELECT 编号, 操作员, 日期, 班号, 开始, 结束, 实点现金, 应有现金, 结账人, 结账时间, 补建 "
    "FROM BanCi WHERE ");

// A shift counts as closed when 结账时间 (column 9) is set. counted stays empty while 实点现金 is NULL.
Shift shiftFrom(const Query& query)
{
    Shift shift;
    shift.id = query.int64(0);
    shift.operatorName = query.text(1);
    shift.day = SqlDialect::dateFromText(query.text(2));
    shift.number = int(query.int64(3));
    shift.from = SqlDialect::dateTimeFromText(query.text(4));
    shift.to = SqlDialect::dateTimeFromText(query.text(5));
    shift.closed = !query.isNull(9);
    shift.madeLater = query.int64(10) != 0;
    if (!query.isNull(6))
        shift.counted = Money::fromUnits(query.int64(6));
    shift.expected = Money::fromUnits(query.int64(7));
    shift.closedBy = query.text(8);
    shift.closedAt = SqlDialect::dateTimeFromText(query.text(9));
    return shift;
}

QString yuan(const Money& amount)
{
    return amount.toFixed2();
}

QString shiftName(const Shift& shift)
{
    return QStringLiteral("%1 %2 第 %3 班")
        .arg(shift.operatorName, SqlDialect::dateText(shift.day))
        .arg(shift.number);
}

// A save that finds no open shift opens one; another desk of the same operator may open it
// at the same moment, and the one that lost holds the other's.
constexpr int openingAttempts = 3;

} // namespace

// Only the first row is taken. The error is checked after next, so a failed query gives the error
// rather than an empty result.
Result<std::optional<Shift>> ShiftBook::one(const QString& where, const QVariantList& values)
{
    Query query = m_db.query(columns + where, values);
    std::optional<Shift> shift;
    if (query.next())
        shift = shiftFrom(query);
    if (query.error().failed())
        return query.error();
    return shift;
}

Result<std::optional<Shift>> ShiftBook::byId(qint64 id)
{
    return one(QStringLiteral("编号 = ?"), { id });
}

Result<std::optional<Shift>> ShiftBook::openShift(const QString& operatorName)
{
    return one(QStringLiteral("操作员 = ? AND 结账时间 IS NULL"), { operatorName });
}

Result<QList<Shift>> ShiftBook::shiftsOf(const QString& operatorName, QDate day)
{
    Query query = m_db.query(columns + QStringLiteral("操作员 = ? AND 日期 = ? ORDER BY 班号"),
        { operatorName, SqlDialect::dateText(day) });
    QList<Shift> shifts;
    while (query.next())
        shifts << shiftFrom(query);
    if (query.error().failed())
        return query.error();
    return shifts;
}

Result<std::optional<Shift>> ShiftBook::lastClose(const QString& operatorName)
{
    // There is no last close while a shift is open, so a close can no longer be reopened once the
    // next shift runs. Made-later shifts are left out, and between equal closing times the highest
    // 编号 wins.
    const auto open = openShift(operatorName);
    if (open.failed())
        return open.error();
    if (*open)
        return std::optional<Shift>();
    return one(QStringLiteral("操作员 = ? AND 结账时间 IS NOT NULL AND 补建 = 0 "
                              "ORDER BY 结账时间 DESC, 编号 DESC LIMIT 1"),
        { operatorName });
}

Result<Shift> ShiftBook::nextShift(const QString& operatorName, const QDateTime& deskNow)
{
    const auto at = now(deskNow);
    if (at.failed())
        return at.error();
    // With no shift that day, the NULL maximum reads as 0 and the number is 1; after shifts 1 and
    // 2 it is 3. The shift is only described, so its id stays 0.
    const auto last
        = m_db.firstRow(QStringLiteral("SELECT max(班号) FROM BanCi WHERE 操作员 = ? AND 日期 = ?"),
            { operatorName, SqlDialect::dateText(at->date()) });
    if (last.failed())
        return last.error();
    Shift shift;
    shift.operatorName = operatorName;
    shift.day = at->date();
    shift.from = *at;
    shift.number = 1 + int((*last) ? (*last)->value(0).toLongLong() : 0);
    return shift;
}

Result<QDateTime> ShiftBook::now(const QDateTime& deskNow)
{
    const QString clock = m_db.dialect().serverClock();
    if (clock.isEmpty())
        return deskNow;
    const auto row = m_db.firstRow(clock);
    if (row.failed())
        return row.error();
    // The server's moment told on the desk's calendar: what separates the desk's clock from
    // the system's (its time zone; a test's clock) is added to the server's.
    const qint64 server = (*row)->value(0).toLongLong();
    // A desk clock set 3 600 000 ms ahead of the system's turns a server reading of S ms into S +
    // 3 600 000.
    const qint64 deskAhead = deskNow.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(server + deskAhead, deskNow.timeSpec());
    // Milliseconds are dropped, so 12:00:05.730 becomes 12:00:05.
    return moment.addMSecs(-moment.time().msec());
}

Result<std::optional<qint64>> ShiftBook::holdOpen(const QString& operatorName)
{
    // A write, not a read: on a server it holds the row, on a file it takes the write lock
    // before anything is read.
    const auto held = m_db.firstRow(QStringLiteral("UPDATE BanCi SET 编号 = 编号 "
                                                   "WHERE 操作员 = ? AND 结账时间 IS NULL "
                                                   "RETURNING 编号"),
        { operatorName });
    if (held.failed())
        return held.error();
    return *held ? std::optional((*held)->value(0).toLongLong()) : std::nullopt;
}

Result<std::optional<qint64>> ShiftBook::open(const QString& operatorName, const QDateTime& deskNow)
{
    const auto at = now(deskNow);
    if (at.failed())
        return at.error();
    // The day and the start come from one moment, and the number is worked out inside the INSERT,
    // with no separate read in between.
    const QString day = SqlDialect::dateText(at->date());
    // Nothing when another desk of the operator opened one meanwhile (one open shift each).
    const auto opened = m_db.firstRow(
        QStringLiteral("INSERT INTO BanCi (操作员, 日期, 班号, 开始) "
                       "SELECT ?, ?, 1 + coalesce(max(班号), 0), ? FROM BanCi "
                       "WHERE 操作员 = ? AND 日期 = ? ON CONFLICT DO NOTHING RETURNING 编号"),
        { operatorName, day, SqlDialect::dateTimeText(*at), operatorName, day });
    if (opened.failed())
        return opened.error();
    return *opened ? std::optional((*opened)->value(0).toLongLong()) : std::nullopt;
}

Result<qint64> ShiftBook::shiftForMoney(const QString& operatorName, const QDateTime& deskNow)
{
    // Each round first holds an open shift, then tries to open one. When another desk's insert
    // won, the next round's hold finds that desk's shift. After three rounds with neither, the
    // save fails.
    for (int attempt = 0; attempt < openingAttempts; ++attempt) {
        const auto held = holdOpen(operatorName);
        if (held.failed())
            return held.error();
        if (*held)
            return **held;
        const auto opened = open(operatorName, deskNow);
        if (opened.failed())
            return opened.error();
        if (*opened)
            return **opened;
    }
    return DbError::other(QStringLiteral("无法为 %1 开始新的班次。").arg(operatorName));
}

Result<qint64> ShiftBook::madeLaterShift(const QString& operatorName, QDate day)
{
    const QString dayText = SqlDialect::dateText(day);
    const auto found = m_db.firstRow(
        QStringLiteral("SELECT 编号 FROM BanCi WHERE 操作员 = ? AND 日期 = ? AND 补建 = 1"),
        { operatorName, dayText });
    if (found.failed())
        return found.error();
    // A day's made-later shift is reused, so all of that day's late receipts share it.
    if (*found)
        return (*found)->value(0).toLongLong();
    // It spans the day: its receipts' own moments say when each was taken.
    const QString start = dayText + QStringLiteral(" 00:00:00");
    const QString end = dayText + QStringLiteral(" 23:59:59");
    // It is stored already closed, with 补建 = 1, so openShift never finds it and lastClose never
    // offers it; its number follows the day's other shifts.
    const auto made = m_db.firstRow(
        QStringLiteral("INSERT INTO BanCi (操作员, 日期, 班号, 开始, 结束, 结账时间, 补建) "
                       "SELECT ?, ?, 1 + coalesce(max(班号), 0), ?, ?, ?, 1 FROM BanCi "
                       "WHERE 操作员 = ? AND 日期 = ? RETURNING 编号"),
        { operatorName, dayText, start, end, end, operatorName, dayText });
    if (made.failed())
        return made.error();
    if (!*made)
        return DbError::other(QStringLiteral("无法为 %1 的单据建立班次。").arg(dayText));
    return (*made)->value(0).toLongLong();
}

Result<std::optional<Shift>> ShiftBook::holdForClose(const Shift& shift, const QDateTime& deskNow)
{
    std::optional<qint64> id;
    // An id of 0 is a shift not yet stored, as nextShift returns it.
    if (shift.id != 0) {
        const auto held = m_db.firstRow(QStringLiteral("UPDATE BanCi SET 编号 = 编号 "
                                                       "WHERE 编号 = ? AND 结账时间 IS NULL "
                                                       "RETURNING 编号"),
            { shift.id });
        if (held.failed())
            return held.error();
        // The shift is held only while still open. If another desk closed it meanwhile, the result
        // is empty.
        if (*held)
            id = shift.id;
    } else {
        // Not opened yet: opened now to be closed; a save may have opened it meanwhile.
        auto opened = open(shift.operatorName, deskNow);
        // An empty insert means a save opened the shift first, so that open shift is held instead.
        if (!opened.failed() && !*opened)
            opened = holdOpen(shift.operatorName);
        if (opened.failed())
            return opened.error();
        id = *opened;
    }
    if (!id)
        return std::optional<Shift>();
    // The row is read again so the close works on it as it stands now.
    return byId(*id);
}

DbError ShiftBook::storeClose(const Shift& shift, Money counted, Money expected,
    const QString& closedBy, const QDateTime& deskNow)
{
    const auto at = now(deskNow);
    if (at.failed())
        return at.error();
    // 结束 and 结账时间 get the same moment, and the trail note is written only when this update
    // succeeded.
    DbError error
        = m_db.run(QStringLiteral("UPDATE BanCi SET 结束 = ?, 实点现金 = ?, 应有现金 = ?, "
                                  "结账人 = ?, 结账时间 = ? WHERE 编号 = ?"),
            { SqlDialect::dateTimeText(*at), counted.units(), expected.units(), closedBy,
                SqlDialect::dateTimeText(*at), shift.id });
    // 105.00 counted against 100.00 expected adds 长款 5.00. 98.50 against 100.00 adds 短款 1.50,
    // shown positive. Equal amounts add nothing.
    const Money difference = counted - expected;
    QString note = QStringLiteral("%1：应有现金 %2，实点现金 %3")
                       .arg(shiftName(shift), yuan(expected), yuan(counted));
    if (difference.units() > 0)
        note += QStringLiteral("，长款 %1").arg(yuan(difference));
    else if (difference.units() < 0)
        note += QStringLiteral("，短款 %1").arg(yuan(-difference));
    if (!error.failed())
        error = TrailNotes(m_db).write(TrailNotes::shiftClose, closedBy, note, deskNow);
    return error;
}

DbError ShiftBook::reopen(
    const Shift& shift, const QString& reason, const QString& by, const QDateTime& deskNow)
{
    // The check, the clearing, the RiJie removal and the note are committed together, only when
    // each succeeded.
    Database::Transaction transaction(m_db);
    const auto last = lastClose(shift.operatorName);
    DbError error = last.error();
    // A shift that is not the operator's last regular close is refused, and so is any shift while
    // one is open.
    if (!error.failed() && (!*last || (*last)->id != shift.id))
        error = DbError::other(
            QStringLiteral("只能重开 %1 最后一次结账的班次，且须在其下一班开始收费之前。")
                .arg(shift.operatorName));
    // The clock is read only when the check passed; otherwise the check's error carries on.
    const auto at = error.failed() ? Result<QDateTime>(error) : now(deskNow);
    if (!error.failed())
        error = at.error();
    // Clearing 结账时间 makes openShift find the shift again; who reopened it, when and why are kept.
    if (!error.failed())
        error = m_db.run(QStringLiteral("UPDATE BanCi SET 结束 = NULL, 实点现金 = NULL, "
                                        "应有现金 = NULL, 结账人 = NULL, 结账时间 = NULL, "
                                        "重开人 = ?, 重开时间 = ?, 重开原因 = ? WHERE 编号 = ?"),
            { by, SqlDialect::dateTimeText(*at), reason, shift.id });
    // The close undone is printed anew as a first print once closed again.
    if (!error.failed())
        error = m_db.run(QStringLiteral("DELETE FROM RiJie WHERE 班次 = ?"), { shift.id });
    // The note gives the close as it was, taken from the row lastClose read before the update.
    if (!error.failed()) {
        const Shift& closed = **last;
        error = TrailNotes(m_db).write(TrailNotes::shiftReopen, by,
            QStringLiteral("重开 %1（原应有现金 %2，实点现金 %3，%4 结账），原因：%5")
                .arg(shiftName(closed), yuan(closed.expected),
                    yuan(closed.counted.value_or(Money())),
                    SqlDialect::dateTimeText(closed.closedAt), reason),
            deskNow);
    }
    if (!error.failed())
        error = transaction.commit();
    return error;
}
