/*
 * Checks where the default receipt layout puts its texts and lines. Each test sets fields of
 * f.state, calls draw, then reads f.surface.texts and f.surface.lines, so any state change has to
 * come before draw. Positions are given in millimetres and converted with f.x and f.y. The cases
 * cover the head, total and foot, the frame and rules, how item pitch shrinks as items grow, the
 * pre-printed form, half scale, the statistics cover and content entries computed at drawing time.
 */
#include "LayoutFixture.h"

class tst_DefaultLayout : public QObject {
    Q_OBJECT

private slots:
    void headTotalAndFoot();
    void horizontalRules();
    void itemLinesAndPitch_data();
    void itemLinesAndPitch();
    void preprintedFormPrintsOnlyTheData();
    void halfScale();
    void statisticsCover();
    void capitalsAreReadWhenDrawing();
};

void tst_DefaultLayout::headTotalAndFoot()
{
    LayoutFixture f;
    // Only the figures follow dblTotal. The capitals at 12, 74 come from the fixture's content, as
    // the pre-printed test shows: there the total is unset and prints ￥：0.00 beside the same
    // capitals.
    f.state.dblTotal = Money::leading(u"35.5");
    f.draw();
    // Every head, caption and foot text shares one style: 10-point 宋体, not bold.
    const auto at = [&](const QString& s, double xmm, double ymm) {
        const auto& t = f.text(s);
        QCOMPARE_TWIPS(t.x, f.x(xmm));
        QCOMPARE_TWIPS(t.y, f.y(ymm));
        QCOMPARE(t.size, 10.0);
        QCOMPARE(t.font, QStringLiteral("宋体"));
        QVERIFY(!t.bold);
    };
    at(QStringLiteral("单号："), 0, 14);
    at(QStringLiteral("803151"), 9, 14);
    at(QStringLiteral("姓名："), 28, 14);
    at(QStringLiteral("张小明"), 38, 14);
    at(QStringLiteral("日期："), 53, 14);
    at(QStringLiteral("08-03-15"), 63, 14); // the day of printing
    at(QStringLiteral("项 目 名 称"), 12, 21);
    at(QStringLiteral("金   额"), 55, 21);
    at(QStringLiteral("合计："), 2, 74);
    at(QStringLiteral("叁拾伍元伍角整"), 12, 74);
    at(QStringLiteral("科室："), 0, 83);
    at(QStringLiteral("医生："), 30, 83);
    at(QStringLiteral("收款："), 53, 83);
    at(QStringLiteral("王会计"), 62, 83);
    // The figures are right-aligned: their right edge, x plus the width at 10 points, falls on 75
    // mm.
    const auto& total = f.text(QStringLiteral("￥：35.50"));
    QCOMPARE_TWIPS(total.x + RecordingSurface::widthOf(total.text, 10), f.x(75));

    const auto& title = f.text(f.state.sTitle);
    QCOMPARE(title.font, QStringLiteral("黑体"));
    QCOMPARE(title.size, 14.0);
    // Centred over 80 mm: 80 × 56.7 = 4536 twips, less the 14-point title width, halved and added
    // to the 0 mm edge.
    QCOMPARE_TWIPS(
        title.x, f.x(0) + (80 * 56.7 - RecordingSurface::widthOf(f.state.sTitle, 14)) / 2);
    QCOMPARE_TWIPS(title.y, f.y(5));

    // With no items there are four lines: the frame rectangle, the two horizontal rules and one
    // column divider, in that order.
    QCOMPARE(f.surface.lines.size(), 4);
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE(frame.width, 2);
    QCOMPARE_TWIPS(frame.x1, f.x(1));
    QCOMPARE_TWIPS(frame.y1, f.y(20));
    QCOMPARE_TWIPS(frame.x2, f.x(80));
    QCOMPARE_TWIPS(frame.y2, f.y(80));
    // The divider at 42 mm is one unit wide against the frame's two, and it stops at the lower
    // rule, 73 mm.
    QCOMPARE(f.surface.lines.at(3).width, 1);
    QCOMPARE_TWIPS(f.surface.lines.at(3).x1, f.x(42));
    QCOMPARE_TWIPS(f.surface.lines.at(3).y2, f.y(73));
}

void tst_DefaultLayout::horizontalRules()
{
    LayoutFixture f;
    f.draw();
    using R = LayoutFixture::Rule;
    // Each Rule reads y, then start and end x, in mm; the two rules bound the item area at 26 and
    // 73 mm.
    QCOMPARE(f.horizontalRules(), (QList<R> { { 26, 1, 80 }, { 73, 1, 80 } }));
}

void tst_DefaultLayout::itemLinesAndPitch_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QList<double>>("lines");
    // Item lines start at 28 mm with a pitch of 5 mm for up to four items, 4 mm for five and 3.5
    // mm from six on.
    QTest::newRow("none") << 0 << QList<double> {};
    QTest::newRow("two") << 2 << QList<double> { 28, 33 };
    QTest::newRow("four") << 4 << QList<double> { 28, 33, 38, 43 };
    QTest::newRow("five") << 5 << QList<double> { 28, 32, 36, 40, 44 };
    QTest::newRow("six") << 6 << QList<double> { 28, 31.5, 35, 38.5, 42, 45.5 };
    QTest::newRow("seven") << 7 << QList<double> { 28, 31.5, 35, 38.5, 42, 45.5, 49 };
    // The 3.5 mm pitch has no cap: item fifteen lands at 28 + 14 × 3.5 = 77 mm, below the lower
    // rule at 73.
    QTest::newRow("fifteen, beyond the frame") << 15
                                               << QList<double> { 28, 31.5, 35, 38.5, 42, 45.5, 49,
                                                      52.5, 56, 59.5, 63, 66.5, 70, 73.5, 77 };
}

