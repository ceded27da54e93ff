/*
 * Checks the Guangdong outpatient receipt that PrintStyle 2 draws, along with rowsFor, which maps
 * an item name to the table rows it adds to. A matched item counts in its row and, for sub-rows
 * such as CT, in the parent row too. Up to five unmatched items print on free lines from 42 mm,
 * and the rest fall into 其它. moneyAt finds amounts by their right edge. Further tests cover
 * capitals per digit, fonts and line widths at two scales, the rule grid, the pre-printed form and
 * the statistics cover.
 */
#include "LayoutFixture.h"
#include "SettingKeys.h"
#include "layouts/GuangdongLayout.h"

using namespace GuangdongLayout;

class tst_GuangdongLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void keywords_data();
    void keywords();
    void categoriesOfTheChargeWindow();
    void sevenUnmatchedItems();
    void subRowsCountInTheirParents();
    void rowLabelsOnlyWithATotal();
    void fontsSizesAndLineWidths();
    void horizontalRules();
    void preprintedForm();
    void statisticsCover();

private:
    // The amount printed in money mode at x, y mm, or an empty text.
    QString moneyAt(const LayoutFixture& f, double xmm, double ymm) const;
};

// Lets std::vector<Row> serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<GuangdongLayout::Row>)

void tst_GuangdongLayout::init()
{
    // The C locale fixes the decimal point and leaves out group separators, whatever the system
    // locale is.
    QLocale::setDefault(QLocale::c());
}

QString tst_GuangdongLayout::moneyAt(const LayoutFixture& f, double xmm, double ymm) const
{
    for (const auto& t : f.surface.texts) {
        const double right = t.x + RecordingSurface::widthOf(t.text, t.size);
        // Amounts are right-aligned on a column ending 567 twips (10 mm at 56.7 per mm) after xmm,
        // so moneyAt(f, 31, 42) finds the text ending at 41 mm. The 567 is not scaled, so this
        // only fits scale 1.
        if (qAbs(right - (f.x(xmm) + 567)) < 1e-3 && qAbs(t.y - f.y(ymm)) < 1e-3)
            return t.text;
    }
    return {};
}

void tst_GuangdongLayout::keywords_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<std::vector<Row>>("rows");
    // rowsFor gives the item's own row first and its parent second; a name that matches no row
    // gives an empty list.
    QTest::newRow("western") << "西药费" << std::vector<Row> { XiYao };
    QTest::newRow("CT") << "CT平扫" << std::vector<Row> { CT, JianCha };
    QTest::newRow("MRI") << "MRI" << std::vector<Row> { MRI, JianCha };
    QTest::newRow("MR exam") << "MR检查" << std::vector<Row> { MRI, JianCha };
    // Matching is case-sensitive: MR检查 finds MRI but mr finds nothing. A lone 西 also matches no
    // row, though 西药费 does.
    QTest::newRow("lower case matches nothing") << "mr" << std::vector<Row> {};
    QTest::newRow("B ultrasound") << "B超" << std::vector<Row> { FangShe, JianCha };
    QTest::newRow("oxygen") << "氧气费" << std::vector<Row> { ShuYang, ZhiLiao };
    QTest::newRow("other") << "其它" << std::vector<Row> { QiTa };
    QTest::newRow("materials") << "卫材" << std::vector<Row> { WeiCai };
    QTest::newRow("vaccine fee") << "疫苗款" << std::vector<Row> {};
    QTest::newRow("one character") << "西" << std::vector<Row> {};
}

void tst_GuangdongLayout::keywords()
{
    QFETCH(QString, item);
    QFETCH(std::vector<Row>, rows);
    QCOMPARE(rowsFor(item), rows);
}

