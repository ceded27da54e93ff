// The day's close from the trail: receipts taken, edits that changed an amount, deletions,
// and the net takings that agree with the receipts as they stand.
#include "CashDesk.h"
#include "DayClosePrints.h"
#include "DayCloseReader.h"
#include "DayCloseReport.h"
#include "FeeCategories.h"

#include <QTest>

namespace {

const QString jia = QStringLiteral("甲");
// The quote characters put this name through the SQL that reads the close by operator.
const QString yi = QStringLiteral("O'乙\"");
const QDate day(2008, 3, 15);

// std::nullopt reads the whole desk's close. A failed read stops the test program.
DayClose closeOf(CashDesk& desk, QDate date, const std::optional<QString>& operatorName)
{
    const auto close = DayCloseReader(desk.env.db).read(date, operatorName);
    if (close.failed())
        qFatal("%s", qPrintable(close.error().text));
    return *close;
}

// Two operators take receipts in turns; 甲 raises one of 乙's, 乙 deletes one of 甲's and
// renames another without changing its amounts.
void twoOperatorsDay(CashDesk& desk)
{
    // 甲 takes 一 (40) and 三 (35). 乙 takes 二 (20) and 四 (15). 甲 raises 二 to 25, 乙 deletes 三, and 乙
    // saves 四 renamed but at the same 15.
    desk.take(jia, QTime(9, 0), 35, 5, QStringLiteral("一"));
    ChargeRecord second = desk.take(yi, QTime(9, 10), 20, 0, QStringLiteral("二"));
    ChargeRecord third = desk.take(jia, QTime(9, 20), 30, 5, QStringLiteral("三"));
    ChargeRecord fourth = desk.take(yi, QTime(9, 30), 15, 0, QStringLiteral("四"));
    desk.edit(second, jia, QTime(10, 0), 25);
    desk.remove(third, yi, QTime(10, 30));
    fourth.name = QStringLiteral("四改");
    desk.edit(fourth, yi, QTime(11, 0), 15);
}

// A row shorter than the column gives an empty cell.
QStringList column(const ListTable& table, int column)
{
    QStringList cells;
    for (const QStringList& row : table.rows)
        cells << row.value(column);
    return cells;
}

} // namespace

class tst_DayClose : public QObject {
    Q_OBJECT

private slots:
    void eachOperatorAnswersForTheDrawer();
    void deskAgreesWithTheReceipts();
    void reportShowsEveryChange();
    void emptyDaySaysSo();
    void receiptsBelongToTheMomentOfTheirChange();
    void editedTwiceThenDeleted();
    void disabledCategoryWithMoneyIsShown();
    void firstPrintIsKept();
};

void tst_DayClose::eachOperatorAnswersForTheDrawer()
{
    CashDesk desk;
    twoOperatorsDay(desk);

    const DayClose first = closeOf(desk, day, jia);
    QCOMPARE(first.receipts, 2);
    // 甲's takings: vaccine 35 + 30 = 65, fee 5 + 5 = 10, total 75. Adding 甲's +5 edit gives a net
    // of 80. The deletion of 三 counts against 乙, who made it, not against 甲, who took it.
    QCOMPARE(first.takings[0], Money::fromYuan(65));
    QCOMPARE(first.takings[1], Money::fromYuan(10));
    QCOMPARE(first.takingsTotal, Money::fromYuan(75));
    QCOMPARE(first.edits.size(), 1);
    QCOMPARE(first.edits[0].name, QStringLiteral("二"));
    QCOMPARE(first.edits[0].beforeTotal, Money::fromYuan(20));
    QCOMPARE(first.edits[0].afterTotal, Money::fromYuan(25));
    QVERIFY(first.deletions.isEmpty());
    QCOMPARE(first.netTotal(), Money::fromYuan(80));

    // The rename changed no amount: it stays out of the close.
    const DayClose second = closeOf(desk, day, yi);
    QCOMPARE(second.receipts, 2);
    QCOMPARE(second.takingsTotal, Money::fromYuan(35));
    QVERIFY(second.edits.isEmpty());
    QCOMPARE(second.deletions.size(), 1);
    QCOMPARE(second.deletions[0].name, QStringLiteral("三"));
    QCOMPARE(second.deletions[0].operatorName, yi);
    // 乙's net: vaccine 20 + 15 - 30 = 5, fee 0 - 5 = -5, total 35 - 35 = 0.
    QCOMPARE(second.net()[0], Money::fromYuan(5));
    QCOMPARE(second.net()[1], Money::fromYuan(-5));
    QCOMPARE(second.netTotal(), Money());
}

