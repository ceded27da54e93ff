/*
 * Tests the receipt layout for print style 13 by drawing it through a ShanghaiFixture and
 * inspecting what the recording surface holds. Each test fills the fixture's state and content,
 * calls draw(), and then checks the recorded texts, the rules and the frame. Expected positions
 * are given in form units, and the fixture's unitFactor of 1.1 scales them. Data slots add rows
 * that their test slot fetches, one row per run. The tests cover plain paper, pre-printed paper
 * (bTaoDa) and the extra-information line that bSale suppresses.
 */
#include "LayoutFixture.h"
#include "SettingKeys.h"

class tst_ShanghaiClinicLayout : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void frameAndRules();
    void itemLines_data();
    void itemLines();
    void preprintedForm();
    void extraInformationSwitchedOff();
};

namespace {

// The clinic's form is drawn 10 % larger: its millimetre is 1.1 mm.
struct ShanghaiFixture : LayoutFixture {
    // Sets the total to 35.5, which positions_data expects as the capitals 叁拾伍元伍角整 and as the
    // figures 35.50.
    ShanghaiFixture()
    {
        state.PrintStyle = 13;
        state.dblTotal = Money::leading(u"35.5");
        unitFactor = 1.1;
    }
};

// This is the expected extra-information text when the settings hold no other.
// extraInformationSwitchedOff writes its own text to check that the setting replaces it.
const char* const extraInfo
    = "本单据白色交病人，红色交财务，黄色存根(取消本行字请在预览界面选中‘取消附加信息’";

} // namespace

void tst_ShanghaiClinicLayout::positions_data()
{
    QTest::addColumn<Placed>("placed");
    // Every entry is expected in 10-point 宋体. Captions come first, then the fixture's data, then
    // the item lines.
    for (const auto& [text, x, y] :
        std::initializer_list<std::tuple<const char*, double, double>> { { "门诊号:", 59, 15 },
            { "姓名:", 7, 15 }, { "年", 116, 15 }, { "月", 126, 15 }, { "日", 137, 15 },
            { "合计(人民币大写):", 10, 55 }, { "小写￥:", 105, 55 }, { "收款单位收费章:", 10, 64 },
            { "项      目", 13, 22 }, { "金    额", 42, 22 }, { "项      目", 65, 22 },
            { "金    额", 93, 22 }, { "备    注", 116, 22 }, { extraInfo, 8, 68 },
            // data
            { "803151", 73, 15 }, { "张小明", 20, 15 }, { "2008", 108, 15 }, { "03", 121, 15 },
            { "15", 131, 15 }, { "叁拾伍元伍角整", 40, 55 }, { "35.50", 118, 55 },
            { "收款人:王会计", 90, 64 },
            // item lines, the amounts as the content lists them
            { "疫苗款", 12, 28 }, { "20.0", 43, 28 }, { "其它", 12, 33 }, { "15.5", 43, 33 } })
        addPlaced(text, x, y, 10, "宋体");
}

void tst_ShanghaiClinicLayout::positions()
{
    QFETCH(Placed, placed);
    ShanghaiFixture f;
    // These two items, 20.0 and 15.5, add up to the fixture's total of 35.5.
    f.addItems({ { "疫苗款", "20.0" }, { "其它", "15.5" } });
    f.draw();
    verifyPlaced(f, placed);
}

void tst_ShanghaiClinicLayout::frameAndRules()
{
    ShanghaiFixture f;
    f.draw();
    verifyCentred(f, f.state.sTitle, 145, 7, 14);
    using R = LayoutFixture::Rule;
    // Each Rule lists its position first, then where it starts and ends. For example, the
    // horizontal rule at y 27 spans x 7 to 139, the frame's full width.
    QCOMPARE(f.horizontalRules(), (QList<R> { { 27, 7, 139 }, { 52, 7, 139 } }));
    QCOMPARE(f.verticalRules(),
        (QList<R> { { 38, 20, 52 }, { 59, 20, 52 }, { 89, 20, 52 }, { 110, 20, 52 } }));
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE_TWIPS(frame.x1, 1060.29); // (10 + 7) × 56.7 × 1.1: the margin grows too
    // 62.37 twips per form unit is 56.7 × 1.1. The 10-unit margin is added before scaling.
    QCOMPARE_TWIPS(frame.y1, (10 + 20) * 62.37);
    QCOMPARE_TWIPS(frame.x2, (10 + 139) * 62.37);
    QCOMPARE_TWIPS(frame.y2, (10 + 62) * 62.37);
}

