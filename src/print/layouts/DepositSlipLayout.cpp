#include "DepositSlipLayout.h"

#include "PrintState.h"
#include "ReceiptPen.h"
#include "SettingKeys.h"

#include <cmath>

namespace DepositSlipLayout {

namespace {

const FormText captions[] = {
    { 50, 9, "(不作报销）" },
    { 5, 19, "日期:_____________________________" },
    { 58, 19, "现金:______________" },
    { 85, 19, "支票:______________" },
    { 5, 32, "姓名:_________  _______" },
    { 58, 32, "房床号:_____________" },
    { 85, 32, "备注:_____________" },
    { 15, 58, "制票人：" },
    { 75, 58, "收款人：" },
};

// Entries 3 to 11, each on the line of its caption: cash, cheque, the two name fields,
// room and bed, remark, amount received, issuer, cashier.
const FormEntry fields[] = {
    { 3, 70, 19 },
    { 4, 100, 19 },
    { 5, 15, 32 },
    { 6, 38, 32 },
    { 7, 70, 32 },
    { 8, 100, 32 },
    { 9, 25, 45 },
    { 10, 35, 58 },
    { 11, 95, 58 },
};

// The entry that runs down the right-hand edge of a slip.
constexpr int edgeText = 12;

const QString notice = QStringLiteral("注：出院结算时请交回本凭据，遗失不补。");

} // namespace

void print(PrintState& state)
{
    ReceiptPen pen(state);
    pen.font(QStringLiteral("宋体"), 14);
    pen.text(25, 0, state.setting(SettingKeys::receiptTitle(QStringLiteral("押金单"))));

    pen.size(10);
    pen.lineWidth(int(std::nearbyint(2 * state.sngScale)));
    pen.box(0, 14, 132, 69);
    pen.entry(2, 0, 9, QStringLiteral("住院号:"));
    pen.entry(1, 90, 9, QStringLiteral("NO."));
    pen.texts(captions);
    pen.text(15, 45, QStringLiteral("交来：") + QString(48, u'_'));
    pen.text(15, 19, pen.today("yyyy年MM月dd日"));
    pen.entries(fields);

    // The edge text runs down the right-hand edge, a character to a line two heights of "A" deep.
    const double step = 2 * pen.textHeight(QStringLiteral("A"));
    double y = 14;
    for (const char32_t c : state.cContent.at(edgeText).value_or(QString()).toUcs4()) {
        pen.text(136, y, QString::fromUcs4(&c, 1));
        y += step;
    }

    if (!state.bSale) {
        pen.size(7);
        pen.text(0, 74, notice);
    }
}

} // namespace DepositSlipLayout
