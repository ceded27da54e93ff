#pragma once

#include <initializer_list>
#include <span>
#include <vector>

class ReceiptPen;

// One printed fee row of a form and the category names that go to it.
struct FeeRow {
    std::vector<const char*> names; // compared exactly; the first row naming an item wins
    bool summed; // amounts add up and print after the last item; else each prints at once
    const char* caption; // beside the amount on a plain form; nullptr: none
    double captionX;
    double amountX;
    double y;
    // Printed before the amount at captionX on every form, in place of a caption.
    const char* inside = nullptr;
    bool takesTheRest = false; // also takes every name no row names
};

// Sorts the item pairs of the content into a form's fee rows. Pairs whose amount is 0 (or
// no number) are passed over. A row printed at once shows the amount as the content lists
// it or as "0.00"; sums, and amounts with their caption inside, are always "0.00". Rows
// whose sum is 0 print nothing.
enum class ListedAmount { AsListed, Fixed2 };
void printFeeRows(ReceiptPen& pen, std::span<const FeeRow> rows, ListedAmount listed);
