#pragma once

class ReceiptPen;
struct PrintState;

// The default receipt: 80 mm wide, a title, the head line (number, name, date), a framed
// table of the fee items, the total in capitals and figures, and the foot line
// (department, doctor, cashier). Every style without a layout of its own prints it.
namespace DefaultLayout {

void print(PrintState& state);

// The item lines of a narrow receipt (the Hengyang form's too): each category name at
// nameX and its amount as listed ending at amountRight, from firstY down, closer the more
// items there are.
void itemLines(ReceiptPen& pen, double firstY, double nameX, double amountRight);

} // namespace DefaultLayout
