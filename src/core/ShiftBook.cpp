#include "ShiftBook.h"

#include "Database.h"
#include "SqlDialect.h"
#include "TrailNotes.h"

namespace {

const QString standing
    = QStringLiteral("SELECT 班号, 开始, 结束, 实点现金, 应有现金, 结账人, 结账时间 FROM BanCi "
                     "WHERE 操作员 = ? AND 日期 = ? AND 重开时间 IS NULL ORDER BY 班号");

Shift closeOf(const QString& operatorName, QDate day, const QVariantList& values)
{
    Shift shift;
    shift.operatorName = operatorName;
    shift.day = day;
    shift.number = int(values.value(0).toLongLong());
    shift.from = SqlDialect::dateTimeFromText(values.value(1).toString());
    shift.to = SqlDialect::dateTimeFromText(values.value(2).toString());
    shift.closed = true;
    shift.counted = Money::fromUnits(values.value(3).toLongLong());
    shift.expected = Money::fromUnits(values.value(4).toLongLong());
    shift.closedBy = values.value(5).toString();
    shift.closedAt = SqlDialect::dateTimeFromText(values.value(6).toString());
    return shift;
}

QString yuan(const Money& amount)
{
    return amount.toFixed2();
}

} // namespace

Result<QList<Shift>> ShiftBook::closes(const QString& operatorName, QDate day)
{
    Query rows = m_db.query(standing, { operatorName, SqlDialect::dateText(day) });
    QList<Shift> shifts;
    while (rows.next()) {
        QVariantList values;
        for (int i = 0; i < 7; ++i)
            values << rows.value(i);
        shifts << closeOf(operatorName, day, values);
    }
    if (rows.error().failed())
        return rows.error();
    return shifts;
}

Result<std::optional<Shift>> ShiftBook::lastClose(const QString& operatorName, QDate day)
{
    const auto found = m_db.firstRow(
        standing + QStringLiteral(" DESC LIMIT 1"), { operatorName, SqlDialect::dateText(day) });
    if (found.failed())
        return found.error();
    const std::optional<Row>& row = *found;
    if (!row)
        return std::optional<Shift>();
    QVariantList values;
    for (int i = 0; i < row->count(); ++i)
        values << row->value(i);
    return std::optional<Shift>(closeOf(operatorName, day, values));
}

Result<Shift> ShiftBook::openShift(const QString& operatorName, QDate day)
{
    Shift shift;
    shift.operatorName = operatorName;
    shift.day = day;
    shift.from = day.startOfDay();
    shift.to = day.addDays(1).startOfDay();
    const auto last = lastClose(operatorName, day);
    if (last.failed())
        return last.error();
    if (*last) {
        shift.number = (*last)->number + 1;
        shift.from = (*last)->to;
    }
    return shift;
}

Result<bool> ShiftBook::takenInOpenShift(
    const QString& operatorName, qint64 number, const QDateTime& now)
{
    const auto opened = openShift(operatorName, now.date());
    if (opened.failed())
        return opened.error();
    const Shift& open = *opened;
    // Through the trail's index of operators and moments: only this shift's rows are read.
    const auto row = m_db.firstRow(
        QStringLiteral("SELECT 1 FROM CaoZuoJiLu WHERE 操作员 = ? AND 时间 >= ? AND 时间 < ? "
                       "AND 操作 = ? AND 单号 = ? LIMIT 1"),
        { operatorName, SqlDialect::dateTimeText(open.from), SqlDialect::dateTimeText(open.to),
            QStringLiteral("新增"), number });
    if (row.failed())
        return row.error();
    return row->has_value();
}

QDateTime ShiftBook::closeEnd(QDate day, const QDateTime& at)
{
    // Moments are kept to the second: what was saved in the second of the close is in it.
    return std::min(at.addSecs(1), day.addDays(1).startOfDay());
}

DbError ShiftBook::close(const Shift& shift, const Money& counted, const Money& expected,
    const QString& closedBy, const QDateTime& at)
{
    Database::Transaction transaction(m_db);
    DbError error = m_db.run(
        QStringLiteral("INSERT INTO BanCi (操作员, 日期, 班号, 开始, 结束, 实点现金, 应有现金, "
                       "结账人, 结账时间) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { shift.operatorName, SqlDialect::dateText(shift.day), shift.number,
            SqlDialect::dateTimeText(shift.from), SqlDialect::dateTimeText(shift.to),
            counted.units(), expected.units(), closedBy, SqlDialect::dateTimeText(at) });
    const Money difference = counted - expected;
    QString note = QStringLiteral("%1 %2 第 %3 班：应有现金 %4，实点现金 %5")
                       .arg(shift.operatorName, SqlDialect::dateText(shift.day))
                       .arg(shift.number)
                       .arg(yuan(expected), yuan(counted));
    if (difference.units() > 0)
        note += QStringLiteral("，长款 %1").arg(yuan(difference));
    else if (difference.units() < 0)
        note += QStringLiteral("，短款 %1").arg(yuan(-difference));
    if (!error.failed())
        error = TrailNotes(m_db).write(TrailNotes::shiftClose, closedBy, note, at);
    if (!error.failed())
        error = transaction.commit();
    return error;
}

DbError ShiftBook::reopen(const QString& operatorName, QDate day, const QString& reason,
    const QString& by, const QDateTime& at)
{
    Database::Transaction transaction(m_db);
    const auto found = lastClose(operatorName, day);
    DbError error = found.failed() ? found.error() : DbError();
    const std::optional<Shift> last = found.valueOr(std::nullopt);
    if (!error.failed() && !last)
        error = DbError::other(QStringLiteral("%1 在 %2 没有已结账的班次。")
                                   .arg(operatorName, SqlDialect::dateText(day)));
    if (!error.failed())
        error = m_db.run(QStringLiteral("UPDATE BanCi SET 重开人 = ?, 重开时间 = ?, 重开原因 = ? "
                                        "WHERE 操作员 = ? AND 日期 = ? AND 班号 = ? "
                                        "AND 重开时间 IS NULL"),
            { by, SqlDialect::dateTimeText(at), reason, operatorName, SqlDialect::dateText(day),
                last->number });
    if (!error.failed())
        error = TrailNotes(m_db).write(TrailNotes::shiftReopen, by,
            QStringLiteral("重开 %1 %2 第 %3 班，原因：%4")
                .arg(operatorName, SqlDialect::dateText(day))
                .arg(last->number)
                .arg(reason),
            at);
    if (!error.failed())
        error = transaction.commit();
    return error;
}
