/*
 * Checks the small Hengyang receipt that PrintStyle 10 draws. The tests cover text positions
 * through verifyPlaced, the centred title, frame and rules, item line pitch, when the total in
 * figures prints, the pre-printed form and the statistics cover. HengyangFixture replaces the
 * content with six head entries and a total of 35.5, so items added later follow those entries.
 */
#include "LayoutFixture.h"

class tst_HengyangSmallLayout : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void frameAndRules();
    void itemLines_data();
    void itemLines();
    void totalInFigures_data();
    void totalInFigures();
    void preprintedForm();
    void statisticsCover();
};

namespace {

struct HengyangFixture : LayoutFixture {
    HengyangFixture()
    {
        state.PrintStyle = 10;
        // The total prints in figures as 35.50. The capitals come from the third content entry,
        // not from this value.
        state.dblTotal = Money::leading(u"35.5");
        state.cContent = ReceiptContent();
        // The head entries in order are number, name, capitals, cashier, department and doctor.
        for (const char* head :
            { "803151", "张小明", "叁拾伍元伍角整", "王会计", "内科", "李医生" })
            state.cContent.append(QString::fromUtf8(head));
    }
};

} // namespace

void tst_HengyangSmallLayout::positions_data()
{
    QTest::addColumn<Placed>("placed");
    for (const auto& [text, x, y] : std::initializer_list<std::tuple<const char*, double, double>> {
             { "单号：", 30, 7 }, { "姓名：", 1, 11 }, { "年   月   日", 33, 11 },
             { "项目名称", 8, 17 }, { "金 额", 35, 17 }, { "合计(￥)：", 2, 65 },
             { "大写：", 2, 71.2 }, { "收款：", -1, 77 }, { "科室：", 23, 77 },
             // data: the month and day without a leading zero
             { "803151", 40, 7 }, { "张小明", 10, 11 }, { "2008", 25, 11 }, { "3", 38, 11 },
             { "15", 47, 11 }, { "叁拾伍元伍角整", 12, 71.2 }, { "王会计", 9, 77 },
             { "内科", 32, 77 }, { "李医生", 48, 77 }, { "疫苗款", 5, 24 }, { "其它", 5, 29 } })
        addPlaced(text, x, y, 10, "宋体");
    addPlaced("35.50", 45, 65, 10, "宋体", true);
    addPlaced("20.0", 45, 24, 10, "宋体", true);
    addPlaced("15.5", 45, 29, 10, "宋体", true);
}

void tst_HengyangSmallLayout::positions()
{
    QFETCH(Placed, placed);
    HengyangFixture f;
    f.addItems({ { "疫苗款", "20.0" }, { "其它", "15.5" } });
    f.draw();
    verifyPlaced(f, placed);
}

void tst_HengyangSmallLayout::frameAndRules()
{
    HengyangFixture f;
    f.draw();
    verifyCentred(f, f.state.sTitle, 58, 0, 12);
    using R = LayoutFixture::Rule;
    // One vertical at 27 mm splits names from amounts, running from the frame top at 16 to the
    // rule at 70.
    QCOMPARE(f.horizontalRules(), (QList<R> { { 22, 1, 55 }, { 64, 1, 55 }, { 70, 1, 55 } }));
    QCOMPARE(f.verticalRules(), (QList<R> { { 27, 16, 70 } }));
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE(frame.width, 2);
    QCOMPARE_TWIPS(frame.x1, f.x(1));
    QCOMPARE_TWIPS(frame.y1, f.y(16));
    QCOMPARE_TWIPS(frame.x2, f.x(55));
    QCOMPARE_TWIPS(frame.y2, f.y(76));
    QCOMPARE(f.surface.lines.last().width, 1);
    // "收款：" starts 1 mm left of the left margin.
    QCOMPARE_TWIPS(f.text(QStringLiteral("收款：")).x, (10 - 1) * 56.7);
}

