/*
 * Tests the receipt layout for print style 12. The form has a fee table on the left and two
 * counterfoil columns, A-1 near x 90 and A-2 near x 140. Fee pairs from cContent go to fixed rows:
 * some names are summed into a shared row and printed with two decimals, while others keep their
 * own text. The counterfoil lists cContent1 to cContent3 fill the columns in turn. On the printer
 * a list that finds both columns full starts a new page, while the preview leaves it out. No
 * unitFactor is set, so one unit is 56.7 twips, multiplied by sngScale.
 */
#include "LayoutFixture.h"

class tst_TongxiangLayout : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void frameAndRules();
    void feeRows_data();
    void feeRows();
    void preprintedForm();
    void counterfoilLists_data();
    void counterfoilLists();
    void halfScale();
};

namespace {

struct TongxiangFixture : LayoutFixture {
    TongxiangFixture() { state.PrintStyle = 12; }
};

// Builds a ReceiptContent from UTF-8 literals, keeping their order.
ReceiptContent list(std::initializer_list<const char*> entries)
{
    ReceiptContent content;
    for (const char* e : entries)
        content.append(QString::fromUtf8(e));
    return content;
}

} // namespace

void tst_TongxiangLayout::positions_data()
{
    QTest::addColumn<Placed>("placed");
    const char* body = "宋体";
    // All entries are expected in 11-point 宋体, with the patient's name repeated on both
    // counterfoils.
    for (const auto& [text, x, y] :
        std::initializer_list<std::tuple<const char*, double, double>> { { "姓名:", 10, 25 },
            { "年   月   日", 48, 25 }, { "项 目   金 额", 13, 33 }, { "项 目   金 额", 43, 33 },
            { "报核联:(A-1)", 85, 15 }, { "报核联:(A-2)", 134, 15 }, { "姓名:", 90, 19 },
            { "项目:", 90, 23 }, { "姓名:", 140, 19 }, { "项目:", 140, 23 }, { "合计:", 13, 86 },
            { "收费员:", 11, 93 }, { "收费员:", 84, 98 }, { "收费员:", 134, 98 },
            { "日 期", 84, 104 }, { "日 期", 134, 104 }, { "其它", 43, 79 },
            // data
            { "张小明", 23, 25 }, { "张小明", 100, 19 }, { "张小明", 150, 19 }, { "2008", 39, 25 },
            { "03", 52, 25 }, { "15", 62, 25 }, { "叁拾伍元伍角整", 27, 86 }, { "王会计", 25, 93 },
            { "单号:803151", 50, 93 }, { "王会计", 100, 98 }, { "王会计", 155, 98 },
            { "2008-03-15", 100, 104 }, { "2008-03-15", 155, 104 },
            // fee rows: 西药费 as listed, 中药 summed into 中草药, 疫苗款 into 其它
            { "12.5", 28, 39 }, { "西药费", 12, 39 }, { "5.00", 28, 46 }, { "中草药", 12, 46 },
            { "20.00", 58, 79 } })
        addPlaced(text, x, y, 11, body);
}

void tst_TongxiangLayout::positions()
{
    QFETCH(Placed, placed);
    TongxiangFixture f;
    // 12.5 prints as given. 中药 5.0 appears as 5.00 in the 中草药 row, and 疫苗款 20.0 appears as 20.00
    // under 其它.
    f.addItems({ { "西药费", "12.5" }, { "中药", "5.0" }, { "疫苗款", "20.0" } });
    f.draw();
    verifyPlaced(f, placed);
}

void tst_TongxiangLayout::frameAndRules()
{
    TongxiangFixture f;
    f.draw();
    verifyCentred(f, f.state.sTitle, 80, 15, 14);
    using R = LayoutFixture::Rule;
    QList<R> rules;
    // Eight rules lie 6.6 units apart, from y 37.6 at k = 1 to y 83.8 at k = 8. All run from x 10
    // to 71, inside the frame's y range of 31 to 91.
    for (int k = 1; k <= 8; ++k)
        rules.append({ 31 + 6.6 * k, 10, 71 });
    QCOMPARE(f.horizontalRules(), rules);
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE_TWIPS(frame.x1, f.x(10));
    QCOMPARE_TWIPS(frame.y1, f.y(31));
    QCOMPARE_TWIPS(frame.x2, f.x(71));
    QCOMPARE_TWIPS(frame.y2, f.y(91));
    // The rule at x 25 runs down to 91. Those at 40 and 55 stop at 84, above the 合计 line at 86.
    QCOMPARE(f.verticalRules(), (QList<R> { { 25, 31, 91 }, { 40, 31, 84 }, { 55, 31, 84 } }));
}

