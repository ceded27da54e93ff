/*
 * Prints the default receipt. It writes the title, or the cover heading, and then the framed table
 * only when pen.form() holds. After that come the head and foot entries, the total in capitals and
 * figures, and the item lines. itemLines walks the content's name and amount pairs and is shared
 * with the Hengyang layout.
 */
#include "DefaultLayout.h"

#include "PrintState.h"
#include "ReceiptPen.h"

namespace DefaultLayout {

namespace {

const FormText captions[] = {
    { 0, 14, "单号：" },
    { 28, 14, "姓名：" },
    { 53, 14, "日期：" },
    { 12, 21, "项 目 名 称" },
    { 55, 21, "金   额" },
    { 2, 74, "合计：" },
    { 0, 83, "科室：" },
    { 30, 83, "医生：" },
    { 53, 83, "收款：" },
};

const FormRule innerRules[] = {
    { 1, 26, 80, 26 },
    { 1, 73, 80, 73 },
    { 42, 20, 42, 73 },
};

} // namespace

void itemLines(ReceiptPen& pen, double firstY, double nameX, double amountRight)
{
    const int entries = pen.state().cContent.count();
    // The line spacing tightens with the entry count: 18 or more entries give 3.5 mm, 15 to 17
    // give 4 mm, and fewer give 5 mm.
    const double pitch = entries > 17 ? 3.5 : entries >= 15 ? 4 : 5;
    double y = firstY;
    // A name is at i and its amount at i + 1. Stopping at count − 1 keeps i + 1 within the count.
    for (int i = ReceiptSlot::FirstPair; i <= entries - 1; i += 2) {
        pen.entry(i, nameX, y);
        pen.entryEndingAt(i + 1, amountRight, y);
        y += pitch;
    }
}

void print(PrintState& state)
{
    ReceiptPen pen(state);

    pen.titleFont(14);
    // A nonzero cover count replaces the title with the cover heading, which is printed even when
    // the form is off.
    if (state.sngCover != 0)
        pen.text(5, 0, QStringLiteral("医疗收费（门诊）发票统计封面"));
    else if (pen.form())
        pen.centred(80, 5, state.sTitle);

    pen.bodyFont(10);
    pen.bold(false);
    if (pen.form()) {
        pen.lineWidth(2);
        pen.box(1, 20, 80, 80);
        pen.lineWidth(1);
        pen.rules(innerRules);
        pen.texts(captions);
    }

    pen.entry(ReceiptSlot::Number, 9, 14);
    pen.entry(ReceiptSlot::Name, 38, 14);
    pen.text(63, 14, pen.today("yy-MM-dd"));
    pen.entry(ReceiptSlot::Capitals, 12, 74);
    pen.endingAt(75, 74, QStringLiteral("￥：") + state.dblTotal.toFixed2());
    pen.entry(ReceiptSlot::Department, 10, 83);
    pen.entry(ReceiptSlot::Doctor, 40, 83);
    pen.entry(ReceiptSlot::Cashier, 62, 83);

    itemLines(pen, 28, 7, 75);
}

} // namespace DefaultLayout
