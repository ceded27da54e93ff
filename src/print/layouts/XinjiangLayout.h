#pragma once

struct PrintState;

// The Xinjiang receipt: a narrow form with a four-row item table, drawn 12 % larger than
// its millimetres (fonts excepted, the margins with it), its positions counted from the
// table's top, 25 of its millimetres below the top margin. A receipt takes one form per
// group of four item pairs.
namespace XinjiangLayout {

// Content entries a form takes: four pairs of category name and amount.
constexpr int entriesPerPage = 8;

// Draws the whole form with the group of pairs whose first category name is entry i.
void PrintXinJiang(PrintState& state, int i);

} // namespace XinjiangLayout
