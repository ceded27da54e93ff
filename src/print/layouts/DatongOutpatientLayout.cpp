#include "DatongOutpatientLayout.h"

#include "FeeRows.h"
#include "PrintState.h"
#include "ReceiptPen.h"

namespace DatongOutpatientLayout {

namespace {

const FormRule rules[] = {
    { 13, 41, 72, 41 },
    { 13, 47, 72, 47 },
    { 13, 53, 72, 53 },
    { 13, 59, 72, 59 },
    { 13, 65, 72, 65 },
    { 13, 71, 72, 71 },
    { 25, 35, 25, 71 },
    { 42, 35, 42, 71 },
    { 55, 35, 55, 71 },
    { 13, 100, 72, 100 },
};

const FormText captions[] = {
    { 13, 25, "电脑单号:" },
    { 13, 30, "姓名:" },
    { 44, 30, "日期:" },
    { 13, 72, "合计(大写):" },
    { 13, 78, "收款单位:" },
    { 42, 78, "收款人:" },
    { 13, 90, "日期:" },
    { 15, 96, "项目(品名)  规格   单位*数量" },
    { 13, 133, "科室:" },
    { 42, 133, "收款人:" },
};

const FormEntry fields[] = {
    { 1, 30, 25 }, // receipt number
    { 2, 25, 30 }, // name
    { 3, 35, 72 }, // total in capitals
    { 4, 55, 78 }, // operator
    { 4, 55, 133 }, // operator, detail list
    { 2, 50, 90 }, // name, detail list
};

// 中成药 stands before 中草药 so that the sums print in the form's order; no name is in both.
const FeeRow feeRows[] = {
    { { "西药费" }, false, "西药费", 14, 28, 48 },
    { { "中成药", "中成药费" }, true, "中成药", 14, 28, 42 },
    { { "中草药", "中草药费", "中药", "中药费" }, true, "中草药", 14, 28, 36 },
    { { "检查费" }, false, "检查费", 14, 28, 60 },
    { { "放射费" }, false, "放射费", 14, 28, 66 },
    { { "治疗费", "诊疗费" }, false, "治疗费", 14, 28, 54 },
    { { "化验费", "检验费" }, false, "化验费", 43, 58, 36 },
    { { "手术费" }, false, "手术费", 43, 58, 42 },
    { { "输血费" }, false, "输血费", 43, 58, 54 },
    { { "输氧费", "氧气费" }, false, "输氧费", 43, 58, 48 },
    { { "挂号费" }, false, nullptr, 43, 0, 60, "挂号费:  " },
    { { "其它", "卫材费" }, true, nullptr, 43, 0, 66, "其它:  ", true },
};

struct DetailList {
    const ReceiptContent PrintState::*list;
    const char* department;
};

const DetailList detailLists[] = {
    { &PrintState::cContent1, "药房" },
    { &PrintState::cContent2, "其它项目" },
    { &PrintState::cContent3, "化验检查" },
};

} // namespace

void print(PrintState& state)
{
    // The form's positions count from 15 mm above the top margin.
    ReceiptPen pen(state, ReceiptGeometry(state, 1, 0, -15));
    if (pen.form()) {
        pen.titleFont(14);
        pen.centred(90, 15, state.sTitle);
        pen.text(33, 85, QStringLiteral("费用清单"));
        pen.bodyFont(10);
        pen.box(13, 35, 72, 76);
        pen.box(13, 94, 72, 132);
        pen.rules(rules);
        pen.texts(captions);
    }

    pen.bodyFont(10);
    pen.entries(fields);
    pen.text(55, 30, pen.today("yyyy/MM/dd"));
    pen.text(25, 90, pen.today("yyyy/MM/dd"));

    printFeeRows(pen, feeRows, ListedAmount::AsListed);

    // The detail lists: the first in the lower part of the form, each further one on a
    // page of its own, on the printer only.
    bool printed = false;
    for (const DetailList& detail : detailLists) {
        if (detail.list != detailLists[0].list && !state.bWithPrinter)
            break;
        const ReceiptContent& list = state.*detail.list;
        if (list.count() == 0)
            continue;
        if (printed)
            pen.newPage();
        for (int k = 1; k <= list.count() - 1; ++k)
            pen.entry(list, k, 14, 96 + 5 * k);
        pen.entry(list, list.count(), 30, 128, QStringLiteral("合计："));
        pen.text(25, 133, QString::fromUtf8(detail.department));
        printed = true;
    }
}

} // namespace DatongOutpatientLayout