void tst_DayClose::deskAgreesWithTheReceipts()
{
    CashDesk desk;
    twoOperatorsDay(desk);
    const DayClose close = closeOf(desk, day, std::nullopt);
    QCOMPARE(close.receipts, 4);
    // 40 + 20 + 35 + 15 = 110 yuan taken, and the net is 110 + 5 - 35 = 80.
    QCOMPARE(close.takingsTotal, Money::fromYuan(110));
    QCOMPARE(close.edits.size(), 1);
    QCOMPARE(close.deletions.size(), 1);
    // Every receipt of the day was taken that day: the net is what the receipts hold now.
    const CategoryAmounts net = close.net();
    for (int i = 0; i < FeeCategories::count; ++i) {
        const QString field = FeeCategories::fields().at(size_t(i));
        // Compares raw units, category by category, with the sums over jimian.
        QCOMPARE(net[size_t(i)].units(),
            desk.env.value(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM jimian").arg(field))
                .toLongLong());
    }
    QCOMPARE(close.netTotal().units(),
        desk.env.value(QStringLiteral("SELECT sum(合计) FROM jimian")).toLongLong());
}

void tst_DayClose::reportShowsEveryChange()
{
    CashDesk desk;
    twoOperatorsDay(desk);
    const FeeCategories categories = FeeCategories::load(desk.env.db).value();
    const ListTable table = DayCloseReport::table(closeOf(desk, day, std::nullopt), categories);
    QCOMPARE(table.titles,
        (QStringList { "项目", "单号", "时间", "操作员", "姓名", "疫苗款", "计免金", "妇幼金",
            "接种证", "出生证明", "其它", "挂号费", "材料费", "体检费", "合计" }));
    // The edit takes two rows, before and after. The deletion takes one row. The three summary
    // rows come last.
    QCOMPARE(column(table, 0),
        (QStringList { "收费 4 张", "修改前", "修改后", "删除", "修改增减 1 笔", "删除冲减 1 张",
            "实收合计" }));
    QCOMPARE(
        column(table, 2), (QStringList { "", "10:00:00", "10:00:00", "10:30:00", "", "", "" }));
    QCOMPARE(column(table, 3), (QStringList { "", jia, jia, yi, "", "", "" }));
    // Vaccine column: 35 + 20 + 30 + 15 = 100; the edit adds 25 - 20 = 5; the deletion takes 30;
    // 100 + 5 - 30 = 75.
    QCOMPARE(column(table, 5), (QStringList { "100", "20", "25", "30", "5", "-30", "75" }));
    QCOMPARE(column(table, 14), (QStringList { "110", "20", "25", "35", "5", "-35", "80" }));
    // values holds numbers alongside the display strings, so the export writes 80 as a number.
    QCOMPARE(table.values.at(6).last().toDouble(), 80.0); // exported as a number
}

void tst_DayClose::emptyDaySaysSo()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    const DayClose close = closeOf(desk, day.addDays(1), std::nullopt);
    QVERIFY(close.isEmpty());
    QCOMPARE(close.netTotal(), Money());
    const ListTable table = DayCloseReport::table(close, FeeCategories::load(desk.env.db).value());
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(table.rows[0].first(), QStringLiteral("当日没有收费记录"));
    // The single message row is padded to the full width of the titles.
    QCOMPARE(table.rows[0].size(), table.titles.size());
}

void tst_DayClose::receiptsBelongToTheMomentOfTheirChange()
{
    CashDesk desk;
    // take keeps the clock's current day and sets only the time, so the clock is moved to the next
    // midnight before the third receipt. The first two (1 + 2 = 3) belong to day.
    desk.take(jia, QTime(0, 0), 1);
    desk.take(jia, QTime(23, 59, 59), 2);
    desk.env.clock.set(QDateTime(day.addDays(1), QTime(0, 0)));
    desk.take(jia, QTime(0, 0), 4);
    QCOMPARE(closeOf(desk, day, jia).takingsTotal, Money::fromYuan(3));
    QCOMPARE(closeOf(desk, day.addDays(1), jia).takingsTotal, Money::fromYuan(4));
}

