/*
 * Tests PricedLines, the table model of priced lines with its per-category totals, and
 * CategoryTree. amountOf multiplies a price text by a quantity text into Money counted in
 * ten-thousandths of a yuan. It rounds to the fen with halves away from zero and gives nullopt
 * when the product cannot be held. Each line is filed under a box index from categoryIndex, and
 * add and totals refuse results too long for a box. deliveredCategories loads the categories from
 * one shared database, so every test that uses it sees the same switched-on slots.
 */
#include "CategoryTree.h"
#include "CoreTestEnvironment.h"
#include "FeeCategories.h"
#include "PricedLines.h"

#include <QAbstractItemModelTester>
#include <QTest>

class tst_PricedLines : public QObject {
    Q_OBJECT

private slots:
    void amounts_data();
    void amounts();
    void categoryOfALine_data();
    void categoryOfALine();
    void totalsAreExact();
    void linesThatWouldNotFitAreRefused();
    void tree();
};

namespace {

// A test item whose name is 项目 plus its number, with no pinyin or price of its own, unit 支 and the
// given category.
FeeItem item(const QString& number, const QString& category)
{
    return { 0, number, QStringLiteral("项目") + number, {}, {}, QStringLiteral("支"), category,
        {} };
}

// The delivered categories: the six fixed ones and 挂号费, 材料费, 体检费 switched on,
// 自定义项目4 … 9 off.
FeeCategories deliveredCategories()
{
    // Static, so the database is set up on the first call and kept for the whole run.
    static CoreTestEnvironment env;
    return FeeCategories::load(env.db).value();
}

// Marks rows where amountOf must give nullopt; no real amount in the data equals it.
constexpr qint64 tooLarge = std::numeric_limits<qint64>::min();

} // namespace

void tst_PricedLines::amounts_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<qint64>("units"); // tooLarge: too large to hold
    QTest::addColumn<QString>("shown");
    // Units are ten-thousandths: 3 × 12.5 = 37.5, held as 375000 and shown with two decimals.
    QTest::newRow("3 × 12.5") << "12.5"
                              << "3" << qint64(375000) << "37.50";
    // 12.345 is rounded to 12.35 first, so the units are 123500, not 123450.
    QTest::newRow("rounded to the fen") << "12.345"
                                        << "1" << qint64(123500) << "12.35";
    // Halves go away from zero: up here, and down for -0.005 below.
    QTest::newRow("half a fen up") << "0.005"
                                   << "1" << qint64(100) << "0.01";
    // 1 × 0.3333 rounds to 0.33, which is 3300 units.
    QTest::newRow("a third") << "1"
                             << "0.3333" << qint64(3300) << "0.33";
    QTest::newRow("negative quantity") << "12.5"
                                       << "-2" << qint64(-250000) << "-25.00";
    QTest::newRow("negative half fen") << "-0.005"
                                       << "1" << qint64(-100) << "-0.01";
    // A price with no leading number counts as 0.
    QTest::newRow("text price") << "abc"
                                << "1" << qint64(0) << "0.00";
    // Only the leading number of each text is used: 8.8 × 2 = 17.60.
    QTest::newRow("leading number") << "8.8元"
                                    << "2盒" << qint64(176000) << "17.60";
    // amountOf itself still holds 13 digits; the box limit applies later, in add.
    QTest::newRow("13 digits") << "1234567890123"
                               << "1" << qint64(12345678901230000) << "1234567890123.00";
    // 99999999999 squared cannot be held, and neither can a 30-digit price.
    QTest::newRow("too large to hold") << "99999999999"
                                       << "99999999999" << tooLarge << "";
    QTest::newRow("price beyond money") << QString(30, u'9') << "1" << tooLarge << "";
}

void tst_PricedLines::amounts()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(qint64, units);
    QFETCH(QString, shown);
    const auto amount = PricedLines::amountOf(price, quantity);
    // The sentinel row expects no amount at all.
    if (units == tooLarge) {
        QCOMPARE(amount, std::nullopt);
        return;
    }
    QVERIFY(amount);
    QCOMPARE(amount->units(), units);
    QCOMPARE(amount->toFixed2(), shown);
}

// Indexes 0 to 5 are the six fixed categories, with 其它 at 5. Extra slot N sits at 5 + N, whether
// or not it is switched on. Any name not found, including an empty one or a slot key, goes to 5.
void tst_PricedLines::categoryOfALine_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("index");
    QTest::newRow("疫苗款") << "疫苗款" << 0;
    QTest::newRow("出生证明") << "出生证明" << 4;
    QTest::newRow("其它") << "其它" << 5;
    QTest::newRow("extra slot 1") << "挂号费" << 6;
    QTest::newRow("extra slot switched off") << "自定义项目7" << 12;
    QTest::newRow("renamed since") << "旧的类别" << 5;
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("a slot key is not a name") << "Item1" << 5;
}

void tst_PricedLines::categoryOfALine()
{
    QFETCH(QString, category);
    QFETCH(int, index);
    QCOMPARE(PricedLines::categoryIndex(category, deliveredCategories()), index);
}

