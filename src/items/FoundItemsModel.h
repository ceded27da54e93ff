#pragma once

#include "FeeItemColumns.h"
#include "ItemTable.h"

#include <unordered_map>

// The items a search found, as a table. Only their row ids are kept; an item is read
// when its row is first shown, so a search that finds thousands of items shows at once.
// A row keeps the item as it was first read; an item deleted before that shows empty.
class FoundItemsModel : public FeeItemColumns {
    Q_OBJECT
public:
    explicit FoundItemsModel(Database& db, QObject* parent = nullptr)
        : FeeItemColumns(parent)
        , m_table(db)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    const FeeItem* itemAt(int row) const override;

    int count() const { return int(m_rowIds.size()); }
    void setRowIds(QList<qint64> rowIds);

private:
    mutable ItemTable m_table;
    QList<qint64> m_rowIds;
    mutable std::unordered_map<qint64, std::optional<FeeItem>> m_read;
};