void tst_DayClose::editedTwiceThenDeleted()
{
    CashDesk desk;
    // Made three days earlier with no trail row. Its edits 20 → 25 → 30 and its deletion give
    // three rows, and no receipt is taken that day.
    ChargeRecord old = desk.oldReceipt(803120, 20, QStringLiteral("李四"));
    desk.edit(old, jia, QTime(9, 0), 25);
    desk.edit(old, jia, QTime(9, 5), 30);
    desk.remove(old, jia, QTime(9, 10));
    QCOMPARE(desk.trailRows(), 3);
    const DayClose close = closeOf(desk, day, jia);
    QCOMPARE(close.receipts, 0);
    // The close isn't empty: it holds changes even though no receipt was taken.
    QVERIFY(!close.isEmpty());
    QCOMPARE(close.edits.size(), 2);
    QCOMPARE(close.edits[1].beforeTotal, Money::fromYuan(25));
    QCOMPARE(close.deletions.size(), 1);
    QCOMPARE(close.deletions[0].beforeTotal, Money::fromYuan(30));
    QCOMPARE(close.netTotal(), Money::fromYuan(-20)); // 10 more taken, 30 given back
}

void tst_DayClose::disabledCategoryWithMoneyIsShown()
{
    CashDesk desk;
    ChargeRecord receipt = desk.take(jia, QTime(9, 0), 0);
    // Set directly, bypassing setAmounts, so a category that setAmounts would zero carries money.
    receipt.amounts[9] = Money::fromYuan(7); // Item4, which the desk has switched off
    receipt.total = Money::fromYuan(7);
    desk.env.clock.set(QDateTime(day, QTime(9, 30)));
    receipt.chargedAt = desk.env.clock.now();
    QVERIFY(!desk.saver.save(receipt, ChargeSaver::Route::ConfirmEdit, jia).error.failed());
    const ListTable table
        = DayCloseReport::table(closeOf(desk, day, jia), FeeCategories::load(desk.env.db).value());
    // The disabled category appears because it holds money. 自定义项目5 holds none and stays out.
    QVERIFY(table.titles.contains(QStringLiteral("自定义项目4")));
    QVERIFY(!table.titles.contains(QStringLiteral("自定义项目5")));
    QCOMPARE(column(table, 0).last(), QStringLiteral("实收合计"));
    QCOMPARE(table.rows.last().last(), QStringLiteral("7"));
}

void tst_DayClose::firstPrintIsKept()
{
    CashDesk desk;
    DayClosePrints prints(desk.env.db);
    const QDateTime first(day, QTime(18, 0));
    DayClose yiToday;
    yiToday.day = day;
    yiToday.operatorName = yi;
    // No print has been recorded yet for this close.
    QVERIFY(!prints.firstPrint(yiToday).value());
    QVERIFY(!prints.recordPrint(yiToday, first, jia).failed());
    // A second print, by another operator ten minutes later, leaves the first print's time
    // unchanged.
    QVERIFY(!prints.recordPrint(yiToday, first.addSecs(600), yi).failed());
    QCOMPARE(prints.firstPrint(yiToday).value(), first);
    // The desk's close, another day's and a shift's of the same day are closes of their own.
    DayClose desksClose = yiToday;
    desksClose.operatorName.reset();
    DayClose tomorrows = yiToday;
    tomorrows.day = day.addDays(1);
    DayClose shiftsClose = yiToday;
    shiftsClose.shift = Shift { .id = 7 };
    for (const DayClose& other : { desksClose, tomorrows, shiftsClose })
        QVERIFY(!prints.firstPrint(other).value());
    // Both prints of 乙's close land in one RiJie row that counts them.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 打印次数 FROM RiJie")).toInt(), 2);
}

QTEST_GUILESS_MAIN(tst_DayClose)
#include "tst_DayClose.moc"
