/*
 * Keeps a visit's priced lines as a flat table model and guards their per-category totals so that
 * each fits a charge window amount box. add prices a line with amountOf, checks the line's amount
 * and then the total of its category over a trial copy of the lines, and inserts the row only when
 * both fit. totals repeats the check over all lines against the category names passed in at that
 * moment. categoryIndex maps a line's category text to a box, so the same lines can be summed
 * under a later naming.
 */
#include "PricedLines.h"

#include "FeeCategories.h"

#include <algorithm>
#include <limits>

namespace {

// The order matches the header titles below; ColumnCount comes last, so it equals the number of
// columns.
enum Column { Number, Name, Price, Unit, Quantity, Amount, Category, ColumnCount };

const QStringList& headers()
{
    // Built once on first use; headerData's value(section) yields an empty string for any section
    // past the last title.
    static const QStringList titles { QStringLiteral("编号"), QStringLiteral("名称"),
        QStringLiteral("单价"), QStringLiteral("单位"), QStringLiteral("数量"),
        QStringLiteral("金额"), QStringLiteral("费用归类") };
    return titles;
}

// The fallback box for a category text that matches no fixed field name and no extra display name.
constexpr int otherCategory = 5; // 其它

} // namespace

int PricedLines::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, so views show a flat list that never expands.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int PricedLines::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PricedLines::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const PricedLine& line = m_lines.at(index.row());
    // Price, Quantity and Amount are right-aligned; Unit lies between them in the enum and is
    // excluded, so its text stays left-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= Price && index.column() <= Amount
        && index.column() != Unit)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Price and quantity are shown exactly as typed; only the amount is formatted, from its stored
    // value.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Number:
        return line.number;
    case Name:
        return line.name;
    case Price:
        return line.priceText;
    case Unit:
        return line.unit;
    case Quantity:
        return line.quantityText;
    case Amount:
        return line.amount.toFixed2();
    case Category:
        return line.category;
    default:
        return {};
    }
}

QVariant PricedLines::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

std::optional<Money> PricedLines::amountOf(const QString& priceText, const QString& quantityText)
{
    // Either text without a leading number makes the whole amount nullopt.
    const auto price = Money::parseLeading(priceText);
    const auto quantity = Money::parseLeading(quantityText);
    if (!price || !quantity)
        return std::nullopt;
    // Both in ten-thousandths: the product is in 10^-8 yuan, a fen is 10^6 of those.
    const __int128 product = __int128(price->units()) * quantity->units();
    // Rounding works on the magnitude and restores the sign, so halves go away from zero: 1.2345 ×
    // 3 is 12345 × 30000 = 370,350,000; adding 500,000 and dividing by 1,000,000 gives 370 fen; ×
    // 100 gives 37000 units, that is 3.70.
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 fen = (magnitude + 500'000) / 1'000'000;
    const __int128 units = (product < 0 ? -fen : fen) * 100;
    // The __int128 product cannot overflow, but the rounded result may still exceed Money's qint64
    // units.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Money::fromUnits(qint64(units));
}

bool PricedLines::fitsAmountBox(Money amount)
{
    // Judged on the length of the plain text form: a 12-character text fits, a 13-character one
    // does not.
    return amount.toPlainText().size() <= amountBoxLength;
}

int PricedLines::categoryIndex(const QString& category, const FeeCategories& categories)
{
    // Fixed categories match their field name, extra ones their current display name; the first
    // match wins, so a duplicated name always fills the lower index.
    for (int i = 0; i < FeeCategory::fixedCount; ++i) {
        if (category == FeeCategories::fields()[size_t(i)])
            return i;
    }
    for (int i = FeeCategory::fixedCount; i < FeeCategories::count; ++i) {
        if (category == categories.at(i).displayName)
            return i;
    }
    return otherCategory;
}

std::optional<CategoryAmounts> PricedLines::sums(
    const QList<PricedLine>& lines, const FeeCategories& categories)
{
    CategoryAmounts totals {};
    for (const PricedLine& line : lines) {
        // Totals start value-initialised; each line adds into the box its category maps to.
        Money& total = totals[size_t(categoryIndex(line.category, categories))];
        const auto sum = total.checkedAdd(line.amount);
        // An overflowing addition gives up the whole sum rather than clamping it.
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    return totals;
}

std::optional<CategoryAmounts> PricedLines::totals(const FeeCategories& categories) const
{
    const auto totals = sums(m_lines, categories);
    // sums only guards against overflow; this also rejects any total longer than a box, all_of
    // stopping at the first.
    if (!totals || !std::all_of(totals->begin(), totals->end(), fitsAmountBox))
        return std::nullopt;
    return totals;
}

bool PricedLines::add(const FeeItem& item, const QString& priceText, const QString& quantityText,
    const FeeCategories& categories)
{
    const auto amount = amountOf(priceText, quantityText);
    if (!amount || !fitsAmountBox(*amount))
        return false;
    const PricedLine line { item.number, item.name, priceText, item.unit, quantityText, *amount,
        item.category };
    // Sums a copy with the new line appended, so a refused line leaves m_lines and the views
    // untouched; only its own category's total can have changed.
    const auto totals = sums(m_lines + QList<PricedLine> { line }, categories);
    if (!totals || !fitsAmountBox((*totals)[size_t(categoryIndex(line.category, categories))]))
        return false;
    // First and last row are both the old row count, which appends one row inside the notification
    // the views need.
    beginInsertRows({}, rowCount(), rowCount());
    m_lines.append(line);
    endInsertRows();
    return true;
}

void PricedLines::remove(int row)
{
    // Out-of-range rows, including -1, are ignored.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void PricedLines::clear()
{
    // A model reset rather than row removal, since every row goes at once.
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
