/*
 * Turns a DayClose into a table for printing and export, and builds the texts around it. The table
 * has five leading columns, a column for each shown category and a total. Its rows are the
 * takings, a before and after pair for each edit, one row for each deletion, a summary of the
 * edits and of the deletions, the net, and the expected, counted and difference rows when a count
 * was given. Each row holds both its display texts and matching values, with amounts as doubles.
 * shiftText and heading describe the shift and mark a reprint from the moment of the first print.
 */
#include "DayCloseReport.h"

#include "FeeCategories.h"
#include "SqlDialect.h"

namespace DayCloseReport {

namespace {

// The name shown for a close of the whole desk.
const QString everyOperator = QStringLiteral("全部");
constexpr int leadingColumns = 5; // 项目, 单号, 时间, 操作员, 姓名

// The categories shown: those enabled, and any other that holds money in the close.
QList<int> shownCategories(const DayClose& close, const FeeCategories& categories)
{
    QList<int> shown;
    for (int i = 0; i < FeeCategories::count; ++i) {
        const size_t c = size_t(i);
        // A disabled category still gets a column while any taking, edit or deletion holds money
        // in it, so each row's categories still add up to its total.
        bool holdsMoney = !close.takings[c].isZero();
        for (const QList<DayCloseChange>* changes : { &close.edits, &close.deletions }) {
            for (const DayCloseChange& change : *changes)
                holdsMoney = holdsMoney || !change.before[c].isZero() || !change.after[c].isZero();
        }
        if (categories.at(i).enabled || holdsMoney)
            shown << i;
    }
    return shown;
}

class Builder {
public:
    Builder(ListTable& table, QList<int> shown)
        : m_table(table)
        , m_shown(std::move(shown))
    {
    }

