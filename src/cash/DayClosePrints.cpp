#include "DayClosePrints.h"

#include "Database.h"
#include "SqlDialect.h"

namespace {

// The whole desk's close is kept under an empty operator: no operator has an empty name.
QString operatorKey(const std::optional<QString>& operatorName)
{
    return operatorName.value_or(QStringLiteral(""));
}

} // namespace

Result<std::optional<QDateTime>> DayClosePrints::firstPrint(
    QDate day, const std::optional<QString>& operatorName)
{
    const auto found
        = m_db.firstRow(QStringLiteral("SELECT 首次打印 FROM RiJie WHERE 日期 = ? AND 操作员 = ?"),
            { SqlDialect::dateText(day), operatorKey(operatorName) });
    if (found.failed())
        return found.error();
    const std::optional<Row>& row = *found;
    if (!row)
        return std::optional<QDateTime>();
    return std::optional<QDateTime>(SqlDialect::dateTimeFromText(row->value(0).toString()));
}

DbError DayClosePrints::recordPrint(QDate day, const std::optional<QString>& operatorName,
    const QDateTime& at, const QString& printedBy)
{
    return m_db.run(QStringLiteral("INSERT INTO RiJie (日期, 操作员, 首次打印, 打印人, 打印次数) "
                                   "VALUES (?, ?, ?, ?, 1) ON CONFLICT (日期, 操作员) "
                                   "DO UPDATE SET 打印次数 = RiJie.打印次数 + 1"),
        { SqlDialect::dateText(day), operatorKey(operatorName), SqlDialect::dateTimeText(at),
            printedBy });
}
