#pragma once

struct PrintState;

// The Shanghai clinic receipt: head line, a 132 × 42 mm table of two item columns and a
// remarks column, the total in capitals and in figures, stamp and cashier line, and the
// extra-information line. The whole form is drawn 10 % larger than its millimetres (fonts
// excepted), the margins with it.
namespace ShanghaiClinicLayout {
void print(PrintState& state);
}
