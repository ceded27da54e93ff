#include "TongxiangLayout.h"

#include "FeeRows.h"
#include "PrintState.h"
#include "ReceiptPen.h"

namespace TongxiangLayout {

namespace {

const FormRule grid[] = {
    { 10, 37.6, 71, 37.6 },
    { 10, 44.2, 71, 44.2 },
    { 10, 50.8, 71, 50.8 },
    { 10, 57.4, 71, 57.4 },
    { 10, 64.0, 71, 64.0 },
    { 10, 70.6, 71, 70.6 },
    { 10, 77.2, 71, 77.2 },
    { 10, 83.8, 71, 83.8 },
    { 25, 31, 25, 91 },
    { 40, 31, 40, 84 },
    { 55, 31, 55, 84 },
};

const FormText captions[] = {
    { 10, 25, "姓名:" }, { 48, 25, "年   月   日" }, { 13, 33, "项 目   金 额" },
    { 43, 33, "项 目   金 额" }, { 85, 15, "报核联:(A-1)" }, { 134, 15, "报核联:(A-2)" },
    { 90, 19, "姓名:" }, { 90, 23, "项目:" }, { 140, 19, "姓名:" }, { 140, 23, "项目:" },
    { 13, 86, "合计:" }, { 11, 93, "收费员:" }, { 84, 98, "收费员:" }, { 134, 98, "收费员:" },
    { 84, 104, "日 期" }, { 134, 104, "日 期" },
    { 43, 79, "其它" }, // whether or not the 其它 row has an amount
};

const FormEntry fields[] = {
    { 2, 23, 25 }, // name
    { 2, 100, 19 }, // name, counterfoil A-1
    { 2, 150, 19 }, // name, counterfoil A-2
    { 3, 27, 86 }, // total in capitals
    { 4, 25, 93 }, // cashier
    { 4, 100, 98 }, // cashier, counterfoil A-1
    { 4, 155, 98 }, // cashier, counterfoil A-2
};

const FeeRow feeRows[] = {
    { { "西药费" }, false, "西药费", 12, 28, 39 },
    { { "中草药", "中草药费", "中药", "中药费" }, true, "中草药", 12, 28, 46 },
    { { "中成药", "中成药费" }, true, "中成药", 12, 28, 53 },
    { { "检查费" }, false, "检查费", 12, 28, 59 },
    { { "挂号费" }, false, "挂号费", 12, 28, 67 },
    { { "放射费" }, false, "放射费", 12, 28, 73 },
    { { "卫材费", "材料费" }, true, "材料费", 12, 28, 79 },
    { { "诊察费", "诊疗费" }, true, "诊察费", 42, 58, 39 },
    { { "化验费" }, false, "化验费", 42, 58, 46 },
    { { "治疗费" }, false, "治疗费", 42, 58, 53 },
    { { "手术费" }, false, "手术费", 42, 58, 60 },
    { { "输血费" }, false, "输血费", 42, 58, 67 },
    { { "输氧费" }, false, "输氧费", 42, 58, 73 },
    // Its caption is one of the form's own.
    { { "其它" }, true, nullptr, 43, 58, 79, nullptr, true },
};

// A counterfoil list in column `slot` (0: A-1, 1: A-2): its items one under another, the
// last entry (the list's total) at the foot.
void printList(ReceiptPen& pen, const ReceiptContent& list, int slot)
{
    const double x = 90 + 50 * slot;
    for (int k = 1; k <= list.count() - 1; ++k)
        pen.entry(list, k, x, 28 + 5 * k);
    pen.entry(list, list.count(), x + 20, 93);
}

} // namespace

void print(PrintState& state)
{
    ReceiptPen pen(state);
    if (pen.form()) {
        pen.titleFont(14);
        pen.centred(80, 15, state.sTitle);
        pen.bodyFont(11);
        pen.box(10, 31, 71, 91);
        pen.rules(grid);
        pen.texts(captions);
    }

    pen.bodyFont(11);
    pen.entries(fields);
    pen.text(39, 25, pen.today("yyyy"));
    pen.text(52, 25, pen.today("MM"));
    pen.text(62, 25, pen.today("dd"));
    pen.entry(ReceiptSlot::Number, 50, 93, QStringLiteral("单号:"));
    pen.text(100, 104, pen.today("yyyy-MM-dd"));
    pen.text(155, 104, pen.today("yyyy-MM-dd"));

    printFeeRows(pen, feeRows, ListedAmount::AsListed);

    int slot = 0;
    if (state.cContent1.count() >= 1) {
        printList(pen, state.cContent1, slot);
        slot = 1;
    }
    if (state.cContent2.count() >= 1) {
        printList(pen, state.cContent2, slot);
        ++slot;
    }
    // The third list goes on the printer only, on a page of its own once both columns are
    // full.
    if (!state.bWithPrinter)
        return;
    if (slot == 2) {
        pen.newPage();
        slot = 0;
    }
    if (state.cContent3.count() >= 1) {
        printList(pen, state.cContent3, slot);
        pen.text(100, 104, pen.today("yyyy-MM-dd"));
        if (pen.form())
            pen.text(84, 104, QStringLiteral("日 期"));
    }
}

} // namespace TongxiangLayout
