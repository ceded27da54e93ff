/*
 * Prints the Datong inpatient receipt from the print state. When pen.form() holds, it draws the
 * title, frame, rules and captions; the values are printed in every case. Those values are the
 * department, the numbered entries, the admission, discharge and collection dates, the work unit,
 * the fee rows and three extra amounts. Every position is in form millimetres, which the geometry
 * built with factor 1.12 enlarges. The tables below are handed to ReceiptPen and printFeeRows.
 */
#include "DatongInpatientLayout.h"

#include "FeeRows.h"
#include "PrintState.h"
#include "ReceiptPen.h"

namespace DatongInpatientLayout {

namespace {

// Three horizontal rules, each spanning x 13 to 158, the same width as the frame box.
const FormRule rules[] = {
    { 13, 26.5, 158, 26.5 },
    { 13, 33.5, 158, 33.5 },
    { 13, 67, 158, 67 },
};

const FormText captions[] = {
    { 14, 11, "科别:" },
    { 14, 16, "住院号:" },
    { 51, 16, "入院:" },
    { 65, 16, "年   月   日" },
    { 88, 16, "出院:" },
    { 103, 16, "年   月   日" },
    { 14, 22, "姓 名:" },
    { 57, 22, "工作单位或住址:" },
    { 14, 69, "合计(大写):" },
    { 14, 76, "收款单位:" },
    { 45, 76, "收费日期:" },
    { 71, 76, "年" },
    { 81, 76, "月" },
    { 91, 76, "日" },
    { 108, 76, "收款人:" },
};

// Each line names a content entry by number and gives the x and y where it stands.
const FormEntry fields[] = {
    { 1, 27, 16 }, // inpatient number: the receipt number
    { 2, 26, 22 }, // name
    { 3, 40, 69 }, // total in capitals
    { 4, 125, 76 }, // cashier
};

// Each row lists the category names sorted into it and its place in one of four columns, at x 14,
// 44, 72 and 101, and heights 35 to 62. The last two rows print a caption string of their own
// instead of a label.
const FeeRow feeRows[] = {
    { { "床位费", "住院费" }, true, "床位费", 14, 29, 35 },
    { { "西药费" }, false, "西药费", 14, 29, 42 },
    { { "中成药", "中成药费" }, false, "中成药", 14, 29, 49 },
    { { "中草药", "中草药费", "中药", "中药费" }, true, "中草药", 14, 29, 56 },
    { { "手术麻醉", "手术费", "麻醉费" }, true, "手术麻醉", 14, 29, 62 },
    { { "检验费", "化验费", "病理费", "检验病理", "检验病理费" }, true, "检验费", 44, 58, 35 },
    { { "放射费" }, false, "放射费", 44, 58, 42 },
    { { "检查费", "B超", "CT", "心电费" }, true, "检查费", 44, 58, 49 },
    { { "治疗费", "换药费", "抢救费" }, true, "治疗费", 44, 58, 56 },
    { { "诊疗费", "诊察费", "观察费" }, true, "诊疗费", 44, 58, 62 },
    { { "护理费" }, false, "护理费", 72, 87, 35 },
    { { "监护费" }, false, "监护费", 72, 87, 42 },
    { { "输氧费", "氧气费" }, true, "输氧费", 72, 87, 49 },
    { { "接生费" }, false, "接生费", 72, 87, 56 },
    { { "婴儿费" }, false, "婴儿费", 72, 87, 62 },
    { { "陪侍费", "陪床费" }, true, "陪侍费", 101, 116, 35 },
    { { "采暧费", "取暧费" }, true, "采暧费", 101, 116, 42 },
    { { "输血费", "血费" }, true, "输血费", 101, 116, 49 },
    { { "卫材费", "材料费" }, true, nullptr, 101, 0, 56, "卫材费: " },
    { { "其它" }, true, nullptr, 101, 0, 62, "其它:   ", true },
};

// Year, month and day of a date in their own places; nothing for a date without a value.
void printDate(ReceiptPen& pen, QDate date, double yearX, double monthX, double dayX, double y)
{
    // A date without a value, such as a stay with no discharge date, leaves its year, month and
    // day blank.
    if (!date.isValid())
        return;
    // The month and day keep their leading zero: the 5th of March prints 03 and 05.
    pen.text(yearX, y, date.toString(QStringLiteral("yyyy")));
    pen.text(monthX, y, date.toString(QStringLiteral("MM")));
    pen.text(dayX, y, date.toString(QStringLiteral("dd")));
}

} // namespace

void print(PrintState& state)
{
    // The form's millimetre is 1.12 mm, its margins included.
    ReceiptPen pen(state, ReceiptGeometry(state, 1.12));
    // Only the form parts depend on this test; everything after it prints either way.
    if (pen.form()) {
        pen.titleFont(14);
        pen.centred(175, 9, state.sTitle);
        pen.bodyFont(10);
        pen.box(13, 20, 158, 74);
        pen.rules(rules);
        pen.texts(captions);
    }

    // The body font is set again because the form branch may have been skipped.
    pen.bodyFont(10);
    const InpatientDetails& stay = state.inpatient;
    pen.text(27, 11, stay.sDepartment);
    pen.entries(fields);
    // Both stay dates sit on the 16 mm line, each just before its own 年 月 日 caption.
    printDate(pen, stay.dtInHospital, 58, 69, 78, 16);
    printDate(pen, stay.dtOutHospital, 95, 106, 115, 16);
    pen.text(88, 22, stay.sWorkUnit);
    // The collection date is placed before the 年, 月 and 日 captions at 71, 81 and 91.
    printDate(pen, state.today(), 62, 77, 87, 76);

    printFeeRows(pen, feeRows, ListedAmount::Fixed2);

    // An extra prints only when it is nonzero after rounding to the fen, so a sub-fen amount
    // leaves its place blank. The first extra gets a minus sign in front.
    if (!stay.dblInExtra1.roundedToFen().isZero())
        pen.text(144, 42, QStringLiteral("-") + stay.dblInExtra1.toFixed2());
    if (!stay.dblInExtra2.roundedToFen().isZero())
        pen.text(144, 49, stay.dblInExtra2.toFixed2());
    if (!stay.dblInExtra3.roundedToFen().isZero())
        pen.text(144, 63, stay.dblInExtra3.toFixed2());
}

} // namespace DatongInpatientLayout
