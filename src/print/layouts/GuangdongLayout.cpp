/*
 * Prints the Guangdong outpatient receipt, or its statistics cover when sngCover is nonzero. The
 * title, grid and captions print only when pen.form() holds. The item loop walks the name and
 * amount pairs, and rowsFor adds each amount to the totals of its Row entries. Unmatched items get
 * up to five free lines and the rest go into QiTa. Each nonzero total then prints at its rowPrints
 * place, followed by the capital digits and the figures.
 */
#include "GuangdongLayout.h"

#include "CapitalDigits.h"
#include "PrintState.h"
#include "ReceiptPen.h"
#include "SettingKeys.h"

#include <cmath>
#include <vector>

namespace GuangdongLayout {

namespace {

// Where a cover page of the period's receipts names its cashier.
constexpr int coverCashier = 29;

// The heads are two-character name prefixes. The rows are the Row totals credited, with a sub-row
// followed by its parent.
struct Keywords {
    std::vector<const char*> heads;
    std::vector<Row> rows;
};

// Compared in this order with the first two characters of an item's name; the first wins.
const std::vector<Keywords>& keywordTable()
{
    // The table is a function-local static, built on the first call. No head appears twice. For
    // example, 中药费 matches 中药 and counts in ZhongChengYao, while an MRI item matches MR and counts
    // in MRI and JianCha.
    static const std::vector<Keywords> table {
        { { "西药" }, { XiYao } },
        { { "中药", "中成" }, { ZhongChengYao } },
        { { "中草", "草药" }, { ZhongCaoYao } },
        { { "诊查", "诊疗" }, { ZhenCha } },
        { { "门观", "急诊" }, { JiZhenLiuGuan } },
        { { "检查" }, { JianCha } },
        { { "CT" }, { CT, JianCha } },
        { { "MR" }, { MRI, JianCha } },
        { { "B超", "X光", "放射" }, { FangShe, JianCha } },
        { { "心电" }, { XinDian, JianCha } },
        { { "检验", "化验" }, { JianYan } },
        { { "治疗" }, { ZhiLiao } },
        { { "输血", "血费" }, { ShuXue, ZhiLiao } },
        { { "输氧", "氧气" }, { ShuYang, ZhiLiao } },
        { { "急救", "抢救" }, { JiJiu, ZhiLiao } },
        { { "手术" }, { ShouShu } },
        { { "其它" }, { QiTa } },
        { { "特需", "服务" }, { TeXu } },
        { { "材料", "卫材" }, { WeiCai } },
    };
    return table;
}

// One row's print place: the amount at x and y, and an optional label at labelX on the same line.
struct RowPrint {
    double x;
    double y;
    const char* label; // printed beside the amount, only when the row has one
    double labelX;
};

// Where each row's total stands, in the order of Row.
const RowPrint rowPrints[rowCount] = {
    { 30, 25.8, nullptr, 0 },
    { 30, 31.2, nullptr, 0 },
    { 30, 36.6, nullptr, 0 },
    { 85, 25.8, nullptr, 0 },
    { 85, 31.2, nullptr, 0 },
    { 85, 36.6, nullptr, 0 },
    { 85, 42, nullptr, 0 },
    { 85, 47.4, nullptr, 0 },
    { 85, 52.8, "放射费", 60 },
    { 85, 58.2, "心电费", 60 },
    { 85, 63.6, nullptr, 0 },
    { 135, 25.8, nullptr, 0 },
    { 135, 31.2, nullptr, 0 },
    { 135, 36.6, nullptr, 0 },
    { 135, 42, "急救费", 112 },
    { 135, 47.4, nullptr, 0 },
    { 135, 52.8, nullptr, 0 },
    { 135, 58.2, nullptr, 0 },
    { 135, 63.6, "卫材费", 108 },
};

// The form's captions, all at 8 points.
const FormText captions[] = {
    { 0, 9, "系 列 号:" },
    { 2, 20.4, "医疗项目" },
    { 55, 20.4, "医疗项目" },
    { 108, 20.4, "医疗项目" },
    { 28, 21, "金   额" },
    { 82, 21, "金   额" },
    { 135, 21, "金   额" },
    { 2, 25.8, "西 药 费" },
    { 2, 31.2, "中成药费" },
    { 2, 36.6, "中草药费" },
    { 55, 25.8, "诊 查 费" },
    { 52, 31.2, "急诊留观床位费" },
    { 55, 36.6, "检查费" },
    { 52, 47.4, "其" },
    { 52, 55.5, "中" },
    { 60, 42, "CT" },
    { 60, 47.4, "MRI" },
    { 55, 63.6, "检 验 费" },
    { 108, 25.8, "治 疗 费" },
    { 105, 33.9, "其" },
    { 105, 42, "中" },
    { 112, 31.2, "输 血 费" },
    { 112, 36.6, "输 氧 费" },
    { 108, 47.4, "手 术 费" },
    { 108, 52.8, " 其  它" },
    { 108, 58.2, "特需服务费" },
    { 2, 69, "合计大写:" },
    { 39, 69, "万" },
    { 50, 69, "仟" },
    { 61, 69, "佰" },
    { 73, 69, "拾" },
    { 85, 69, "元" },
    { 96, 69, "角" },
    { 107, 69, "分" },
    { 114, 69, "￥" },
    { 2, 74.4, "医保/公医记账金额" },
    { 83, 74.4, "个人缴费金额" },
    { 0, 80, "收费单位(盖章)：" },
};

// The captions the statistics cover replaces with its own.
const FormText receiptCaptions[] = {
    { 60, 9, "年         月        日" },
    { 2, 15, "姓   名:" },
    { 52, 15, "结算方式:" },
    { 51, 80, "审核号" },
    { 97, 80, "收费员：" },
};

// Row k's rule height: rowY(1) = 19.4 is the top of the column captions and rowY(10) = 68 is the
// foot of the grid.
double rowY(int k)
{
    return 14 + 5.4 * k;
}

} // namespace

std::vector<Row> rowsFor(const QString& itemName)
{
    // A name shorter than two characters is compared whole. An empty name matches nothing and
    // yields an empty vector.
    const QString head = itemName.left(2);
    for (const Keywords& keywords : keywordTable()) {
        for (const char* keyword : keywords.heads) {
            if (head == QString::fromUtf8(keyword))
                return keywords.rows;
        }
    }
    return {};
}

void print(PrintState& state)
{
    ReceiptPen pen(state);
    const bool cover = state.sngCover != 0;

    // This form always prints in 宋体, whatever fonts the settings name.
    pen.font(QStringLiteral("宋体"), 14);
    if (pen.form()) {
        pen.text(28, 0,
            cover ? QStringLiteral("医 疗 收 费 （门 诊）发 票 统 计 封 面")
                  : QStringLiteral("广 东 省 医 疗 机 构 门 诊 收 费 收 据"));

        // The frame's width follows the scale, rounded: a scale of 1.5 gives 3.
        pen.lineWidth(int(std::nearbyint(2 * state.sngScale)));
        pen.box(0, 14, 156, 79);
        pen.lineWidth(1);
        for (int k : { 1, 2, 3, 9, 10, 11 })
            pen.rule(0, rowY(k), 156, rowY(k));
        // Rows 4 and 5 break between 103 and 110. A short vertical at 110, one row high on each
        // side, marks off the 其/中 sub-rows of 治疗.
        for (int k : { 4, 5 }) {
            pen.rule(0, rowY(k), 103, rowY(k));
            pen.rule(110, rowY(k), 156, rowY(k));
            pen.rule(110, rowY(k) - 5.4, 110, rowY(k) + 5.4);
        }
        // The same break, at 49.5 to 56, marks off the sub-rows under 检查.
        for (int k : { 6, 7, 8 }) {
            pen.rule(0, rowY(k), 49.5, rowY(k));
            pen.rule(56, rowY(k), 156, rowY(k));
            pen.rule(56, rowY(k) - 5.4, 56, rowY(k) + 5.4);
        }
        for (double x : { 21.0, 74.0, 103.0, 127.0 })
            pen.rule(x, 19.4, x, 68);
        // On the receipt this divider also splits the name line from 结算方式. The cover leaves that
        // line whole for its sentence.
        pen.rule(49.5, cover ? 19.4 : 14, 49.5, 68);
        pen.rule(81, 73.4, 81, 78.8);

        pen.size(8);
        pen.texts(captions);
        if (!cover) {
            pen.texts(receiptCaptions);
        } else {
            // The cover sentence prints only when entry 29 has a value. The cover count is written
            // with up to 7 significant digits, so 125 prints as 125.
            if (const auto cashier = state.cContent.at(coverCashier))
                pen.text(2, 15,
                    QStringLiteral("以上时间段,收费员为：") + *cashier + QStringLiteral(" ,共")
                        + QString::number(state.sngCover, 'g', 7)
                        + QStringLiteral("张发票之分项及总数累计如下："));
            pen.text(34, 80, QStringLiteral("收费员签名："));
        }
    }

    pen.size(8);
    // The extra information line prints only when bSale is false.
    if (!state.bSale)
        pen.text(0, 84, state.setting(SettingKeys::extraInfo));

    pen.size(9);
    pen.entry(ReceiptSlot::Number, 15, 9);
    if (cover) {
        pen.text(80, 9, QStringLiteral("日期: ") + pen.today("yyyy年MM月dd日"));
    } else {
        pen.text(50, 9, pen.today("yyyy"));
        pen.text(70, 9, pen.today("MM"));
        pen.text(85, 9, pen.today("dd "));
    }
    pen.entry(ReceiptSlot::Name, 16, 15);

    pen.size(10);
    std::array<Money, rowCount> totals {};
    // The free lines start at 4, so their heights run 42, 47.4, 52.8, 58.2 and 63.6.
    int freeLine = 4;
    const int entries = state.cContent.count();
    for (int i = ReceiptSlot::FirstPair; i <= entries; i += 2) {
        const QString item = state.cContent.at(i).value_or(QString());
        const Money amount = Money::leading(state.cContent.at(i + 1).value_or(QString()));
        const std::vector<Row> rows = rowsFor(item);
        // A sub-row amount counts twice: a CT item of 100 adds 100 to CT and 100 to JianCha.
        for (Row row : rows)
            totals[row] += amount;
        if (!rows.empty())
            continue;
        // The sixth unmatched item and every later one fold into QiTa.
        if (freeLine <= 8) {
            // Five free lines in rows 5 to 9 of the left column.
            const double y = 42 + 5.4 * (freeLine - 4);
            pen.text(2, y, item);
            pen.money(31, y, amount);
        } else {
            totals[QiTa] += amount;
        }
        ++freeLine;
    }
    for (int row = 0; row < rowCount; ++row) {
        // A zero total leaves its row blank, and a row's label, such as 放射费, prints only with an
        // amount.
        if (totals[row].isZero())
            continue;
        const RowPrint& where = rowPrints[row];
        pen.money(where.x, where.y, totals[row]);
        if (where.label)
            pen.text(where.labelX, where.y, QString::fromUtf8(where.label));
    }

    // There are seven boxes, from 万 to 分, and each digit is placed just left of its caption.
    const auto digits = CapitalDigits::boxes(state.dblTotal);
    const double digitX[7] = { 32, 45, 56, 67, 80, 91, 102 };
    for (int i = 0; i < 7; ++i)
        pen.text(digitX[i], 69, digits[size_t(i)]);
    // The total in figures prints after the ￥ and again on the insurance line.
    pen.money(125, 69, state.dblTotal);
    pen.money(110, 74.4, state.dblTotal);
    if (!cover)
        pen.text(120, 80, state.sOperator);
}

} // namespace GuangdongLayout
