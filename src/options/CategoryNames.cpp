/*
 * Keeps the Item table's slot keys and display names in memory, in table row order, and checks and
 * applies renames against them. refusal compares a name with the fixed charge fields and with the
 * other slots, ignoring case. rename updates Item and, if asked, moves XiangMu items from the old
 * name in one transaction, then updates the cached name only after a successful commit.
 */
#include "CategoryNames.h"

#include "Database.h"
#include "FeeCategories.h"

const QString CategoryNames::emptyNameMessage = QStringLiteral("必需输入名称！");

QString CategoryNames::takenMessage(const QString& name)
{
    return QStringLiteral("“%1”已是其它项目的名称，请输入其它名称！").arg(name);
}

namespace {

// Every field of a charge: a category of that name would stand beside it in the lists.
bool isChargeField(const QString& name)
{
    // These are fixed charge fields besides the category fields listed by FeeCategories.
    static const QStringList others { QStringLiteral("单号"), QStringLiteral("姓名"),
        QStringLiteral("父亲姓名"), QStringLiteral("母亲姓名"), QStringLiteral("性别"),
        QStringLiteral("出生日期"), QStringLiteral("收费日期"), QStringLiteral("合计") };
    for (const QString& field : FeeCategories::fields()) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return others.contains(name, Qt::CaseInsensitive);
}

} // namespace

DbError CategoryNames::load()
{
    m_slots.clear();
    // Ordering by rowid keeps the table's own order, and a slot's index is its position in this
    // list.
    Query rows = m_db.query(QStringLiteral("SELECT Item, 项目名称 FROM Item ORDER BY rowid"));
    while (rows.next())
        m_slots.append({ rows.text(0), rows.text(1) });
    // The error is read after the loop, so a failed read leaves m_slots holding the rows read
    // before it.
    return rows.error();
}

QString CategoryNames::cleaned(const QString& typed)
{
    return typed.trimmed();
}

std::optional<QString> CategoryNames::refusal(int index, const QString& name) const
{
    if (name.isEmpty())
        return emptyNameMessage;
    if (isChargeField(name))
        return QStringLiteral("“%1”是系统固定使用的名称，请输入其它名称！").arg(name);
    for (int i = 0; i < m_slots.size(); ++i) {
        // The slot's own index is skipped, so keeping a name or changing only its case is not
        // refused.
        if (i != index && m_slots.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return takenMessage(name);
    }
    return std::nullopt;
}

Result<qint64> CategoryNames::itemsFiledUnder(const QString& name)
{
    const auto row
        = m_db.firstRow(QStringLiteral("SELECT count(*) FROM XiangMu WHERE 费用归类 = ?"), { name });
    if (row.failed())
        return row.error();
    // If there is no row, the count is 0.
    return *row ? (*row)->value(0).toLongLong() : 0;
}

DbError CategoryNames::rename(int index, const QString& name, bool carryOver)
{
    // index must be a valid slot position.
    Slot& slot = m_slots[index];
    Database::Transaction transaction(m_db);
    DbError error = m_db.run(
        QStringLiteral("UPDATE Item SET 项目名称 = ? WHERE Item = ?"), { name, slot.key });
    if (!error.failed() && carryOver)
        error = m_db.run(QStringLiteral("UPDATE XiangMu SET 费用归类 = ? WHERE 费用归类 = ?"),
            { name, slot.name });
    // The cached name changes only when both updates and the commit report no error.
    if (!error.failed())
        error = transaction.commit();
    if (!error.failed())
        slot.name = name;
    return error;
}
