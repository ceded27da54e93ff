/*
 * Keeps the loaded items in a list. Each change goes through the model's reset, insert, change or
 * remove notifications, so attached views update only what changed.
 */
#include "FeeItemModel.h"

int FeeItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

void FeeItemModel::setItems(QList<FeeItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void FeeItemModel::append(const FeeItem& item)
{
    beginInsertRows({}, count(), count());
    m_items.append(item);
    endInsertRows();
}

void FeeItemModel::replace(int row, const FeeItem& item)
{
    // The row must already exist. Every column of that row is reported as changed.
    m_items[row] = item;
    emit dataChanged(index(row, 0), index(row, FeeItem::FieldCount - 1));
}

void FeeItemModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}
