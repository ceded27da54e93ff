/*
 * Prints the fee rows. printFeeRows walks the content's name-and-amount pairs, rowFor picks the
 * row for each name, and printRow writes either the inside text with the amount or the amount with
 * an optional caption. Summed rows collect in sums, which runs in step with rows, and print once
 * all pairs are read.
 */
#include "FeeRows.h"

#include "Money.h"
#include "PrintState.h"
#include "ReceiptPen.h"

namespace {

const FeeRow* rowFor(std::span<const FeeRow> rows, const QString& name)
{
    // A name found in no row goes to the first row that takes the rest; an exact name in a later
    // row still wins over it.
    const FeeRow* rest = nullptr;
    for (const FeeRow& row : rows) {
        for (const char* n : row.names) {
            if (name == QString::fromUtf8(n))
                return &row;
        }
        if (row.takesTheRest && !rest)
            rest = &row;
    }
    return rest;
}

void printRow(ReceiptPen& pen, const FeeRow& row, const QString& amount)
{
    if (row.inside) {
        pen.text(row.captionX, row.y, QString::fromUtf8(row.inside) + amount);
        return;
    }
    pen.text(row.amountX, row.y, amount);
    if (pen.form() && row.caption)
        pen.text(row.captionX, row.y, QString::fromUtf8(row.caption));
}

} // namespace

void printFeeRows(ReceiptPen& pen, std::span<const FeeRow> rows, ListedAmount listed)
{
    const ReceiptContent& content = pen.state().cContent;
    std::vector<Money> sums(rows.size());
    // Names sit at odd offsets from FirstPair and amounts just after them; an unpaired last name
    // is skipped.
    for (int i = ReceiptSlot::FirstPair; i + 1 <= content.count(); i += 2) {
        const QString amountText = *content.at(i + 1);
        const Money amount = Money::leading(amountText);
        if (amount.isZero())
            continue;
        const FeeRow* row = rowFor(rows, *content.at(i));
        if (!row)
            continue;
        // The row's position in the span indexes sums.
        if (row->summed)
            sums[size_t(row - rows.data())] += amount;
        else if (row->inside || listed == ListedAmount::Fixed2)
            printRow(pen, *row, amount.toFixed2());
        else
            printRow(pen, *row, amountText);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!sums[r].isZero())
            printRow(pen, rows[r], sums[r].toFixed2());
    }
}
