/*
 * Holds one page of list rows, with any totals rows appended below them and an optional closing
 * row after those, and serves them to a view through the shown, non-hidden fields in m_shown. Page
 * rows keep raw values by field and are turned into text through ListCells. Totals rows keep ready
 * texts by shown column, while the closing row keeps texts by field. Width fitting weighs cells by
 * character count instead of measuring them, and it caches the heaviest texts per column until
 * setRows or setColumns clears the cache. Sorting reorders only the page rows.
 */
#include "ListPageModel.h"

#include "HiddenColumns.h"
#include "ListCells.h"
#include "Money.h"
#include "PageTotals.h"

#include <QFont>

namespace {

// About how wide a text shows, in narrow characters: wide (CJK) characters count twice.
int textWeight(const QString& text)
{
    // Counts UTF-16 units, with every unit from U+1100 up counting two, so "ab中" weighs 4.
    int weight = 0;
    for (const QChar c : text)
        weight += c.unicode() >= 0x1100 ? 2 : 1;
    return weight;
}

int digitCount(quint64 value)
{
    // Zero still has one digit; 12345 loops four times and gives 5.
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The characters of an amount's text ("-35.25"), worked out without writing it.
int moneyWeight(qint64 units)
{
    // Negating via units + 1 keeps the smallest qint64 from overflowing. Units carry four
    // decimals: -352500 gives magnitude 352500, whole part 35, so 2 digits plus the sign make 3.
    const quint64 magnitude = units < 0 ? quint64(-(units + 1)) + 1 : quint64(units);
    int weight = (units < 0 ? 1 : 0) + digitCount(magnitude / 10000);
    // Trailing zeros of the fraction are not shown: 2500 strips to 25, so 2 decimals plus the
    // point add 3, for 6 in all, as in "-35.25".
    quint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        int decimals = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        weight += 1 + decimals;
    }
    return weight;
}

// A row's value in a field, without copying it; nothing where a row is short of the field.
const QVariant& valueIn(const ListRow& row, int field)
{
    // A static lets a reference be returned even for a short row; callers treat the null value as
    // an empty cell.
    static const QVariant none;
    return field < row.cells.size() ? row.cells.at(field) : none;
}

// An amount shown as a plain number: every money column but the switch 计费状态.
bool isPlainAmount(const ListColumn& column)
{
    return column.kind == ListValueKind::Money && column.title != QStringLiteral("计费状态");
}

} // namespace

ListPageModel::ListPageModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ListPageModel::setColumns(const QList<ListColumn>& columns, const HiddenColumns& hidden)
{
    // Shown column positions change, so totals rows, which are indexed by shown column, and the
    // width cache are dropped with the rows.
    beginResetModel();
    m_columns = columns;
    m_shown.clear();
    for (int field = 0; field < columns.size(); ++field) {
        if (!hidden.isHidden(field))
            m_shown << field;
    }
    m_rows.clear();
    m_totals.clear();
    m_heaviestTexts.clear();
    endResetModel();
}

void ListPageModel::setRows(const QList<ListRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    m_totals.clear();
    m_heaviestTexts.clear();
    endResetModel();
}

void ListPageModel::appendTotalsRow(const QStringList& cells)
{
    const int row = int(m_rows.size() + m_totals.size()); // above the closing row
    beginInsertRows({}, row, row);
    m_totals << cells;
    endInsertRows();
}

void ListPageModel::setClosingRow(const QStringList& byField)
{
    // Added, replaced or taken away as a row, not by resetting the model: after a reset the
    // view and its frozen columns lay the whole page out again.
    const int row = int(m_rows.size() + m_totals.size());
    // Four cases: insert, remove, change in place, or nothing when both the old and the new rows
    // are empty.
    if (m_closing.isEmpty() && !byField.isEmpty()) {
        beginInsertRows({}, row, row);
        m_closing = byField;
        endInsertRows();
    } else if (!m_closing.isEmpty() && byField.isEmpty()) {
        beginRemoveRows({}, row, row);
        m_closing.clear();
        endRemoveRows();
    } else if (!byField.isEmpty()) {
        m_closing = byField;
        // With no shown columns, index(row, -1) would be invalid.
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

void ListPageModel::clearRows()
{
    setRows({});
}

const ListColumn& ListPageModel::shownColumn(int column) const
{
    return m_columns.at(m_shown.at(column));
}

QStringList ListPageModel::headers() const
{
    QStringList titles;
    for (int field : m_shown)
        titles << m_columns.at(field).title;
    return titles;
}

QString ListPageModel::cellText(int row, int column) const
{
    // The closing row is looked up by field and totals rows by shown column; value() yields an
    // empty text where a list is short.
    if (isClosingRow(row))
        return m_closing.value(m_shown.at(column));
    if (isTotalsRow(row))
        return m_totals.at(row - m_rows.size()).value(column);
    const int field = m_shown.at(column);
    return ListCells::text(m_rows.at(row).cells.value(field), m_columns.at(field));
}

QStringList ListPageModel::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < m_shown.size(); ++column)
        texts << cellText(row, column);
    return texts;
}