void tst_PricedLines::totalsAreExact()
{
    const FeeCategories categories = deliveredCategories();
    PricedLines lines;
    QAbstractItemModelTester tester(&lines);
    // No lines give the default totals, not nullopt.
    QCOMPARE(lines.totals(categories), CategoryAmounts {});
    // Ten lines of 0.1 must add to exactly 1 in 计免金, index 1.
    for (int i = 0; i < 10; ++i)
        QVERIFY(lines.add(item("A", "计免金"), "0.1", "1", categories));
    QVERIFY(lines.add(item("B", "疫苗款"), "12.5", "3", categories));
    QVERIFY(lines.add(item("C", "自定义项目9"), "5", "-1", categories));
    // An unknown category is filed under 其它, so its 2 joins the 1.5 there to make 3.5.
    QVERIFY(lines.add(item("D", "没有这个类别"), "2", "1", categories));
    QVERIFY(lines.add(item("E", "其它"), "1.5", "1", categories));

    const auto totals = lines.totals(categories);
    QVERIFY(totals);
    QCOMPARE((*totals)[0].toPlainText(), QStringLiteral("37.5"));
    QCOMPARE((*totals)[1].toPlainText(), QStringLiteral("1"));
    QCOMPARE((*totals)[5].toPlainText(), QStringLiteral("3.5"));
    // 自定义项目9 is filed at 5 + 9 = 14 although it is switched off, and holds the -5 line.
    QCOMPARE((*totals)[14].toPlainText(), QStringLiteral("-5"));
    QCOMPARE((*totals)[6].toPlainText(), QStringLiteral("0"));

    QCOMPARE(lines.rowCount(), 14);
    QCOMPARE(lines.headerData(5, Qt::Horizontal).toString(), QStringLiteral("金额"));
    // Row 10 is the 疫苗款 line, right after the ten 计免金 lines.
    const QModelIndex row = lines.index(10, 0);
    QStringList shown;
    for (int column = 0; column < lines.columnCount(); ++column)
        shown << lines.data(row.siblingAtColumn(column)).toString();
    // Columns are number, name, price as typed, unit, quantity, amount with two decimals, and
    // category.
    QCOMPARE(shown, (QStringList { "B", "项目B", "12.5", "支", "3", "37.50", "疫苗款" }));

    lines.remove(10);
    // Removing row 10 takes away the only 疫苗款 line, so that total is zero again.
    QCOMPARE((*lines.totals(categories))[0], Money());
    lines.clear();
    QCOMPARE(lines.rowCount(), 0);
}

void tst_PricedLines::linesThatWouldNotFitAreRefused()
{
    const FeeCategories categories = deliveredCategories();
    PricedLines lines;
    // A 13-digit amount does not fit a box even on its own, and one that cannot be held is refused
    // as well.
    QVERIFY(!lines.add(item("A", "疫苗款"), "1234567890123", "1", categories));
    QVERIFY(!lines.add(item("A", "疫苗款"), "99999999999", "99999999999", categories));
    QVERIFY(lines.add(item("A", "疫苗款"), "999999999999", "1", categories)); // 12 characters
    // The box would show 1000000000000, one digit too many, so the line is refused and the row
    // count stays put.
    QVERIFY(!lines.add(item("B", "疫苗款"), "1", "1", categories)); // the total would be 13
    QVERIFY(lines.add(item("B", "计免金"), "1", "1", categories)); // another box
    // Adding -5 and then 5 keeps the vaccine total at 999999999999 or below, so both lines are
    // taken.
    QVERIFY(lines.add(item("C", "疫苗款"), "-5", "1", categories));
    QVERIFY(lines.add(item("D", "疫苗款"), "5", "1", categories));
    QCOMPARE(lines.rowCount(), 4);
    QVERIFY(lines.totals(categories));
    // Taking the negative line away would leave a total too long for its box.
    lines.remove(2);
    // Without row 2's -5, the vaccine box would hold 1000000000004. remove does not refuse this,
    // but totals then gives nullopt.
    QCOMPARE(lines.totals(categories), std::nullopt);
    // The limit is on the shown text: a minus sign plus 11 digits fits, while 12 digits with .5
    // does not.
    QVERIFY(PricedLines::fitsAmountBox(Money::fromUnits(-99999999999 * 10000)));
    QVERIFY(!PricedLines::fitsAmountBox(Money::fromUnits(999999999999 * 10000 + 5000)));
}

void tst_PricedLines::tree()
{
    CoreTestEnvironment env;
    // Switches slot 2 off and slot 9 on before the categories are loaded.
    env.sql(QStringLiteral("UPDATE Setup SET Item2 = 0, Item9 = 1"));
    const FeeCategories categories = FeeCategories::load(env.db).value();
    const QList<FeeItem> items { item("1", "疫苗款"), item("2", "材料费"), item("3", "旧的类别"),
        item("4", "自定义项目9"), item("5", "疫苗款"), item("6", "挂号费") };
    QList<FeeItem> named = items;
    named[4].name = QStringLiteral("计免金R"); // the identity of a category node
    // The tree lists the six fixed categories, then the switched-on extra slots in slot order,
    // each with its items' names. Items in a switched-off slot (材料费) or an unknown category get no
    // node, so unlike categoryIndex there is no fall-back to 其它. Item 5, named 计免金R, appears under
    // no category, not even its own 疫苗款.
    const CategoryTree tree = CategoryTree::build(categories, named);

    QStringList nodes;
    for (const CategoryTree::Category& category : tree.categories)
        nodes << category.name + u':' + category.items.join(u',');
    QCOMPARE(nodes,
        (QStringList { "疫苗款:项目1", "计免金:", "妇幼金:", "接种证:", "出生证明:", "其它:",
            "挂号费:项目6", "体检费:", "自定义项目9:项目4" }));
}

QTEST_GUILESS_MAIN(tst_PricedLines)
#include "tst_PricedLines.moc"