void tst_TongxiangLayout::feeRows_data()
{
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QList<Placed>>("printed");
    QTest::addColumn<QStringList>("absent");
    const auto at = [](const char* text, double x, double y) {
        return Placed { QString::fromUtf8(text), x, y, 11, QStringLiteral("宋体") };
    };
    // 疫苗款 and 计免金 sum to 25.00 under 其它. Neither their names nor their own amounts appear
    // anywhere.
    QTest::newRow("the charge window's categories go to 其它")
        << QStringList { "疫苗款", "20.0", "计免金", "5.0" }
        << QList<Placed> { at("25.00", 58, 79) }
        << QStringList { "20.0", "5.0", "疫苗款", "计免金" };
    QTest::newRow("中药 and 中草药费 add up")
        << QStringList { "中药", "12.5", "中草药费", "7.5" }
        << QList<Placed> { at("20.00", 28, 46), at("中草药", 12, 46) } << QStringList {};
    QTest::newRow("an amount of 0 is passed over")
        << QStringList { "西药费", "0", "检查费", "3.0" }
        << QList<Placed> { at("3.0", 28, 59), at("检查费", 12, 59) }
        << QStringList { "西药费", "0" };
    // With no items the 其它 caption still prints, but no 0.00 amount does.
    QTest::newRow("no items: the 其它 caption without an amount")
        << QStringList {} << QList<Placed> { at("其它", 43, 79) } << QStringList { "0.00" };
    // Both amounts land on the 西药费 row, at the same place.
    QTest::newRow("a second pair of a row printed at once prints again")
        << QStringList { "西药费", "1.0", "西药费", "2.0" }
        << QList<Placed> { at("1.0", 28, 39), at("2.0", 28, 39) } << QStringList {};
    // 卫材费 and 材料费 sum to 9.00 under the 材料费 caption. 诊疗费 prints with the caption 诊察费, and 中成药费
    // with 中成药 as 11.00. 其它 1.5 becomes 1.50.
    QTest::newRow("every row") << QStringList { "检查费", "1.0", "挂号费", "2.0", "放射费", "3.0",
        "化验费", "4.0", "治疗费", "5.0", "手术费", "6.0", "输血费", "7.0", "输氧费", "8.0",
        "卫材费", "4.5", "材料费", "4.5", "诊疗费", "10.0", "中成药费", "11.0", "其它", "1.5" }
                               << QList<Placed> { at("1.0", 28, 59), at("2.0", 28, 67),
                                      at("挂号费", 12, 67), at("3.0", 28, 73), at("放射费", 12, 73),
                                      at("9.00", 28, 79), at("材料费", 12, 79), at("10.00", 58, 39),
                                      at("诊察费", 42, 39), at("4.0", 58, 46), at("化验费", 42, 46),
                                      at("5.0", 58, 53), at("治疗费", 42, 53), at("6.0", 58, 60),
                                      at("手术费", 42, 60), at("7.0", 58, 67), at("输血费", 42, 67),
                                      at("8.0", 58, 73), at("输氧费", 42, 73), at("11.00", 28, 53),
                                      at("中成药", 12, 53), at("1.50", 58, 79) }
                               << QStringList {};
}

void tst_TongxiangLayout::feeRows()
{
    QFETCH(QStringList, pairs);
    QFETCH(QList<Placed>, printed);
    QFETCH(QStringList, absent);
    TongxiangFixture f;
    for (const QString& entry : pairs)
        f.state.cContent.append(entry);
    f.draw();
    for (const Placed& p : printed)
        verifyPlaced(f, p);
    for (const QString& text : absent)
        QVERIFY2(!f.surface.find(text), qPrintable(text));
}

