#pragma once

struct PrintState;

// The Tongxiang outpatient receipt: a framed 61 × 60 mm grid of fixed fee rows on the
// left, and two detachable counterfoils (报核联) on the right with the name,
// the cashier, the date and the job's further item lists. Category names are sorted into
// the fee rows; names no row takes are summed in 其它.
namespace TongxiangLayout {
void print(PrintState& state);
}
