#pragma once

struct PrintState;

// The Hengyang small receipt: 54 mm wide, title, number, name and date above a framed
// two-column list of the fee items, the total in figures and in capitals, and a foot line
// with cashier, department and doctor.
namespace HengyangSmallLayout {
void print(PrintState& state);
}
