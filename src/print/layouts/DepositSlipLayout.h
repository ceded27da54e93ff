#pragma once

struct PrintState;

// The deposit slip (押金单) of a deposit paid at admission: a 132 mm framed slip with
// fill-in lines for date, cash, cheque, name, room and bed, remark, amount received,
// issuer and cashier, and a text down its right-hand edge. Every print mode other than
// the outpatient and inpatient receipt prints it, whatever the style; it always prints
// its frame and captions, in 宋体.
namespace DepositSlipLayout {
void print(PrintState& state);
}