void tst_HengyangSmallLayout::itemLines_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QList<double>>("lines");
    // Lines start at 24 mm with the default layout's pitches: 5 mm for two items, 4 for five and
    // 3.5 for six.
    QTest::newRow("two") << 2 << QList<double> { 24, 29 };
    QTest::newRow("five") << 5 << QList<double> { 24, 28, 32, 36, 40 };
    QTest::newRow("six") << 6 << QList<double> { 24, 27.5, 31, 34.5, 38, 41.5 };
}

void tst_HengyangSmallLayout::itemLines()
{
    QFETCH(int, pairs);
    QFETCH(QList<double>, lines);
    HengyangFixture f;
    for (int i = 0; i < pairs; ++i) {
        f.state.cContent.append(QStringLiteral("项%1").arg(i));
        f.state.cContent.append(QStringLiteral("%1.0").arg(i + 1));
    }
    f.draw();
    for (int i = 0; i < pairs; ++i) {
        QVERIFY(f.textAt(QStringLiteral("项%1").arg(i), 5, lines.at(i)));
        QVERIFY(f.textAt(QStringLiteral("%1.0").arg(i + 1), 45, lines.at(i), true));
    }
}

void tst_HengyangSmallLayout::totalInFigures_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("printed");
    QTest::newRow("8") << "8"
                       << "8.00";
    QTest::newRow("1288") << "1288"
                          << "1288.00";
    // A zero total leaves the figures out; 8 and 1288 print with two decimals and no separator.
    QTest::newRow("nothing for 0") << "0" << QString();
}

void tst_HengyangSmallLayout::totalInFigures()
{
    QFETCH(QString, total);
    QFETCH(QString, printed);
    HengyangFixture f;
    f.state.dblTotal = Money::leading(total);
    f.draw();
    QStringList onTotalLine;
    for (const auto& t : f.surface.texts) {
        // Takes only texts right of 20 mm on the total line, which leaves out the 合计 caption at 2
        // mm.
        if (qAbs(t.y - f.y(65)) < 1e-3 && t.x > f.x(20))
            onTotalLine << t.text;
    }
    QCOMPARE(onTotalLine, printed.isEmpty() ? QStringList {} : QStringList { printed });
    if (!printed.isEmpty())
        QVERIFY(f.textAt(printed, 45, 65, true));
    // The capitals stay as the content gives them, whatever dblTotal is.
    QVERIFY(f.textAt(QStringLiteral("叁拾伍元伍角整"), 12, 71.2));
}

void tst_HengyangSmallLayout::preprintedForm()
{
    HengyangFixture f;
    f.state.bTaoDa = true;
    f.addItems({ { "疫苗款", "20.0" } });
    f.draw();
    QVERIFY(f.surface.lines.isEmpty());
    QStringList printed = f.surface.printedTexts();
    // Both lists are sorted, so only which texts print is checked, not their order; the date
    // appears as 2008, 3 and 15.
    printed.sort();
    QStringList expected { "803151", "张小明", "叁拾伍元伍角整", "王会计", "内科", "李医生", "2008",
        "3", "15", "35.50", "疫苗款", "20.0" };
    expected.sort();
    QCOMPARE(printed, expected);
}

void tst_HengyangSmallLayout::statisticsCover()
{
    HengyangFixture f;
    // Setting sngCover to 5 replaces the title with a 12-point 黑体 cover heading at 0, 0 mm, while
    // the captions stay.
    f.state.sngCover = 5;
    f.draw();
    QVERIFY(!f.surface.find(f.state.sTitle));
    verifyPlaced(
        f, { QStringLiteral("医疗收费（门诊）发票统计封面"), 0, 0, 12, QStringLiteral("黑体") });
    QVERIFY(f.surface.find(QStringLiteral("单号：")));
}

QTEST_GUILESS_MAIN(tst_HengyangSmallLayout)
#include "tst_HengyangSmallLayout.moc"