void tst_GuangdongLayout::categoriesOfTheChargeWindow()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    f.state.dblTotal = Money::fromYuan(28);
    // 疫苗款 and 计免金 match no row and take the free lines at 42 and 47.4 mm, 5.4 apart. 其它 only adds
    // to its row total at 135, 52.8.
    f.addItems({ { "疫苗款", "20.0" }, { "计免金", "5.0" }, { "其它", "3.0" } });
    f.draw();
    const auto& vaccine = f.text(QStringLiteral("疫苗款"));
    QCOMPARE_TWIPS(vaccine.x, f.x(2));
    QCOMPARE_TWIPS(vaccine.y, f.y(42));
    QCOMPARE_TWIPS(f.text(QStringLiteral("计免金")).y, f.y(47.4));
    QCOMPARE(moneyAt(f, 31, 42), QStringLiteral("20.00"));
    QCOMPARE(moneyAt(f, 31, 47.4), QStringLiteral("5.00"));
    QCOMPARE(moneyAt(f, 135, 52.8), QStringLiteral("3.00"));
    QVERIFY(!f.surface.find(QStringLiteral("其它"))); // a row total, not a free line
    // The capitals print one digit per place at y 69, highest place first: 28.00 yuan fills the
    // seven places as 0, 0, 0, 2, 8, 0, 0.
    const double digitX[7] = { 32, 45, 56, 67, 80, 91, 102 };
    const QStringList digits { "零", "零", "零", "贰", "捌", "零", "零" };
    int found = 0;
    for (const auto& t : f.surface.texts) {
        for (int i = 0; i < 7; ++i) {
            if (qAbs(t.x - f.x(digitX[i])) < 1e-3 && qAbs(t.y - f.y(69)) < 1e-3
                && t.text == digits.at(i))
                ++found;
        }
    }
    QCOMPARE(found, 7);
    QCOMPARE(moneyAt(f, 125, 69), QStringLiteral("28.00"));
    QCOMPARE(moneyAt(f, 110, 74.4), QStringLiteral("28.00"));
    QCOMPARE_TWIPS(f.text(QStringLiteral("王会计")).x, f.x(120));
    QCOMPARE_TWIPS(f.text(QStringLiteral("803151")).x, f.x(15));
    // The date prints in three parts, year, month and day, and the day text carries a trailing
    // space.
    QCOMPARE_TWIPS(f.text(QStringLiteral("2008")).x, f.x(50));
    QCOMPARE_TWIPS(f.text(QStringLiteral("03")).x, f.x(70));
    QCOMPARE_TWIPS(f.text(QStringLiteral("15 ")).x, f.x(85));
    QCOMPARE_TWIPS(f.text(QStringLiteral("张小明")).y, f.y(15));
}

void tst_GuangdongLayout::sevenUnmatchedItems()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    // Only five free lines exist, from 42 to 63.6 mm, so 己项 and 庚项 are not printed.
    f.addItems({ { "甲项", "1.0" }, { "乙项", "2.0" }, { "丙项", "3.0" }, { "丁项", "4.0" },
        { "戊项", "5.0" }, { "己项", "6.0" }, { "庚项", "7.0" } });
    f.draw();
    const double lines[5] = { 42, 47.4, 52.8, 58.2, 63.6 };
    const QStringList names { "甲项", "乙项", "丙项", "丁项", "戊项" };
    for (int i = 0; i < 5; ++i)
        QCOMPARE_TWIPS(f.text(names.at(i)).y, f.y(lines[i]));
    QVERIFY(!f.surface.find(QStringLiteral("己项")));
    QCOMPARE(moneyAt(f, 135, 52.8), QStringLiteral("13.00")); // 6 + 7 into 其它
}

void tst_GuangdongLayout::subRowsCountInTheirParents()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    // CT平扫 80 fills the CT row and MRI 100 the MRI row. With 检查费 20, their parent row at 36.6 mm
    // totals 80 + 20 + 100 = 200. Lowercase mr matches nothing and adds nothing there.
    f.addItems({ { "CT平扫", "80.0" }, { "检查费", "20.0" }, { "MRI", "100.0" }, { "mr", "1.0" } });
    f.draw();
    QCOMPARE(moneyAt(f, 85, 42), QStringLiteral("80.00"));
    QCOMPARE(moneyAt(f, 85, 47.4), QStringLiteral("100.00"));
    QCOMPARE(moneyAt(f, 85, 36.6), QStringLiteral("200.00"));
    QCOMPARE_TWIPS(f.text(QStringLiteral("mr")).y, f.y(42)); // the first free line
}