void tst_ShanghaiClinicLayout::itemLines_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QList<QPointF>>("lines"); // where each printed name stands
    QTest::newRow("three") << QList<double> { 1, 2, 3 }
                           << QList<QPointF> { { 12, 28 }, { 12, 33 }, { 12, 38 } };
    QTest::newRow("seven: five to a column")
        << QList<double> { 1, 2, 3, 4, 5, 6, 7 }
        << QList<QPointF> { { 12, 28 }, { 12, 33 }, { 12, 38 }, { 12, 43 }, { 12, 48 }, { 64, 28 },
               { 64, 33 } };
    // The default QPointF is never read, because itemLines skips zero amounts. Item 2 moves up to
    // the line item 1 left free.
    QTest::newRow("an amount of 0 takes no line")
        << QList<double> { 1, 0, 3 } << QList<QPointF> { { 12, 28 }, {}, { 12, 33 } };
    QList<double> sixteen;
    QList<QPointF> columns;
    for (int i = 0; i < 16; ++i) {
        sixteen << i + 1;
        // Worked example: i = 7 gives column 1 at x 64 and row 2 at y 38. i = 15 gives column 3 at
        // x 12 + 52 × 3 = 168 and y 28.
        columns << QPointF(12 + 52 * (i / 5), 28 + 5 * (i % 5));
    }
    QTest::newRow("sixteen: a fourth column at 168") << sixteen << columns;
}

void tst_ShanghaiClinicLayout::itemLines()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QList<QPointF>, lines);
    ShanghaiFixture f;
    for (int i = 0; i < amounts.size(); ++i) {
        f.state.cContent.append(QStringLiteral("项%1").arg(i));
        // One decimal place makes the amount the exact string that textAt looks for. It stands 31
        // units right of its name, at x 43 under the first 金额 caption.
        f.state.cContent.append(QString::number(amounts.at(i), 'f', 1));
    }
    f.draw();
    for (int i = 0; i < amounts.size(); ++i) {
        const QString name = QStringLiteral("项%1").arg(i);
        // An exact comparison with 0 works here because the amounts are literals.
        if (amounts.at(i) == 0) {
            QVERIFY(!f.surface.find(name));
            continue;
        }
        QVERIFY2(f.textAt(name, lines.at(i).x(), lines.at(i).y()), qPrintable(name));
        QVERIFY(f.textAt(
            QString::number(amounts.at(i), 'f', 1), lines.at(i).x() + 31, lines.at(i).y()));
    }
}

void tst_ShanghaiClinicLayout::preprintedForm()
{
    ShanghaiFixture f;
    f.state.bTaoDa = true;
    f.addItems({ { "疫苗款", "20.0" } });
    f.draw();
    // A pre-printed form gets no lines, no title and no captions; only data is drawn.
    QVERIFY(f.surface.lines.isEmpty());
    QVERIFY(!f.surface.find(f.state.sTitle));
    QVERIFY(!f.surface.find(QStringLiteral("门诊号:")));
    QVERIFY(!f.surface.find(QStringLiteral("备    注")));
    // The extra-information line is printed in the body font on a pre-printed form too.
    verifyPlaced(f, { QString::fromUtf8(extraInfo), 8, 68, 10, QStringLiteral("宋体") });
    verifyPlaced(f, { QStringLiteral("收款人:王会计"), 90, 64, 10, QStringLiteral("宋体") });
    QVERIFY(f.textAt(QStringLiteral("20.0"), 43, 28));
    QVERIFY(f.textAt(QStringLiteral("35.50"), 118, 55));
}

void tst_ShanghaiClinicLayout::extraInformationSwitchedOff()
{
    // Drawing twice on one fixture shows that bSale set after a first draw removes the setting's
    // text on the next draw, on both kinds of paper.
    for (bool preprinted : { false, true }) {
        ShanghaiFixture f;
        SettingKeys::extraInfo.write(f.settings, QStringLiteral("一式三联"));
        f.state.bTaoDa = preprinted;
        f.draw();
        QVERIFY(f.textAt(QStringLiteral("一式三联"), 8, 68));
        f.state.bSale = true;
        f.draw();
        QVERIFY(!f.surface.find(QStringLiteral("一式三联")));
    }
}

QTEST_GUILESS_MAIN(tst_ShanghaiClinicLayout)
#include "tst_ShanghaiClinicLayout.moc"
