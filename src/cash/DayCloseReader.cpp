#include "DayCloseReader.h"

#include "ChargeAudit.h"
#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

namespace {

constexpr int amountColumns = FeeCategories::count + 1; // the categories and the total

// The statements, written once: with and without an operator.
struct Sql {
    QString takings[2];
    QString changes[2];

    Sql()
    {
        QStringList sums;
        QStringList amounts;
        for (int i = 0; i < amountColumns; ++i) {
            sums << QStringLiteral("sum(%1)").arg(ChargeAudit::afterField(i));
            amounts << ChargeAudit::beforeField(i);
        }
        for (int i = 0; i < amountColumns; ++i)
            amounts << ChargeAudit::afterField(i);
        const QString day = QStringLiteral(" WHERE 时间 >= ? AND 时间 < ?");
        const QString byOperator = QStringLiteral(" AND 操作员 = ?");
        for (int withOperator = 0; withOperator < 2; ++withOperator) {
            const QString where = day + (withOperator ? byOperator : QString());
            takings[withOperator] = QStringLiteral("SELECT count(*),") + sums.join(u',')
                + QStringLiteral(" FROM ") + ChargeAudit::table + where
                + QStringLiteral(" AND 操作 = ?");
            changes[withOperator] = QStringLiteral("SELECT 时间,操作,操作员,单号,姓名,")
                + amounts.join(u',') + QStringLiteral(" FROM ") + ChargeAudit::table + where
                + QStringLiteral(" AND 操作 IN (?, ?) ORDER BY 时间,") + SqlDialect::rowIdColumn();
        }
    }
};

const Sql& sql()
{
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
    return readBetween(day, operatorName, day.startOfDay(), day.addDays(1).startOfDay());
}

Result<DayClose> DayCloseReader::readShift(const Shift& shift)
{
    Result<DayClose> between = readBetween(shift.day, shift.operatorName, shift.from, shift.to);
    if (between.failed())
        return between;
    DayClose close = std::move(between).value();
    close.shift = shift;
    return close;
}

Result<DayClose> DayCloseReader::readBetween(QDate day,
    const std::optional<QString>& operatorName, const QDateTime& from, const QDateTime& to)
{
    DayClose close;
    close.day = day;
    close.operatorName = operatorName;
    const int withOperator = operatorName ? 1 : 0;
    QVariantList values { SqlDialect::dateTimeText(from), SqlDialect::dateTimeText(to) };
    if (operatorName)
        values << *operatorName;
    const QString newAction = ChargeAudit::actionText(ChargeAudit::Action::New);

    Query takings = m_db.query(sql().takings[withOperator], QVariantList(values) << newAction);
    if (takings.next()) {
        close.receipts = takings.int64(0);
        readAmounts(takings, 1, close.takings, close.takingsTotal);
    }
    DbError result = takings.error();

    const QString deleteAction = ChargeAudit::actionText(ChargeAudit::Action::Delete);
    // Only edits and deletions: the trail's other rows (refusals, closes…) move no money.
    Query changes = m_db.query(sql().changes[withOperator],
        values << ChargeAudit::actionText(ChargeAudit::Action::Edit) << deleteAction);
    while (!result.failed() && changes.next()) {
        DayCloseChange change;
        change.at = SqlDialect::dateTimeFromText(changes.text(0));
        change.operatorName = changes.text(2);
        change.number = changes.int64(3);
        change.name = changes.text(4);
        readAmounts(changes, 5, change.before, change.beforeTotal);
        readAmounts(changes, 5 + amountColumns, change.after, change.afterTotal);
        if (changes.text(1) == deleteAction)
            close.deletions << change;
        else if (amountsDiffer(change))
            close.edits << change;
    }
    if (!result.failed())
        result = changes.error();
    if (result.failed())
        return result;
    return close;
}
