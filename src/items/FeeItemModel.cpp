/*
 * Shows a list of fee items as a flat Qt table, one column per FeeItem field. Cell text comes from
 * FeeItem::text and headers from FeeItem::fieldNames. Each editing method wraps its change in the
 * notices views need: a full reset for setItems, insert and remove notices for a single row, and
 * dataChanged across the whole row for replace.
 */
#include "FeeItemModel.h"

int FeeItemModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gets no rows, which keeps the model flat.
    return parent.isValid() ? 0 : count();
}

int FeeItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FeeItem::FieldCount;
}

QVariant FeeItemModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or one from another model, gives an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return at(index.row()).text(index.column());
    // Only the price column is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == FeeItem::Price)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FeeItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return FeeItem::fieldNames().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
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
    // row must already exist; replace inserts nothing.
    m_items[row] = item;
    emit dataChanged(index(row, 0), index(row, FeeItem::FieldCount - 1));
}

void FeeItemModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}
