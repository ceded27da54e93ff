#pragma once

struct PrintState;

// The Datong inpatient receipt: the stay and the patient above a five-column grid of
// inpatient fee types, the category names sorted into its rows, and three further
// amounts. Drawn 12 % larger than its millimetres (fonts excepted), the margins with it.
namespace DatongInpatientLayout {
void print(PrintState& state);
}
