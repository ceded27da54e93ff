#include "ShanghaiClinicLayout.h"

#include "PrintState.h"
#include "ReceiptPen.h"
#include "SettingKeys.h"

namespace ShanghaiClinicLayout {

namespace {

const FormRule rules[] = {
    { 7, 27, 139, 27 },
    { 7, 52, 139, 52 },
    { 38, 20, 38, 52 },
    { 59, 20, 59, 52 },
    { 89, 20, 89, 52 },
    { 110, 20, 110, 52 },
};

const FormText captions[] = {
    { 59, 15, "门诊号:" },
    { 7, 15, "姓名:" },
    { 116, 15, "年" },
    { 126, 15, "月" },
    { 137, 15, "日" },
    { 10, 55, "合计(人民币大写):" },
    { 105, 55, "小写￥:" },
    { 10, 64, "收款单位收费章:" },
    { 13, 22, "项      目" },
    { 42, 22, "金    额" },
    { 65, 22, "项      目" },
    { 93, 22, "金    额" },
    { 116, 22, "备    注" },
};

const FormEntry fields[] = {
    { 1, 73, 15 }, // outpatient number: the receipt number
    { 2, 20, 15 }, // name
    { 3, 40, 55 }, // total in capitals
};

} // namespace

void print(PrintState& state)
{
    ReceiptPen pen(state, ReceiptGeometry(state, 1.1));
    if (pen.form()) {
        pen.titleFont(14);
        pen.centred(145, 7, state.sTitle);
        pen.bodyFont(10);
        pen.box(7, 20, 139, 62);
        pen.rules(rules);
        pen.texts(captions);
    }

    // In the body font on every form, not in whatever font the target was left with.
    pen.bodyFont(10);
    if (!state.bSale)
        pen.text(8, 68, state.setting(SettingKeys::extraInfo));

    pen.entries(fields);
    pen.text(108, 15, pen.today("yyyy"));
    pen.text(121, 15, pen.today("MM"));
    pen.text(131, 15, pen.today("dd"));
    pen.text(118, 55, state.dblTotal.toFixed2());
    pen.text(90, 64, QStringLiteral("收款人:") + state.sOperator);

    // Five lines to a column, the columns 52 apart; a third column falls in the remarks.
    double x = 12;
    double y = 28;
    int printed = 0;
    for (int i = ReceiptSlot::FirstPair; i <= state.cContent.count(); i += 2) {
        const auto amount = state.cContent.at(i + 1);
        if (!amount || Money::leading(*amount).isZero())
            continue;
        pen.entry(i, x, y);
        pen.text(x + 31, y, *amount);
        y += 5;
        if (++printed % 5 == 0) {
            y = 28;
            x += 52;
        }
    }
}

} // namespace ShanghaiClinicLayout
