#include "LayoutFixture.h"

class tst_XinjiangLayout : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void headingFrameAndRules();
    void total_data();
    void total();
    void pages_data();
    void pages();
    void preprintedForm();
};

namespace {

// Style 14: the form's millimetre is 1.12 mm, its positions count from 25 of them below
// the top margin.
struct XinjiangFixture : LayoutFixture {
    XinjiangFixture()
    {
        state.PrintStyle = 14;
        state.dblTotal = Money::leading(u"38.5");
        unitFactor = 1.12;
        originY = 25;
    }
    void addPairs(int n)
    {
        for (int i = 0; i < n; ++i) {
            state.cContent.append(QStringLiteral("项%1").arg(i + 1));
            state.cContent.append(QStringLiteral("%1.0").arg(i + 1));
        }
    }
};

} // namespace

void tst_XinjiangLayout::positions_data()
{
    QTest::addColumn<Placed>("placed");
    for (const auto& [text, x, y] :
        std::initializer_list<std::tuple<const char*, double, double>> { { "单位：", 1, -8 },
            { "姓名：", 1, -4 }, { "收据号：", 31, -4 }, { "合 计(￥)：", 2, 33 },
            { "人民币(大写)：", 1, 39 }, { "丢失不补", 5, 45 }, { "凃改无效", 36, 45 },
            { "项 目", 6, 2 }, { "金   额", 30, 2 }, { "收费员：", 1, 55 }, { "日期：", 28, 55 },
            // data
            { "张小明", 10, -4 }, { "803151", 42, -4 }, { "王会计", 12, 55 },
            { "2008/03/15", 36, 55 }, { "项1", 5, 9 }, { "项2", 5, 15 }, { "项3", 5, 21 } })
        addPlaced(text, x, y, 9, "宋体");
    // Right-aligned: the capitals and the amounts.
    addPlaced("叁拾伍元伍角整", 47, 39, 9, "宋体", true);
    addPlaced("1.0", 45, 9, 9, "宋体", true);
    addPlaced("2.0", 45, 15, 9, "宋体", true);
    addPlaced("3.0", 45, 21, 9, "宋体", true);
}

void tst_XinjiangLayout::positions()
{
    QFETCH(Placed, placed);
    XinjiangFixture f;
    f.addPairs(3);
    f.draw();
    verifyPlaced(f, placed);
    // Row 4 stays empty.
    for (const auto& t : f.surface.texts)
        QVERIFY(qAbs(t.y - f.y(27)) > 1e-3);
}

void tst_XinjiangLayout::headingFrameAndRules()
{
    XinjiangFixture f;
    f.addPairs(1);
    f.draw();
    // Both heading lines are centred by the width of the title.
    verifyCentred(f, QStringLiteral("新 疆 维 吾 尔 自 治 区"), 60, -25, 12, f.state.sTitle);
    verifyCentred(f, f.state.sTitle, 58, -14, 12);
    using R = LayoutFixture::Rule;
    QCOMPARE(f.horizontalRules(),
        (QList<R> { { 7.5, 1, 53 }, { 13.5, 1, 53 }, { 19, 1, 53 }, { 25, 1, 53 }, { 31, 1, 53 },
            { 37, 1, 53 }, { 42.5, 1, 53 } }));
    QCOMPARE(f.verticalRules(), (QList<R> { { 19, 0, 42.5 } }));
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE(frame.width, 2);
    QCOMPARE_TWIPS(frame.x1, (10 + 1) * 56.7 * 1.12);
    QCOMPARE_TWIPS(frame.y1, (10 + 25) * 56.7 * 1.12);
    QCOMPARE_TWIPS(frame.y2, (10 + 25 + 50) * 56.7 * 1.12);
    QCOMPARE(f.surface.lines.last().width, 1);

    // A title wider than 60 units puts the region line left of the margin.
    f.state.sTitle = QString(40, QChar(u'宽'));
    f.draw();
    QVERIFY(f.text(QStringLiteral("新 疆 维 吾 尔 自 治 区")).x < f.x(0) - f.unit() * 10);
}

void tst_XinjiangLayout::total_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("printed");
    QTest::newRow("38.5") << "38.5"
                          << "38.50";
    QTest::newRow("four figures") << "1288"
                                  << "1288.00";
    QTest::newRow("nothing for 0") << "0" << QString();
}

