/*
 * Checks the receipt layout of PrintStyle 9 in its outpatient and inpatient modes against tables
 * of text positions and frame lines. Each receipt is drawn on LayoutFixture's recording surface,
 * and its twips are converted back into the form's millimetres. The outpatient fixture moves the
 * origin 15 mm above the top margin, and the inpatient fixture uses a millimetre of 1.12 mm.
 * Before x, y, toMmX and toMmY give the table's numbers, unitFactor and originY must be set to
 * match the layout. Data-driven tests draw a fresh receipt for each Placed row, while the others
 * draw once and inspect lines, rectangles, pages or texts at fixed points.
 */
#include "LayoutFixture.h"

class tst_DatongLayout : public QObject {
    Q_OBJECT

private slots:
    void outpatientPositions_data();
    void outpatientPositions();
    void outpatientFrame();
    void outpatientPreprinted();
    void detailLists_data();
    void detailLists();
    void inpatientPositions_data();
    void inpatientPositions();
    void inpatientFrame();
    void inpatientWithoutStay();
};

namespace {

// Style 9, mode 1: positions count from 15 mm above the top margin.
struct OutpatientFixture : LayoutFixture {
    OutpatientFixture()
    {
        state.PrintStyle = 9;
        // Example: a caption at 25 has y(25) = (10 − 15 + 25) × 56.7 = 1134 twips, which is the
        // figure outpatientFrame checks.
        originY = -15;
        // 中药 and 中草药费 add up to the 12.50 shown as 中草药, and 疫苗款 20.0 plus 计免金 3.0 give the 其它
        // amount of 23.00.
        addItems({ { "西药费", "12.5" }, { "中药", "5.0" }, { "中草药费", "7.5" },
            { "挂号费", "1.0" }, { "疫苗款", "20.0" }, { "计免金", "3.0" } });
    }
};

// Style 9, mode 2: the form's millimetre is 1.12 mm.
struct InpatientFixture : LayoutFixture {
    InpatientFixture()
    {
        state.PrintStyle = 9;
        state.iPrintMode = 2;
        // The margins are scaled too: x(13) = (10 + 13) × 56.7 × 1.12 ≈ 1460.59 twips, the frame's
        // left edge in inpatientFrame.
        unitFactor = 1.12;
        addItems({ { "B超", "50.0" }, { "CT", "100.0" }, { "手术费", "200.0" },
            { "西药费", "12.5" }, { "材料费", "3.0" }, { "疫苗款", "20.0" } });
    }
    // Fills the stay. The dates are expected split into year, month and day fields, and Extra1 100
    // and Extra2 5 print as −100.00 and 5.00 at x 144.
    void withStay()
    {
        state.inpatient.dtInHospital = QDate(2008, 3, 1);
        state.inpatient.dtOutHospital = QDate(2008, 3, 14);
        state.inpatient.sDepartment = QStringLiteral("内科");
        state.inpatient.sWorkUnit = QStringLiteral("城关镇");
        state.inpatient.dblInExtra1 = Money::fromYuan(100);
        state.inpatient.dblInExtra2 = Money::fromYuan(5);
    }
};

// Builds a detail list from UTF-8 entries. Its last entry is the list's total, printed with the
// 合计： caption.
ReceiptContent list(std::initializer_list<const char*> entries)
{
    ReceiptContent content;
    for (const char* e : entries)
        content.append(QString::fromUtf8(e));
    return content;
}

// Every body text is 10 pt 宋体. Rows are named "text at x,y", so a repeated text such as 王会计 still
// gets a distinct row name.
void addBody(std::initializer_list<std::tuple<const char*, double, double>> rows)
{
    for (const auto& [text, x, y] : rows)
        addPlaced(text, x, y, 10, "宋体");
}

} // namespace

void tst_DatongLayout::outpatientPositions_data()
{
    QTest::addColumn<Placed>("placed");
    addPlaced("费用清单", 33, 85, 14, "黑体");
    addBody({ { "电脑单号:", 13, 25 }, { "姓名:", 13, 30 }, { "日期:", 44, 30 },
        { "合计(大写):", 13, 72 }, { "收款单位:", 13, 78 }, { "收款人:", 42, 78 },
        { "日期:", 13, 90 }, { "项目(品名)  规格   单位*数量", 15, 96 }, { "科室:", 13, 133 },
        { "收款人:", 42, 133 },
        // data
        { "803151", 30, 25 }, { "张小明", 25, 30 }, { "2008/03/15", 55, 30 },
        { "叁拾伍元伍角整", 35, 72 }, { "王会计", 55, 78 }, { "王会计", 55, 133 },
        { "2008/03/15", 25, 90 }, { "张小明", 50, 90 },
        // fee rows: 西药费 as listed, 中药 + 中草药费 summed, 挂号费 and 其它 with their
        // caption inside, 疫苗款 and 计免金 into 其它
        { "12.5", 28, 48 }, { "西药费", 14, 48 }, { "12.50", 28, 36 }, { "中草药", 14, 36 },
        { "挂号费:  1.00", 43, 60 }, { "其它:  23.00", 43, 66 },
        // the first detail list
        { "青霉素 2.0", 14, 101 }, { "注射费 1.0", 14, 106 }, { "合计：3.00", 30, 128 },
        { "药房", 25, 133 } });
}

