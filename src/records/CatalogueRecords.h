#pragma once

#include "FeeItemModel.h"
#include "ItemTable.h"

// What the catalogue window works on: the loaded items (all of them, or one category's)
// with one of them current. Items written through it are written to the table at once
// and kept in the loaded list, so the list never has to be read again.
class CatalogueRecords {
public:
    explicit CatalogueRecords(Database& db)
        : m_table(db)
    {
    }

    ItemTable& table() { return m_table; }
    FeeItemModel& model() { return m_model; }

    // Every item when the category is empty, else the items of that category; the first
    // becomes current.
    DbError load(const QString& category);
    const QString& category() const { return m_category; }

    int count() const { return m_model.count(); }
    int position() const { return m_position; } // -1 when there is no item
    const FeeItem* current() const;

    void moveTo(int row);
    void moveFirst() { moveTo(0); }
    void moveLast() { moveTo(count() - 1); }
    void moveNext() { moveTo(m_position + 1); }
    void movePrevious() { moveTo(m_position - 1); }

    // Writes a new item, which joins the list and becomes current.
    DbError add(FeeItem& item);
    // Writes the current item again.
    DbError updateCurrent(const FeeItem& item);
    // Deletes the current item; the next one becomes current, or the first after the last.
    DbError removeCurrent();

    // Makes current the first loaded item with exactly that number, else the first whose
    // name contains the text (* and ? as wildcards). False, and nothing moves, when none.
    Result<bool> locate(const QString& typed);

    // "疫苗款共有:12 条记录; 第 3 条", or "疫苗款无记录".
    QString caption() const;

private:
    int rowOf(std::optional<qint64> rowId) const;

    ItemTable m_table;
    FeeItemModel m_model;
    QString m_category;
    int m_position = -1;
};
