/*
 * Gives a fee item table its columns, cells and headings, all from FeeItem's field order. The
 * rows, and the item behind each row, come from a subclass through itemAt.
 */
#include "FeeItemColumns.h"

int FeeItemColumns::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FeeItem::FieldCount;
}

QVariant FeeItemColumns::data(const QModelIndex& index, int role) const
{
    // An invalid or out-of-range index gives an empty value before any subclass is asked for a
    // row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Only the price column is right-aligned, so that its amounts line up.
    if (role == Qt::TextAlignmentRole && index.column() == FeeItem::Price)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const FeeItem* item = itemAt(index.row());
    // A row whose item can no longer be read shows as empty text instead of failing.
    return item ? item->text(index.column()) : QString();
}

QVariant FeeItemColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return FeeItem::fieldNames().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