void tst_DatongLayout::outpatientPositions()
{
    QFETCH(Placed, placed);
    OutpatientFixture f;
    // Only the first detail list is filled: two items and a total of 3.00.
    f.state.cContent1 = list({ "青霉素 2.0", "注射费 1.0", "3.00" });
    f.draw();
    verifyPlaced(f, placed);
}

void tst_DatongLayout::outpatientFrame()
{
    OutpatientFixture f;
    f.draw();
    // The title is centred over the band 0 to 90 mm at y 15, in 14 pt.
    verifyCentred(f, f.state.sTitle, 90, 15, 14);
    using R = LayoutFixture::Rule;
    QCOMPARE(f.horizontalRules(),
        (QList<R> { { 41, 13, 72 }, { 47, 13, 72 }, { 53, 13, 72 }, { 59, 13, 72 }, { 65, 13, 72 },
            { 71, 13, 72 }, { 100, 13, 72 } }));
    QCOMPARE(f.verticalRules(), (QList<R> { { 25, 35, 71 }, { 42, 35, 71 }, { 55, 35, 71 } }));
    // Rectangles are skipped by the rules helpers, so they are collected here: the fee table and
    // the detail-list box.
    QList<QList<double>> boxes;
    for (const auto& l : f.surface.lines) {
        if (l.rectangle)
            boxes.append({ f.toMmX(l.x1), f.toMmY(l.y1), f.toMmX(l.x2), f.toMmY(l.y2) });
    }
    QCOMPARE(boxes.size(), 2);
    const QList<QList<double>> expected { { 13, 35, 72, 76 }, { 13, 94, 72, 132 } };
    for (int b = 0; b < 2; ++b) {
        for (int k = 0; k < 4; ++k)
            QVERIFY(qAbs(boxes[b][k] - expected[b][k]) < 1e-6);
    }
    // 15 mm above the top margin: a caption at 25 stands 10 mm below it.
    QCOMPARE_TWIPS(f.text(QStringLiteral("电脑单号:")).y, (10 + 10) * 56.7);
}

// On pre-printed forms, no lines or captions are drawn. Texts that carry their caption inside,
// such as the 挂号费 row, still print at their places.
void tst_DatongLayout::outpatientPreprinted()
{
    OutpatientFixture f;
    f.state.bTaoDa = true;
    f.draw();
    QVERIFY(f.surface.lines.isEmpty());
    for (const char* caption : { "费用清单", "电脑单号:", "西药费", "中草药", "科室:" })
        QVERIFY2(!f.surface.find(QString::fromUtf8(caption)), caption);
    QVERIFY(f.textAt(QStringLiteral("12.5"), 28, 48));
    QVERIFY(f.textAt(QStringLiteral("挂号费:  1.00"), 43, 60));
    QVERIFY(f.textAt(QStringLiteral("其它:  23.00"), 43, 66));
    QVERIFY(f.textAt(QStringLiteral("803151"), 30, 25));
}

// On preview, only the first list prints, and an empty first list prints none. On a printer, each
// non-empty list prints, with a new page before every list after the first one printed.
void tst_DatongLayout::detailLists_data()
{
    QTest::addColumn<bool>("onPrinter");
    QTest::addColumn<QList<bool>>("filled");
    QTest::addColumn<QStringList>("departments"); // the lists printed, in order
    QTest::addColumn<int>("pages"); // new pages started
    QTest::newRow("preview: the first list only")
        << false << QList<bool> { true, true, true } << QStringList { "药房" } << 0;
    QTest::newRow("preview: an empty first list stands for all")
        << false << QList<bool> { false, true, true } << QStringList {} << 0;
    QTest::newRow("printer: a page for each further list")
        << true << QList<bool> { true, true, true }
        << QStringList { "药房", "其它项目", "化验检查" } << 2;
    QTest::newRow("printer: empty lists are passed over")
        << true << QList<bool> { false, true, true } << QStringList { "其它项目", "化验检查" } << 1;
    QTest::newRow("printer: no lists, no page")
        << true << QList<bool> { false, false, false } << QStringList {} << 0;
}

void tst_DatongLayout::detailLists()
{
    QFETCH(bool, onPrinter);
    QFETCH(QList<bool>, filled);
    QFETCH(QStringList, departments);
    QFETCH(int, pages);
    OutpatientFixture f;
    f.state.bWithPrinter = onPrinter;
    // Index k pairs each list with its department caption (药房, 其它项目, 化验检查) and its item.
    ReceiptContent* lists[3] = { &f.state.cContent1, &f.state.cContent2, &f.state.cContent3 };
    const char* items[3] = { "青霉素 2.0", "换药 4.0", "血常规 8.0" };
    for (int k = 0; k < 3; ++k) {
        if (filled[k])
            *lists[k] = list({ items[k], "9.00" });
    }
    f.draw();
    QStringList printed;
    for (const auto& t : f.surface.texts) {
        // A text counts only if it is the first one drawn with its string at 25,133.
        if (f.textAt(t.text, 25, 133) == &t)
            printed << t.text;
    }
    QCOMPARE(printed, departments);
    // pages counts new pages started: three lists give 2, and two lists give 1.
    QCOMPARE(f.surface.pages, pages);
    for (int k = 0; k < 3; ++k) {
        const bool shown = departments.contains(QStringList { "药房", "其它项目", "化验检查" }[k]);
        // Every page uses the same coordinates, so an item appears at 14,101 exactly when its
        // department was printed.
        QCOMPARE(bool(f.textAt(QString::fromUtf8(items[k]), 14, 101)), shown);
    }
}

