/*
 * Keeps the catalogue window's loaded fee items and its current position in step with the item
 * table. Add, update and remove write to the table first and change the model only when the write
 * succeeded, so a failed write leaves the list and position as they were. The position is -1 only
 * when nothing is loaded.
 */
#include "CatalogueRecords.h"

DbError CatalogueRecords::load(const QString& category)
{
    // A failed read still loads, with an empty list, and its error is returned.
    Result<QList<FeeItem>> items = category.isEmpty() ? m_table.all() : m_table.ofCategory(category);
    m_model.setItems(items.valueOr({}));
    m_category = category;
    m_position = count() > 0 ? 0 : -1;
    return items.error();
}

const FeeItem* CatalogueRecords::current() const
{
    return m_position >= 0 ? &m_model.at(m_position) : nullptr;
}

void CatalogueRecords::moveTo(int row)
{
    // Rows outside the list clamp to its ends, so moveNext on the last item stays put; with
    // nothing loaded nothing moves.
    if (count() > 0)
        m_position = qBound(0, row, count() - 1);
}

DbError CatalogueRecords::add(FeeItem& item)
{
    const DbError error = m_table.insert(item);
    if (!error.failed()) {
        m_model.append(item);
        m_position = count() - 1;
    }
    return error;
}

DbError CatalogueRecords::updateCurrent(const FeeItem& item)
{
    if (!current())
        return DbError::other(QStringLiteral("没有当前记录"));
    FeeItem written = item;
    // The row id is taken from the current item whatever the given item holds, so the write lands
    // on the current row.
    written.rowId = current()->rowId;
    const DbError error = m_table.update(written);
    if (!error.failed())
        m_model.replace(m_position, written);
    return error;
}

DbError CatalogueRecords::removeCurrent()
{
    if (!current())
        return DbError::other(QStringLiteral("没有当前记录"));
    const DbError error = m_table.remove(current()->rowId);
    if (error.failed())
        return error;
    const int removed = m_position;
    m_model.remove(removed);
    // Removing row 2 of 5 leaves 4, and row 2 (the former next) becomes current; removing row 4 of
    // 5 makes row 0 current.
    m_position = count() == 0 ? -1 : (removed < count() ? removed : 0);
    return error;
}

int CatalogueRecords::rowOf(std::optional<qint64> rowId) const
{
    if (!rowId)
        return -1;
    for (int row = 0; row < count(); ++row) {
        if (m_model.at(row).rowId == *rowId)
            return row;
    }
    return -1;
}

Result<bool> CatalogueRecords::locate(const QString& typed)
{
    const Result<std::optional<qint64>> byNumber = m_table.findNumber(typed, m_category);
    if (byNumber.failed())
        return byNumber.error();
    // A row id found in the table but not in the loaded list counts as no match, so the name
    // search runs next.
    int row = rowOf(*byNumber);
    if (row < 0) {
        const Result<std::optional<qint64>> byName = m_table.findNameContaining(typed, m_category);
        if (byName.failed())
            return byName.error();
        row = rowOf(*byName);
    }
    if (row < 0)
        return false;
    m_position = row;
    return true;
}

QString CatalogueRecords::caption() const
{
    if (count() == 0)
        return m_category + QStringLiteral("无记录");
    return m_category + QStringLiteral("共有:%1 条记录; 第 %2 条").arg(count()).arg(m_position + 1);
}