    // A row of amounts; a change's row also names its receipt.
    void add(const QString& item, const CategoryAmounts& amounts, Money total,
        const DayCloseChange* change = nullptr)
    {
        QStringList texts { item };
        QVariantList values { item };
        if (change) {
            const QString time = change->at.toString(QStringLiteral("HH:mm:ss"));
            texts << QString::number(change->number) << time << change->operatorName
                  << change->name;
            values << change->number << time << change->operatorName << change->name;
        } else {
            // Rows that are not changes leave the four receipt columns as empty texts and null
            // values.
            for (int i = 1; i < leadingColumns; ++i) {
                texts << QString();
                values << QVariant();
            }
        }
        for (int category : std::as_const(m_shown)) {
            texts << amounts[size_t(category)].toPlainText();
            values << amounts[size_t(category)].toDouble();
        }
        texts << total.toPlainText();
        values << total.toDouble();
        m_table.rows << texts;
        m_table.values << values;
    }

private:
    ListTable& m_table;
    QList<int> m_shown;
};

CategoryAmounts negated(CategoryAmounts amounts)
{
    for (Money& amount : amounts)
        amount = -amount;
    return amounts;
}

} // namespace

ListTable table(const DayClose& close, const FeeCategories& categories)
{
    ListTable result;
    const QList<int> shown = shownCategories(close, categories);
    result.titles = QStringList { QStringLiteral("项目"), QStringLiteral("单号"),
        QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("姓名") };
    result.rightAligned = { false, true, false, false, false };
    for (int category : shown) {
        result.titles << categories.at(category).displayName;
        result.rightAligned << true;
    }
    result.titles << QStringLiteral("合计");
    result.rightAligned << true;

    const auto totalOnly = [&](const QString& item, std::optional<Money> amount) {
        // Such a row is blank except for its first cell and, when an amount is given, its last
        // cell.
        QStringList row(result.titles.size());
        row.first() = item;
        QVariantList values(result.titles.size());
        values.first() = item;
        if (amount) {
            row.last() = amount->toPlainText();
            values.last() = amount->toDouble();
        }
        result.rows << row;
        result.values << values;
    };
    // The drawer counted against what it should hold, under the takings (or their absence).
    const auto counted = [&] {
        const auto difference = close.difference();
        if (!difference)
            return;
        totalOnly(QStringLiteral("应有现金"), close.expected());
        totalOnly(QStringLiteral("实点现金"), *close.counted);
        // The difference is shown as a magnitude and its label carries the sign. For example, a
        // count of 90 against an expected 95 gives −5, shown as 短款 with 5.
        totalOnly(
            differenceText(*difference), difference->units() < 0 ? -*difference : *difference);
    };
    if (close.isEmpty()) {
        // An empty close has only its message row, followed by the count rows when the drawer was
        // counted.
        totalOnly(close.shift ? emptyShiftText() : emptyText(), std::nullopt);
        counted();
        return result;
    }
    Builder rows(result, shown);
    rows.add(QStringLiteral("收费 %1 张").arg(close.receipts), close.takings, close.takingsTotal);
    for (const DayCloseChange& edit : close.edits) {
        rows.add(QStringLiteral("修改前"), edit.before, edit.beforeTotal, &edit);
        rows.add(QStringLiteral("修改后"), edit.after, edit.afterTotal, &edit);
    }
    for (const DayCloseChange& deletion : close.deletions)
        rows.add(QStringLiteral("删除"), deletion.before, deletion.beforeTotal, &deletion);
    if (!close.edits.isEmpty())
        rows.add(QStringLiteral("修改增减 %1 笔").arg(close.edits.size()), close.editDifference(),
            close.editDifferenceTotal());
    if (!close.deletions.isEmpty())
        rows.add(QStringLiteral("删除冲减 %1 张").arg(close.deletions.size()),
            negated(close.deleted()), -close.deletedTotal());
    rows.add(QStringLiteral("实收合计"), close.net(), close.netTotal());
    counted();
    return result;
}

QString differenceText(Money difference)
{
    if (difference.units() > 0)
        return QStringLiteral("长款");
    if (difference.units() < 0)
        return QStringLiteral("短款");
    return QStringLiteral("无长短款");
}

QString shiftText(const Shift& shift)
{
    // A moment on another day than the shift's (past midnight) names its day.
    const auto moment = [&](const QDateTime& at) {
        // A moment past midnight shows its month and day, because the heading only gives the
        // shift's day.
        return at.toString(at.date() == shift.day ? QStringLiteral("HH:mm:ss")
                                                  : QStringLiteral("M月d日 HH:mm:ss"));
    };
    if (shift.madeLater)
        return QStringLiteral("第 %1 班（补建：开始记录班次以前的单据，未清点）").arg(shift.number);
    QString text = QStringLiteral("第 %1 班 %2 至 %3")
                       .arg(shift.number)
                       .arg(shift.id == 0 ? QStringLiteral("（未开始）") : moment(shift.from),
                           shift.closed ? moment(shift.to) : QStringLiteral("未结账"));
    if (shift.closed)
        text += QStringLiteral("（%1 于 %2 结账）")
                    .arg(shift.closedBy, SqlDialect::dateTimeText(shift.closedAt));
    return text;
}

ListPageLayout::Heading heading(
    const DayClose& close, const QDateTime& printedAt, const std::optional<QDateTime>& firstPrint)
{
    QString note = QStringLiteral("打印时间：") + SqlDialect::dateTimeText(printedAt);
    if (close.shift)
        note = shiftText(*close.shift) + QStringLiteral("　") + note;
    // A close printed before is marked as a reprint with the moment of its first print, as given
    // by the caller.
    if (firstPrint)
        note += QStringLiteral("　重打（首次打印：%1）").arg(SqlDialect::dateTimeText(*firstPrint));
    return { title(), close.operatorName.value_or(everyOperator), close.day, note };
}

QString exportTitle(const DayClose& close)
{
    return QStringLiteral("%1 %2 %3")
        .arg(title(), SqlDialect::dateText(close.day), close.operatorName.value_or(everyOperator));
}

} // namespace DayCloseReport