void tst_DatongLayout::inpatientPositions_data()
{
    QTest::addColumn<Placed>("placed");
    // 检查费 150.00 is B超 50.0 plus CT 100.0. 手术麻醉 takes 手术费, 卫材费 takes 材料费, and 其它 takes 疫苗款.
    addBody({ { "科别:", 14, 11 }, { "住院号:", 14, 16 }, { "入院:", 51, 16 },
        { "年   月   日", 65, 16 }, { "出院:", 88, 16 }, { "年   月   日", 103, 16 },
        { "姓 名:", 14, 22 }, { "工作单位或住址:", 57, 22 }, { "合计(大写):", 14, 69 },
        { "收款单位:", 14, 76 }, { "收费日期:", 45, 76 }, { "年", 71, 76 }, { "月", 81, 76 },
        { "日", 91, 76 }, { "收款人:", 108, 76 },
        // data
        { "内科", 27, 11 }, { "803151", 27, 16 }, { "2008", 58, 16 }, { "03", 69, 16 },
        { "01", 78, 16 }, { "2008", 95, 16 }, { "03", 106, 16 }, { "14", 115, 16 },
        { "张小明", 26, 22 }, { "城关镇", 88, 22 }, { "叁拾伍元伍角整", 40, 69 },
        { "2008", 62, 76 }, { "03", 77, 76 }, { "15", 87, 76 }, { "王会计", 125, 76 },
        // fee rows, every amount "0.00"
        { "150.00", 58, 49 }, { "检查费", 44, 49 }, { "200.00", 29, 62 }, { "手术麻醉", 14, 62 },
        { "12.50", 29, 42 }, { "西药费", 14, 42 }, { "卫材费: 3.00", 101, 56 },
        { "其它:   20.00", 101, 62 },
        // the further amounts, without captions
        { "-100.00", 144, 42 }, { "5.00", 144, 49 } });
}

void tst_DatongLayout::inpatientPositions()
{
    QFETCH(Placed, placed);
    InpatientFixture f;
    f.withStay();
    f.draw();
    verifyPlaced(f, placed);
}

void tst_DatongLayout::inpatientFrame()
{
    InpatientFixture f;
    f.draw();
    // The title is centred over 175 form millimetres at y 9.
    verifyCentred(f, f.state.sTitle, 175, 9, 14);
    using R = LayoutFixture::Rule;
    QCOMPARE(
        f.horizontalRules(), (QList<R> { { 26.5, 13, 158 }, { 33.5, 13, 158 }, { 67, 13, 158 } }));
    QVERIFY(f.verticalRules().isEmpty());
    // The outer frame is the first line drawn, and it is a rectangle.
    const auto& frame = f.surface.lines.first();
    QVERIFY(frame.rectangle);
    QCOMPARE_TWIPS(frame.x1, (10 + 13) * 56.7 * 1.12);
    QCOMPARE_TWIPS(frame.y2, (10 + 74) * 56.7 * 1.12);
    QCOMPARE_TWIPS(frame.x2, (10 + 158) * 56.7 * 1.12);
}

void tst_DatongLayout::inpatientWithoutStay()
{
    InpatientFixture f;
    f.state.bTaoDa = true;
    f.draw();
    // Nothing sets the stay from the charge window: its dates print blank, not 1899-12-30,
    // and the further amounts not at all.
    QStringList stayLine;
    for (const auto& t : f.surface.texts) {
        // Collects every text on the stay line, at y 16.
        if (qAbs(t.y - f.y(16)) < 1e-3)
            stayLine << t.text;
    }
    QCOMPARE(stayLine, QStringList { "803151" });
    // The charge date still prints, taken from the fixture's clock.
    QVERIFY(f.textAt(QStringLiteral("2008"), 62, 76));
    QVERIFY(!f.textAt(QStringLiteral("5.00"), 144, 49));
    // Pre-printed: the amounts and the rows with their caption inside, no captions.
    QVERIFY(f.surface.lines.isEmpty());
    QVERIFY(!f.surface.find(QStringLiteral("检查费")));
    QVERIFY(f.textAt(QStringLiteral("150.00"), 58, 49));
    QVERIFY(f.textAt(QStringLiteral("卫材费: 3.00"), 101, 56));
}

// There are no widgets, since everything is drawn on the recording surface.
QTEST_GUILESS_MAIN(tst_DatongLayout)
#include "tst_DatongLayout.moc"