void tst_DefaultLayout::itemLinesAndPitch()
{
    QFETCH(int, pairs);
    QFETCH(QList<double>, lines);
    LayoutFixture f;
    for (int i = 0; i < pairs; ++i) {
        // Each item is a name and amount pair appended after the fixture's head entries.
        f.state.cContent.append(QStringLiteral("项%1").arg(i));
        f.state.cContent.append(QStringLiteral("%1.0").arg(i + 1));
    }
    f.draw();
    for (int i = 0; i < pairs; ++i) {
        const auto& name = f.text(QStringLiteral("项%1").arg(i));
        QCOMPARE_TWIPS(name.x, f.x(7));
        QCOMPARE_TWIPS(name.y, f.y(lines.at(i)));
        const QString amountText = QStringLiteral("%1.0").arg(i + 1);
        const auto& amount = f.text(amountText);
        QCOMPARE_TWIPS(amount.x + RecordingSurface::widthOf(amountText, 10), f.x(75));
        QCOMPARE_TWIPS(amount.y, f.y(lines.at(i)));
    }
    // Head (number, name, date), total (capitals, figures), foot (3), title, 9 captions,
    // and two texts per item.
    QCOMPARE(f.surface.texts.size(), 3 + 2 + 3 + 1 + 9 + 2 * pairs);
}

void tst_DefaultLayout::preprintedFormPrintsOnlyTheData()
{
    LayoutFixture normal;
    normal.addItems({ { "疫苗款", "20.0" }, { "其它", "3.0" } });
    normal.draw();
    LayoutFixture form;
    form.state.bTaoDa = true;
    form.addItems({ { "疫苗款", "20.0" }, { "其它", "3.0" } });
    form.draw();
    QVERIFY(form.surface.lines.isEmpty());
    // Captions, title and rules drop out. The figures show 0.00 because this fixture sets no
    // dblTotal, and the two empty texts are still drawn in their place in the order.
    QStringList expected { "803151", "张小明", "08-03-15", "叁拾伍元伍角整", "￥：0.00", "", "",
        "王会计", "疫苗款", "20.0", "其它", "3.0" };
    QCOMPARE(form.surface.printedTexts(), expected);
    for (const auto& t : form.surface.texts) {
        const auto* same = normal.surface.find(t.text);
        QVERIFY(same);
        // Several texts are empty, so the one found in the normal drawing need not be the same
        // entry; for those only presence is compared.
        if (!t.text.isEmpty()) {
            QCOMPARE_TWIPS(t.x, same->x);
            QCOMPARE_TWIPS(t.y, same->y);
        }
    }
}

void tst_DefaultLayout::halfScale()
{
    LayoutFixture f;
    f.state.sngScale = 0.5;
    f.addItems({ { "疫苗款", "20.0" } });
    f.draw();
    const auto& frame = f.surface.lines.first();
    QCOMPARE_TWIPS(frame.x2 - frame.x1, 79 * 56.7 * 0.5); // 39.5 mm on paper
    QCOMPARE_TWIPS(frame.y2 - frame.y1, 60 * 56.7 * 0.5); // 30 mm
    QCOMPARE_TWIPS(frame.x1, (10 + 1) * 56.7 * 0.5); // the margins are halved too
    QCOMPARE(frame.width, 2); // line widths are not scaled
    // Font sizes halve with the scale: the 14-point title prints at 7 and items at 5.
    QCOMPARE(f.text(f.state.sTitle).size, 7.0);
    QCOMPARE(f.text(QStringLiteral("疫苗款")).size, 5.0);
    const auto& amount = f.text(QStringLiteral("20.0"));
    QCOMPARE_TWIPS(amount.x + RecordingSurface::widthOf(QStringLiteral("20.0"), 5), f.x(75));
}

void tst_DefaultLayout::statisticsCover()
{
    LayoutFixture f;
    // Setting sngCover to 12 swaps the title for the cover heading at 5, 0 mm in 黑体, while the
    // head captions and all four lines remain.
    f.state.sngCover = 12;
    f.draw();
    QVERIFY(!f.surface.find(f.state.sTitle));
    const auto& cover = f.text(QStringLiteral("医疗收费（门诊）发票统计封面"));
    QCOMPARE(cover.font, QStringLiteral("黑体"));
    QCOMPARE_TWIPS(cover.x, f.x(5));
    QCOMPARE_TWIPS(cover.y, f.y(0));
    QVERIFY(f.surface.find(QStringLiteral("单号：")));
    QCOMPARE(f.surface.lines.size(), 4);
}

void tst_DefaultLayout::capitalsAreReadWhenDrawing()
{
    LayoutFixture f;
    QString label = QStringLiteral("壹元整");
    ReceiptContent content;
    for (const char* head : { "1", "名" })
        content.append(QString::fromUtf8(head));
    // The entry is read through the callback at drawing time, so changing label after the content
    // is stored still prints 贰元整.
    content.appendLive([&] { return label; });
    f.state.cContent = content;
    label = QStringLiteral("贰元整");
    f.draw();
    QVERIFY(f.surface.find(QStringLiteral("贰元整")));
    // Entries missing from a short list are left out; the rest still prints.
    QVERIFY(f.surface.find(QStringLiteral("科室：")));
}

QTEST_GUILESS_MAIN(tst_DefaultLayout)
#include "tst_DefaultLayout.moc"