std::optional<Money> ListPageModel::number(int row, int column) const
{
    // An amount is its own number: writing it out to read it back took a fifth of the time a page
    // took to show.
    const int field = m_shown.at(column);
    const ListColumn& kind = m_columns.at(field);
    // Shown text is parsed only for other kinds, such as the 计费状态 column.
    if (isPlainAmount(kind)) {
        const QVariant& value = valueIn(m_rows.at(row), field);
        if (value.isNull())
            return std::nullopt;
        return Money::fromUnits(value.toLongLong());
    }
    return PageTotals::numberIn(cellText(row, column));
}

QVariant ListPageModel::exportValue(int row, int column) const
{
    if (isTotalsRow(row)) {
        const QString text = cellText(row, column);
        // The first column holds the row's label, such as "小计:", so it stays text even if it reads
        // as a number.
        if (column > 0 && PageTotals::readsAsNumber(text))
            return Money::leading(text).toDouble();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    const int field = m_shown.at(column);
    return ListCells::exportValue(m_rows.at(row).cells.value(field), m_columns.at(field));
}

ListPageModel::WidthCandidates ListPageModel::widthCandidates(int column) const
{
    WidthCandidates candidates;
    if (column < 0 || column >= m_shown.size())
        return candidates;
    // A page's rows are weighed once: totals rows added below it ask again.
    if (m_heaviestTexts.size() != m_shown.size())
        m_heaviestTexts = QList<std::optional<QStringList>>(m_shown.size());
    // The cached list is rebuilt whenever the shown column count changes, and setRows and
    // setColumns empty it, so each column is weighed once per page.
    std::optional<QStringList>& heaviest = m_heaviestTexts[column];
    if (!heaviest)
        heaviest = heaviestTexts(column);
    candidates.rows = *heaviest;
    const int field = m_shown.at(column);
    for (const QStringList& totals : m_totals)
        candidates.totals << totals.value(column);
    // The closing row is indexed by field, unlike the totals rows above it.
    if (!m_closing.isEmpty())
        candidates.totals << m_closing.value(field);
    return candidates;
}

QStringList ListPageModel::heaviestTexts(int column) const
{
    constexpr int kept = 3;
    const int field = m_shown.at(column);
    const ListColumn& kind = m_columns.at(field);
    const bool plainAmounts = isPlainAmount(kind);
    // For these kinds the stored value's own string is weighed rather than the formatted text,
    // which skips a ListCells call per row.
    const bool plainText
        = (kind.kind == ListValueKind::Text || kind.kind == ListValueKind::Date
              || kind.kind == ListValueKind::DateTime || kind.kind == ListValueKind::Integer)
        && kind.title != QStringLiteral("计费状态");
    // The heaviest few rows, heaviest first.
    QList<std::pair<int, int>> heaviest; // weight, row
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant& value = valueIn(m_rows.at(row), field);
        if (value.isNull())
            continue;
        int weight = 0;
        if (plainAmounts)
            weight = moneyWeight(value.toLongLong());
        else if (plainText)
            weight = textWeight(value.toString());
        else
            weight = textWeight(ListCells::text(value, kind));
        // When the list is full, a row no heavier than the lightest kept one is skipped, so on
        // ties the earlier row wins.
        if (heaviest.size() == kept && weight <= heaviest.last().first)
            continue;
        // Inserts before the first strictly lighter entry. With [9,5,5] and a new 7 the list
        // becomes [9,7,5,5], and trimming leaves [9,7,5].
        auto at = std::find_if(heaviest.begin(), heaviest.end(),
            [&](const std::pair<int, int>& other) { return other.first < weight; });
        heaviest.insert(at, { weight, row });
        if (heaviest.size() > kept)
            heaviest.removeLast();
    }
    QStringList texts;
    // The displayed texts of the chosen rows are returned, not the weighed values.
    for (const auto& [weight, row] : heaviest)
        texts << cellText(row, column);
    return texts;
}

int ListPageModel::rowCount(const QModelIndex& parent) const
{
    // Counts the page rows, then the totals rows, then one more if a closing row is set.
    return parent.isValid() ? 0
                            : int(m_rows.size() + m_totals.size() + (m_closing.isEmpty() ? 0 : 1));
}

int ListPageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ListPageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // Totals and closing rows right-align every cell but the label column, whatever the
        // column's kind.
        const bool numeric = ListCells::isNumeric(shownColumn(index.column()))
            || (isTotalsRow(index.row()) && index.column() > 0);
        return int((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // isTotalsRow covers every row past the page rows, so the closing row is bold as well.
    if (role == Qt::FontRole && isTotalsRow(index.row())) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant ListPageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_shown.size())
        return m_columns.at(m_shown.at(section)).title;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListPageModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_shown.size())
        return;
    emit layoutAboutToBeChanged();
    const int field = m_shown.at(column);
    const ListColumn& kind = m_columns.at(field);
    // By the texts as shown; the totals rows stay below the page.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const ListRow& a, const ListRow& b) {
        // Compares the shown texts, not the raw values. stable_sort keeps rows with equal texts in
        // their previous order, and totals rows are untouched because they are stored apart.
        const int c = ListCells::text(a.cells.value(field), kind)
                          .compare(ListCells::text(b.cells.value(field), kind));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}
