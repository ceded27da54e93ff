/*
 * Writes one trail row per receipt change. The columns are six fixed ones, then a before column
 * for each fee category and the total, then the matching after columns. write appends its values
 * in that same order, so insertStatement and write must stay aligned. The statement is built once,
 * on the first write.
 */
#include "ChargeAudit.h"

#include "ChargeRecord.h"
#include "Database.h"
#include "FeeCategories.h"
#include "SqlDialect.h"

const QString ChargeAudit::table = QStringLiteral("CaoZuoJiLu");

QString ChargeAudit::actionText(Action action)
{
    switch (action) {
    case Action::New:
        return QStringLiteral("新增");
    case Action::Edit:
        return QStringLiteral("修改");
    case Action::Delete:
        // Delete falls through to the return after the switch, so every action yields a text.
        break;
    }
    return QStringLiteral("删除");
}

QString ChargeAudit::afterField(int category)
{
    // Index FeeCategories::count, one past the last category, names the total column 合计.
    return category < FeeCategories::count ? FeeCategories::fields().at(size_t(category))
                                           : QStringLiteral("合计");
}

QString ChargeAudit::beforeField(int category)
{
    // A before column is its after column's name prefixed with 原.
    return u'原' + afterField(category);
}

namespace {

QString insertStatement()
{
    QStringList fields { QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("班次"),
        QStringLiteral("操作"), QStringLiteral("单号"), QStringLiteral("姓名") };
    // Running up to and including count takes every category and the total, count + 1 columns per
    // side.
    for (int i = 0; i <= FeeCategories::count; ++i)
        fields << ChargeAudit::beforeField(i);
    for (int i = 0; i <= FeeCategories::count; ++i)
        fields << ChargeAudit::afterField(i);
    // One placeholder per column: repeating "?," and chopping the last comma turns three columns
    // into "?,?,?".
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(ChargeAudit::table, fields.join(u','),
            QStringLiteral("?,").repeated(fields.size()).chopped(1));
}

// The fifteen amounts and the total of one side; all empty when there is no receipt.
void appendAmounts(QVariantList& values, const ChargeRecord* record)
{
    for (int i = 0; i <= FeeCategories::count; ++i) {
        // A missing receipt, an empty amount or an empty total binds a null value; a present
        // amount binds its units.
        const std::optional<Money> amount = !record ? std::nullopt
            : i < FeeCategories::count              ? record->amounts[size_t(i)]
                                                    : record->total;
        values << (amount ? QVariant(amount->units()) : QVariant());
    }
}

} // namespace

DbError ChargeAudit::write(Action action, const ChargeRecord* before, const ChargeRecord* after,
    const QString& operatorName, const QDateTime& at, qint64 shift)
{
    static const QString statement = insertStatement();
    // The number and name come from the new version when there is one, else from the deleted one.
    const ChargeRecord* receipt = after ? after : before;
    if (!receipt)
        return DbError::other(QStringLiteral("没有单据"));
    // The operator is never null: before a login (in tests) it is an empty name.
    QVariantList values { SqlDialect::dateTimeText(at),
        operatorName.isNull() ? QStringLiteral("") : operatorName, shift, actionText(action),
        receipt->number, receipt->name.isNull() ? QVariant() : QVariant(receipt->name) };
    appendAmounts(values, before);
    appendAmounts(values, after);
    return m_db.run(statement, values);
}
