#include "XinjiangLayout.h"

#include "PrintState.h"
#include "ReceiptPen.h"

namespace XinjiangLayout {

namespace {

const FormRule rules[] = {
    { 1, 7.5, 53, 7.5 }, { 1, 13.5, 53, 13.5 }, { 1, 19, 53, 19 }, { 1, 25, 53, 25 },
    { 1, 31, 53, 31 }, { 1, 37, 53, 37 }, { 1, 42.5, 53, 42.5 },
    { 19, 0, 19, 42.5 }, // between the item and the amount column
};

const FormText captions[] = {
    { 1, -8, "单位：" },
    { 1, -4, "姓名：" },
    { 31, -4, "收据号：" },
    { 2, 33, "合 计(￥)：" },
    { 1, 39, "人民币(大写)：" },
    { 5, 45, "丢失不补" },
    { 36, 45, "凃改无效" },
    { 6, 2, "项 目" },
    { 30, 2, "金   额" },
    { 1, 55, "收费员：" },
    { 28, 55, "日期：" },
};

const FormEntry fields[] = {
    { 2, 10, -4 }, // name
    { 1, 42, -4 }, // receipt number
    { 4, 12, 55 }, // cashier
};

} // namespace

void PrintXinJiang(PrintState& state, int i)
{
    // The form's millimetre is 1.12 mm; its positions count from the top of the table,
    // 25 of them below the top margin, so the heading lines stand above it.
    ReceiptPen pen(state, ReceiptGeometry(state, 1.12, 0, 25));
    if (pen.form()) {
        pen.titleFont(12);
        // Both heading lines are centred by the width of the title.
        pen.centred(60, -25, QStringLiteral("新 疆 维 吾 尔 自 治 区"), state.sTitle);
        pen.centred(58, -14, state.sTitle);
        pen.lineWidth(2);
        pen.box(1, 0, 53, 50);
        pen.lineWidth(1);
        pen.rules(rules);
        pen.bodyFont(9);
        pen.texts(captions);
    }

    pen.bodyFont(9);
    pen.text(10, -8, state.inpatient.sWorkUnit);
    pen.entries(fields);
    // The total's x is taken back by its width before it is placed as an amount, which
    // ends a fixed 567 twips right of that x.
    const QString total = state.dblTotal.toFixed2();
    pen.money(43 - pen.textWidth(total), 33, total);
    pen.entryEndingAt(3, 47, 39);
    pen.text(36, 55, pen.today("yyyy/MM/dd"));

    for (int row = 0; row < 4; ++row) {
        const int name = i + 2 * row;
        const double y = 9 + 6 * row;
        pen.entry(name, 5, y);
        pen.entryEndingAt(name + 1, 45, y);
    }
}

} // namespace XinjiangLayout