void tst_GuangdongLayout::rowLabelsOnlyWithATotal()
{
    LayoutFixture without;
    without.state.PrintStyle = 2;
    without.addItems({ { "检查费", "20.0" } });
    without.draw();
    // Without a total these row labels are not drawn, and the 放射 row at 85, 52.8 stays empty.
    for (const char* label : { "放射费", "心电费", "急救费", "卫材费" })
        QVERIFY(!without.surface.find(QString::fromUtf8(label)));
    QCOMPARE(moneyAt(without, 85, 52.8), QString());

    LayoutFixture with;
    with.state.PrintStyle = 2;
    // X光胸片, 抢救 and 卫材 give the 放射费, 急救费 and 卫材费 rows totals, so their labels appear; 心电费 has none
    // and stays absent.
    with.addItems({ { "X光胸片", "30.0" }, { "抢救", "50.0" }, { "卫材", "0.5" } });
    with.draw();
    const auto& xRay = with.text(QStringLiteral("放射费"));
    QCOMPARE_TWIPS(xRay.x, with.x(60));
    QCOMPARE_TWIPS(xRay.y, with.y(52.8));
    QCOMPARE(xRay.size, 10.0);
    QCOMPARE_TWIPS(with.text(QStringLiteral("急救费")).x, with.x(112));
    QCOMPARE_TWIPS(with.text(QStringLiteral("卫材费")).x, with.x(108));
    QCOMPARE(moneyAt(with, 135, 25.8), QStringLiteral("50.00")); // 抢救 counts in 治疗费
    QVERIFY(!with.surface.find(QStringLiteral("心电费")));
}

void tst_GuangdongLayout::fontsSizesAndLineWidths()
{
    for (double scale : { 1.0, 0.5 }) {
        LayoutFixture f;
        f.state.PrintStyle = 2;
        f.state.sngScale = scale;
        f.draw();
        for (const auto& t : f.surface.texts)
            QCOMPARE(t.font, QStringLiteral("宋体"));
        QCOMPARE(f.text(QStringLiteral("广 东 省 医 疗 机 构 门 诊 收 费 收 据")).size, 14 * scale);
        QCOMPARE(f.text(QStringLiteral("系 列 号:")).size, 8 * scale);
        QCOMPARE(f.text(QStringLiteral("803151")).size, 9 * scale);
        QCOMPARE(f.text(QStringLiteral("王会计")).size, 10 * scale);
        const auto& outer = f.surface.lines.first();
        QVERIFY(outer.rectangle);
        // The outer rectangle's width of 2 becomes 1 at half scale; every other line stays 1.
        QCOMPARE(outer.width, scale == 1.0 ? 2 : 1);
        QCOMPARE_TWIPS(outer.x2, f.x(156));
        QCOMPARE_TWIPS(outer.y2, f.y(79));
        // 1 rectangle, 6 full rules, 2×3 for rows 4-5, 3×3 for rows 6-8, 4 + 1 + 1 verticals.
        QCOMPARE(f.surface.lines.size(), 1 + 6 + 6 + 9 + 4 + 1 + 1);
        for (int i = 1; i < f.surface.lines.size(); ++i)
            QCOMPARE(f.surface.lines.at(i).width, 1);
    }
}

void tst_GuangdongLayout::horizontalRules()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    f.draw();
    // Twelve rows of 5.4 mm from y 14; rows 4-5 are cut at 103-110 and rows 6-8 at
    // 49.5-56 by the vertical 其/中 labels.
    using R = LayoutFixture::Rule;
    // Rules fall every 5.4 mm from 19.4 to 73.4, eleven in all. The five cut by the labels yield
    // two entries each, giving sixteen.
    QCOMPARE(f.horizontalRules(),
        (QList<R> { { 19.4, 0, 156 }, { 24.8, 0, 156 }, { 30.2, 0, 156 }, { 35.6, 0, 103 },
            { 35.6, 110, 156 }, { 41, 0, 103 }, { 41, 110, 156 }, { 46.4, 0, 49.5 },
            { 46.4, 56, 156 }, { 51.8, 0, 49.5 }, { 51.8, 56, 156 }, { 57.2, 0, 49.5 },
            { 57.2, 56, 156 }, { 62.6, 0, 156 }, { 68, 0, 156 }, { 73.4, 0, 156 } }));
    const auto& outer = f.surface.lines.first();
    QCOMPARE_TWIPS(outer.y1, f.y(14));
    QCOMPARE_TWIPS(outer.x1, f.x(0));
}

