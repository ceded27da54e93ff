#pragma once

#include "FeeItem.h"
#include "WindowCommands.h"

#include <QAbstractTableModel>

class FeeCategories;

// One priced line of a visit: an item with the price and quantity typed for it.
struct PricedLine {
    QString number;
    QString name;
    QString priceText; // as typed
    QString unit;
    QString quantityText; // as typed
    Money amount; // price × quantity in whole fen
    QString category;
};

// The priced lines of a visit (编号, 名称, 单价, 单位, 数量, 金额, 费用归类) and their
// totals per fee category. Every total must fit a charge window amount box, so a line
// that would make one too long is refused instead of being cut there.
class PricedLines : public QAbstractTableModel {
    Q_OBJECT
public:
    // Characters an amount box of the charge window holds.
    static constexpr int amountBoxLength = 12;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<PricedLine>& lines() const { return m_lines; }

    // The leading numbers of price and quantity multiplied and rounded to the fen (half
    // away from zero); nullopt when the product is too large to hold.
    static std::optional<Money> amountOf(const QString& priceText, const QString& quantityText);
    static bool fitsAmountBox(Money amount);
    // The box a line's category fills: a fixed category by its name, an extra one by its
    // display name (switched on or not), anything else 其它. 0 … 14 in the fixed order.
    static int categoryIndex(const QString& category, const FeeCategories& categories);

    // Adds a line for the item; false, adding nothing, when its amount or the total of its
    // category would not fit an amount box.
    bool add(const FeeItem& item, const QString& priceText, const QString& quantityText,
        const FeeCategories& categories);
    void remove(int row);
    void clear();

    // The fifteen category totals, or nullopt when one would not fit its box.
    std::optional<CategoryAmounts> totals(const FeeCategories& categories) const;

private:
    // The sums per category; nullopt when one is too large to hold at all.
    static std::optional<CategoryAmounts> sums(
        const QList<PricedLine>& lines, const FeeCategories& categories);

    QList<PricedLine> m_lines;
};
