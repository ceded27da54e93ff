#pragma once

#include "FeeItemColumns.h"

// Loaded fee items as a table. Views draw only the rows in sight, so ten thousand items
// show at once.
class FeeItemModel : public FeeItemColumns {
    Q_OBJECT
public:
    using FeeItemColumns::FeeItemColumns;

    int rowCount(const QModelIndex& parent = {}) const override;
    const FeeItem* itemAt(int row) const override { return &m_items.at(row); }

    const FeeItem& at(int row) const { return m_items.at(row); }
    int count() const { return int(m_items.size()); }

    void setItems(QList<FeeItem> items);
    void append(const FeeItem& item);
    void replace(int row, const FeeItem& item);
    void remove(int row);

private:
    QList<FeeItem> m_items;
};
