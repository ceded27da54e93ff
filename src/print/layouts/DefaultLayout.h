#pragma once

struct PrintState;

// The default receipt: 80 mm wide, a title, the head line (number, name, date), a framed
// table of the fee items, the total in capitals and figures, and the foot line
// (department, doctor, cashier). Every style without a layout of its own prints it.
namespace DefaultLayout {

void print(PrintState& state);

// Item lines stand closer the more entries the content has (the Hengyang form too).
double rowPitch(int entries);

} // namespace DefaultLayout
