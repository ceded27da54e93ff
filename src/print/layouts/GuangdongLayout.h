#pragma once

#include "Money.h"

#include <QString>
#include <array>

struct PrintState;

// The Guangdong 2003 outpatient receipt form: a 156 mm ruled grid of fixed fee rows in
// three column pairs, the total in capital-digit boxes, and a signature line. Items are
// sorted into the printed fee rows by the first two characters of their names; what fits
// no row gets up to five free lines, and the rest goes into the row 其它.
namespace GuangdongLayout {

// The printed fee rows, in the order their totals are printed.
enum Row {
    XiYao,
    ZhongChengYao,
    ZhongCaoYao,
    ZhenCha,
    JiZhenLiuGuan,
    JianCha,
    CT,
    MRI,
    FangShe,
    XinDian,
    JianYan,
    ZhiLiao,
    ShuXue,
    ShuYang,
    JiJiu,
    ShouShu,
    QiTa,
    TeXu,
    WeiCai,
    rowCount
};

// The rows an item counts in (a sub-row also counts in its parent), by the first two
// characters of its name; empty when it fits no row.
std::vector<Row> rowsFor(const QString& itemName);

void print(PrintState& state);

} // namespace GuangdongLayout
