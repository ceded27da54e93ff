#pragma once

#include "FeeItem.h"

#include <QAbstractTableModel>

// Fee items as a table under their field names, every field shown. Subclasses say where
// the item of a row comes from.
class FeeItemColumns : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The item of a row; nullptr when it can no longer be read.
    virtual const FeeItem* itemAt(int row) const = 0;
};