void tst_TongxiangLayout::preprintedForm()
{
    TongxiangFixture f;
    f.state.bTaoDa = true;
    f.addItems({ { "西药费", "12.5" }, { "疫苗款", "20.0" } });
    f.draw();
    // On pre-printed paper no lines or captions are drawn. The data still is, including the 单号:
    // prefix of the receipt number.
    QVERIFY(f.surface.lines.isEmpty());
    for (const char* caption : { "姓名:", "报核联:(A-1)", "其它", "西药费", "收费员:", "日 期" })
        QVERIFY2(!f.surface.find(QString::fromUtf8(caption)), caption);
    QVERIFY(!f.surface.find(f.state.sTitle));
    QVERIFY(f.textAt(QStringLiteral("单号:803151"), 50, 93));
    QVERIFY(f.textAt(QStringLiteral("12.5"), 28, 39));
    QVERIFY(f.textAt(QStringLiteral("20.00"), 58, 79));
    QVERIFY(f.textAt(QStringLiteral("张小明"), 150, 19));
}

void tst_TongxiangLayout::counterfoilLists_data()
{
    QTest::addColumn<bool>("onPrinter");
    QTest::addColumn<bool>("firstList");
    // In the preview the third list is never drawn and no page is started.
    QTest::newRow("preview") << false << true;
    QTest::newRow("printer") << true << true;
    QTest::newRow("printer, no first list") << true << false;
}

void tst_TongxiangLayout::counterfoilLists()
{
    QFETCH(bool, onPrinter);
    QFETCH(bool, firstList);
    TongxiangFixture f;
    f.state.bWithPrinter = onPrinter;
    if (firstList)
        f.state.cContent1 = list({ "青霉素 2.0", "注射费 1.0", "3.00" });
    f.state.cContent2 = list({ "化验 5.0", "5.00" });
    f.state.cContent3 = list({ "X光 30.0", "30.00" });
    f.draw();
    // The lists fill the counterfoil columns from A-1: items from y 33, 5 mm apart, the
    // last entry at the foot, 20 mm further right.
    const double second = firstList ? 140 : 90;
    if (firstList) {
        QVERIFY(f.textAt(QStringLiteral("青霉素 2.0"), 90, 33));
        QVERIFY(f.textAt(QStringLiteral("注射费 1.0"), 90, 38));
        QVERIFY(f.textAt(QStringLiteral("3.00"), 110, 93));
    }
    QVERIFY(f.textAt(QStringLiteral("化验 5.0"), second, 33));
    QVERIFY(f.textAt(QStringLiteral("5.00"), second + 20, 93));
    if (!onPrinter) {
        QVERIFY(!f.surface.find(QStringLiteral("X光 30.0")));
        QCOMPARE(f.surface.pages, 0);
        return;
    }
    // Both columns full: the third list starts a new page, in column A-1; else it goes on.
    const double third = firstList ? 90 : 140;
    // With a first list, A-1 and A-2 are both full, so one new page is started. Without it, the
    // second list takes A-1 and the third goes on into A-2 at x 140.
    QCOMPARE(f.surface.pages, firstList ? 1 : 0);
    QVERIFY(f.textAt(QStringLiteral("X光 30.0"), third, 33));
    QVERIFY(f.textAt(QStringLiteral("30.00"), third + 20, 93));
    // The date caption is still found at its counterfoil place after the lists are drawn.
    QVERIFY(f.textAt(QStringLiteral("日 期"), 84, 104));
}

void tst_TongxiangLayout::halfScale()
{
    TongxiangFixture f;
    // Scaling by 0.5 halves positions, margin included, and font sizes: the title goes from 14 to
    // 7 and body text from 11 to 5.5.
    f.state.sngScale = 0.5;
    f.draw();
    const auto& frame = f.surface.lines.first();
    QCOMPARE_TWIPS(frame.x1, (10 + 10) * 56.7 * 0.5);
    QCOMPARE_TWIPS(frame.y2, (10 + 91) * 56.7 * 0.5);
    QCOMPARE(f.text(f.state.sTitle).size, 7.0);
    QCOMPARE(f.text(QStringLiteral("合计:")).size, 5.5);
}

QTEST_GUILESS_MAIN(tst_TongxiangLayout)
#include "tst_TongxiangLayout.moc"
