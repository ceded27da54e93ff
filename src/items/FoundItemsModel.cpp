#include "FoundItemsModel.h"

int FoundItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

const FeeItem* FoundItemsModel::itemAt(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    const qint64 rowId = m_rowIds.at(row);
    auto read = m_read.find(rowId);
    if (read == m_read.end()) {
        // A failed read shows an empty row, and is tried again when the row is drawn again.
        Result<std::optional<FeeItem>> item = m_table.byRowId(rowId);
        if (item.failed())
            return nullptr;
        read = m_read.emplace(rowId, std::move(item).value()).first;
    }
    return read->second ? &*read->second : nullptr;
}

void FoundItemsModel::setRowIds(QList<qint64> rowIds)
{
    beginResetModel();
    m_rowIds = std::move(rowIds);
    m_read.clear();
    endResetModel();
}
