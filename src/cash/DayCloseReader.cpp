/*
 * Reads a close's figures from the audit trail using statements built once for each kind of rows
 * and kept in a function-local static. Every kind counts and sums the rows of new receipts, then
 * lists the edit and delete rows in time order with their before and after amounts. read and
 * readShift choose the kind and the values to bind, and readTrail fills the close from both
 * statements. A shift made later has no trail of its takings, so its receipts are summed from the
 * receipts table instead.
 */
#include "DayCloseReader.h"

#include "ChargeAudit.h"
#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

namespace {

// With the total, each change row carries amountColumns before fields followed by amountColumns
// after fields.
constexpr int amountColumns = FeeCategories::count + 1; // the categories and the total

// Which rows of the trail a close reads: a day's (of one operator, or of the whole desk), or
// those of a shift.
enum Rows { DayRows, OperatorDayRows, ShiftRows, rowKinds };

// The statements, written once for each kind of rows.
struct Sql {
    QString takings[rowKinds];
    QString changes[rowKinds];
    // A shift made afterwards for receipts from before shifts were kept: its receipts.
    QString receipts;

    Sql()
    {
        QStringList sums;
        QStringList amounts;
        // All before fields come first and then all after fields, so a change row has its before
        // amounts from column 5 and its after amounts from column 5 + amountColumns.
        for (int i = 0; i < amountColumns; ++i) {
            sums << QStringLiteral("sum(%1)").arg(ChargeAudit::afterField(i));
            amounts << ChargeAudit::beforeField(i);
        }
        for (int i = 0; i < amountColumns; ++i)
            amounts << ChargeAudit::afterField(i);
        // A half-open interval: the bounds are the start of the day and the start of the next day,
        // so a row at midnight belongs to the new day.
        const QString day = QStringLiteral(" WHERE 时间 >= ? AND 时间 < ?");
        const QString wheres[rowKinds]
            = { day, day + QStringLiteral(" AND 操作员 = ?"), QStringLiteral(" WHERE 班次 = ?") };
        for (int kind = 0; kind < rowKinds; ++kind) {
            // The parameters are the values of the row kind followed by the action. Only the after
            // fields are summed.
            takings[kind] = QStringLiteral("SELECT count(*),") + sums.join(u',')
                + QStringLiteral(" FROM ") + ChargeAudit::table + wheres[kind]
                + QStringLiteral(" AND 操作 = ?");
            // The parameters are the values of the row kind followed by the edit and delete
            // actions. Rows with the same time are ordered by row id, so their order is fixed.
            changes[kind] = QStringLiteral("SELECT 时间,操作,操作员,单号,姓名,")
                + amounts.join(u',') + QStringLiteral(" FROM ") + ChargeAudit::table + wheres[kind]
                + QStringLiteral(" AND 操作 IN (?, ?) ORDER BY 时间,") + SqlDialect::rowIdColumn();
        }
        receipts = QStringLiteral("SELECT count(*),") + sums.join(u',')
            + QStringLiteral(" FROM jimian WHERE 班次 = ?");
    }
};

const Sql& sql()
{
    // Built on first use. The language makes this initialisation happen once, even across threads.
    static const Sql statements;
    return statements;
}

// The categories from column `from` on, and the total after them.
void readAmounts(const Query& query, int from, CategoryAmounts& amounts, Money& total)
{
    for (int i = 0; i < FeeCategories::count; ++i)
        amounts[size_t(i)] = Money::fromUnits(query.int64(from + i));
    total = Money::fromUnits(query.int64(from + FeeCategories::count));
}

bool amountsDiffer(const DayCloseChange& change)
{
    return change.before != change.after || change.beforeTotal != change.afterTotal;
}

} // namespace

Result<DayClose> DayCloseReader::read(QDate day, const std::optional<QString>& operatorName)
{
    DayClose close;
    close.day = day;
    close.operatorName = operatorName;
    // In order: the day's start, the next day's start, then the operator when one is given. This
    // matches the OperatorDayRows placeholders.
    QVariantList values { SqlDialect::dateTimeText(day.startOfDay()),
        SqlDialect::dateTimeText(day.addDays(1).startOfDay()) };
    if (operatorName)
        values << *operatorName;
    const DbError error = readTrail(operatorName ? OperatorDayRows : DayRows, values, close);
    if (error.failed())
        return error;
    return close;
}

Result<DayClose> DayCloseReader::readShift(const Shift& shift)
{
    DayClose close;
    close.day = shift.day;
    close.operatorName = shift.operatorName;
    close.shift = shift;
    DbError error;
    if (shift.madeLater) {
        // No trail of its takings: its receipts as they are.
        Query receipts = m_db.query(sql().receipts, { shift.id });
        if (receipts.next()) {
            close.receipts = receipts.int64(0);
            readAmounts(receipts, 1, close.takings, close.takingsTotal);
        }
        error = receipts.error();
    } else if (shift.id != 0) {
        error = readTrail(ShiftRows, { shift.id }, close);
    }
    if (error.failed())
        return error;
    return close;
}

DbError DayCloseReader::readTrail(int rows, QVariantList values, DayClose& close)
{
    const QString newAction = ChargeAudit::actionText(ChargeAudit::Action::New);
    // The takings query gets a copy with the action appended; values itself keeps only the row
    // values and is extended for the second query.
    Query takings = m_db.query(sql().takings[rows], QVariantList(values) << newAction);
    if (takings.next()) {
        close.receipts = takings.int64(0);
        readAmounts(takings, 1, close.takings, close.takingsTotal);
    }
    DbError result = takings.error();

    const QString deleteAction = ChargeAudit::actionText(ChargeAudit::Action::Delete);
    // Only edits and deletions: the trail's other rows (refusals, closes…) move no money.
    Query changes = m_db.query(sql().changes[rows],
        values << ChargeAudit::actionText(ChargeAudit::Action::Edit) << deleteAction);
    // Once the takings query has failed, no change is read and its error is kept.
    while (!result.failed() && changes.next()) {
        DayCloseChange change;
        change.at = SqlDialect::dateTimeFromText(changes.text(0));
        change.operatorName = changes.text(2);
        change.number = changes.int64(3);
        change.name = changes.text(4);
        readAmounts(changes, 5, change.before, change.beforeTotal);
        readAmounts(changes, 5 + amountColumns, change.after, change.afterTotal);
        // An edit that moved no money, with before and after equal, is left out.
        if (changes.text(1) == deleteAction)
            close.deletions << change;
        else if (amountsDiffer(change))
            close.edits << change;
    }
    // The takings error comes first; the changes error is reported only when there is none.
    if (!result.failed())
        result = changes.error();
    return result;
}