void tst_XinjiangLayout::total()
{
    QFETCH(QString, total);
    QFETCH(QString, printed);
    XinjiangFixture f;
    f.state.dblTotal = Money::leading(total);
    f.addPairs(1);
    f.draw();
    QStringList onTotalLine;
    for (const auto& t : f.surface.texts) {
        if (qAbs(t.y - f.y(33)) < 1e-3 && t.x > f.x(20))
            onTotalLine << t.text;
    }
    if (printed.isEmpty()) {
        QVERIFY(onTotalLine.isEmpty());
        QVERIFY(f.surface.find(QStringLiteral("叁拾伍元伍角整"))); // the capitals still print
        return;
    }
    QCOMPARE(onTotalLine, QStringList { printed });
    // Its x is taken back by its width w before it is placed as an amount, which ends
    // 567 twips right of that x: the right edge lies 567 twips − w right of the 43 mark.
    const double w = RecordingSurface::widthOf(printed, 9);
    const auto& t = f.text(printed);
    QCOMPARE_TWIPS(t.x + w, f.x(43) + 567 - w);
}

void tst_XinjiangLayout::pages_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("onPrinter");
    QTest::addColumn<int>("forms"); // forms drawn
    QTest::addColumn<int>("pageCount"); // pages the receipt takes
    QTest::newRow("no items: nothing") << 0 << true << 0 << 0;
    QTest::newRow("three") << 3 << true << 1 << 1;
    QTest::newRow("four") << 4 << true << 1 << 1;
    QTest::newRow("five on the printer: two pages") << 5 << true << 2 << 2;
    QTest::newRow("five in the preview: the first page") << 5 << false << 1 << 2;
    QTest::newRow("nine on the printer") << 9 << true << 3 << 3;
}

void tst_XinjiangLayout::pages()
{
    QFETCH(int, pairs);
    QFETCH(bool, onPrinter);
    QFETCH(int, forms);
    QFETCH(int, pageCount);
    XinjiangFixture f;
    f.addPairs(pairs);
    f.state.bWithPrinter = onPrinter;
    f.draw();
    QCOMPARE(basPrint::pageCount(f.state), pageCount);
    QCOMPARE(f.surface.pages, qMax(0, forms - 1)); // a new page before every form but the first
    int headings = 0;
    for (const auto& t : f.surface.texts)
        headings += t.text == QStringLiteral("收据号：");
    QCOMPARE(headings, forms);
    if (forms == 0)
        QVERIFY(f.surface.texts.isEmpty() && f.surface.lines.isEmpty());
    // Each form takes four pairs, the first in row 1: pair 5 heads the second.
    for (int pair = 1; pair <= qMin(pairs, 4 * forms); ++pair) {
        const double y = 9 + 6 * ((pair - 1) % 4);
        QVERIFY2(
            f.textAt(QStringLiteral("项%1").arg(pair), 5, y), qPrintable(QString::number(pair)));
    }
    if (forms * 4 < pairs)
        QVERIFY(!f.surface.find(QStringLiteral("项%1").arg(4 * forms + 1)));
}

void tst_XinjiangLayout::preprintedForm()
{
    XinjiangFixture plain;
    plain.addPairs(2);
    plain.draw();
    XinjiangFixture f;
    f.state.bTaoDa = true;
    f.addPairs(2);
    f.draw();
    QVERIFY(f.surface.lines.isEmpty());
    QCOMPARE(f.surface.printedTexts(),
        (QStringList { "", "张小明", "803151", "王会计", "38.50", "叁拾伍元伍角整", "2008/03/15",
            "项1", "1.0", "项2", "2.0" }));
    // At the same places as on plain paper, the 25-unit offset kept.
    for (const auto& t : f.surface.texts) {
        if (t.text.isEmpty())
            continue;
        QVERIFY(plain.surface.find(t.text));
        QCOMPARE_TWIPS(t.y, plain.surface.find(t.text)->y);
        QCOMPARE_TWIPS(t.x, plain.surface.find(t.text)->x);
    }
}

QTEST_GUILESS_MAIN(tst_XinjiangLayout)
#include "tst_XinjiangLayout.moc"
