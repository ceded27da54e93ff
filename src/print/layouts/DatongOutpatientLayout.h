#pragma once

struct PrintState;

// The Datong outpatient receipt: a fee-type grid whose rows the category names are sorted
// into, and below it the 费用清单 part with the job's departmental detail lists (药房,
// 其它项目, 化验检查), each on a page of its own on the printer. Its positions count from
// 15 mm above the top margin.
namespace DatongOutpatientLayout {
void print(PrintState& state);
}
