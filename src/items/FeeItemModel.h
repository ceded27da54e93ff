#pragma once

#include "FeeItem.h"

#include <QAbstractTableModel>

// Fee items as a table under their field names, every field shown. Views draw only the
// rows in sight, so ten thousand items show at once.
class FeeItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<FeeItem>& items() const { return m_items; }
    const FeeItem& at(int row) const { return m_items.at(row); }
    int count() const { return int(m_items.size()); }

    void setItems(QList<FeeItem> items);
    void append(const FeeItem& item);
    void replace(int row, const FeeItem& item);
    void remove(int row);

private:
    QList<FeeItem> m_items;
};