void tst_GuangdongLayout::preprintedForm()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    // The pre-printed form drops all lines and captions such as 系 列 号: and 万, but row labels with
    // a total still print.
    f.state.bTaoDa = true;
    f.state.dblTotal = Money::fromYuan(35);
    f.addItems({ { "疫苗款", "20.0" }, { "B超", "15.0" } });
    // The extraInfo setting prints at 0, 84 mm in 8 points.
    SettingKeys::extraInfo.write(f.settings, QStringLiteral("白色交病人"));
    f.draw();
    QVERIFY(f.surface.lines.isEmpty());
    QVERIFY(!f.surface.find(QStringLiteral("系 列 号:")));
    QVERIFY(!f.surface.find(QStringLiteral("万")));
    const auto& extra = f.text(QStringLiteral("白色交病人"));
    QCOMPARE_TWIPS(extra.x, f.x(0));
    QCOMPARE_TWIPS(extra.y, f.y(84));
    QCOMPARE(extra.size, 8.0);
    QVERIFY(f.surface.find(QStringLiteral("放射费")));
    QVERIFY(f.surface.find(QStringLiteral("疫苗款")));
    QCOMPARE(moneyAt(f, 125, 69), QStringLiteral("35.00"));

    // Redrawing the same fixture with bSale set leaves the extra line out.
    f.state.bSale = true;
    f.draw();
    QVERIFY(!f.surface.find(QStringLiteral("白色交病人")));
}

void tst_GuangdongLayout::statisticsCover()
{
    LayoutFixture f;
    f.state.PrintStyle = 2;
    f.state.sngCover = 37;
    // Pads the content with empty entries so that 李出纳 lands in the slot read as the cashier for
    // the heading line, which also carries the 37 of sngCover.
    for (int i = 7; i < 29; ++i)
        f.state.cContent.append(QString());
    f.state.cContent.append(QStringLiteral("李出纳"));
    f.draw();
    QVERIFY(f.surface.find(QStringLiteral("医 疗 收 费 （门 诊）发 票 统 计 封 面")));
    const auto& line
        = f.text(QStringLiteral("以上时间段,收费员为：李出纳 ,共37张发票之分项及总数累计如下："));
    QCOMPARE_TWIPS(line.x, f.x(2));
    QCOMPARE_TWIPS(line.y, f.y(15));
    QVERIFY(!f.surface.find(QStringLiteral("姓   名:")));
    QVERIFY(!f.surface.find(QStringLiteral("年         月        日")));
    // On the cover the date is one 9-point text at 80 mm, not separate year, month and day texts.
    const auto& date = f.text(QStringLiteral("日期: 2008年03月15日"));
    QCOMPARE_TWIPS(date.x, f.x(80));
    QCOMPARE(date.size, 9.0);
    QVERIFY(!f.surface.find(QStringLiteral("2008")));
    QCOMPARE_TWIPS(f.text(QStringLiteral("收费员签名：")).x, f.x(34));
    QVERIFY(!f.surface.find(QStringLiteral("审核号")));
    QVERIFY(!f.surface.find(QStringLiteral("王会计")));
    // On the cover, the vertical at 49.5 mm starts at the first rule, 19.4 mm.
    bool verticalFrom19_4 = false;
    for (const auto& l : f.surface.lines)
        verticalFrom19_4 |= qAbs(l.x1 - f.x(49.5)) < 1e-3 && qAbs(l.y1 - f.y(19.4)) < 1e-3;
    QVERIFY(verticalFrom19_4);
}

QTEST_GUILESS_MAIN(tst_GuangdongLayout)
#include "tst_GuangdongLayout.moc"
