/*
 * Prints the Hengyang small receipt: the title, or the cover heading, and, when pen.form() holds,
 * the 54 mm frame, rules and captions. Then it prints the numbered entries, the date's parts, the
 * total in figures, and the item lines from DefaultLayout::itemLines.
 */
#include "HengyangSmallLayout.h"

#include "DefaultLayout.h"
#include "PrintState.h"
#include "ReceiptPen.h"

namespace HengyangSmallLayout {

namespace {

const FormRule innerRules[] = {
    { 1, 22, 55, 22 },
    { 1, 64, 55, 64 },
    { 1, 70, 55, 70 },
    { 27, 16, 27, 70 },
};

const FormText captions[] = {
    { 30, 7, "单号：" },
    { 1, 11, "姓名：" },
    { 33, 11, "年   月   日" },
    { 8, 17, "项目名称" },
    { 35, 17, "金 额" },
    { 2, 65, "合计(￥)：" },
    { 2, 71.2, "大写：" },
    { -1, 77, "收款：" }, // left of the margin
    { 23, 77, "科室：" },
};

const FormEntry fields[] = {
    { 1, 40, 7 }, // receipt number
    { 2, 10, 11 }, // name
    { 3, 12, 71.2 }, // total in capitals
    { 4, 9, 77 }, // cashier
    { 5, 32, 77 }, // department
    { 6, 48, 77 }, // doctor, without a caption
};

} // namespace

void print(PrintState& state)
{
    ReceiptPen pen(state);
    pen.titleFont(12);
    if (state.sngCover != 0)
        pen.text(0, 0, QStringLiteral("医疗收费（门诊）发票统计封面"));
    else if (pen.form())
        pen.centred(58, 0, state.sTitle);

    pen.bodyFont(10);
    if (pen.form()) {
        pen.lineWidth(2);
        pen.box(1, 16, 55, 76);
        pen.lineWidth(1);
        pen.rules(innerRules);
        pen.texts(captions);
    }

    pen.entries(fields);
    const QDate today = state.today();
    // QString::number adds no leading zero, so March prints as 3.
    pen.text(25, 11, QString::number(today.year()));
    pen.text(38, 11, QString::number(today.month()));
    pen.text(47, 11, QString::number(today.day()));
    // The total prints only when it is nonzero after rounding to the fen. It ends at 45, aligned
    // with the item amounts.
    if (!state.dblTotal.roundedToFen().isZero())
        pen.endingAt(45, 65, state.dblTotal.toFixed2());

    // The items start at 24, just under the rule at 22. Names are at 5 and amounts end at 45,
    // either side of the divider at 27.
    DefaultLayout::itemLines(pen, 24, 5, 45);
}

} // namespace HengyangSmallLayout
