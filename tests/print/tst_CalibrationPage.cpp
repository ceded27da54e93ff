#include "CalibrationPage.h"
#include "LayoutFixture.h"

class tst_CalibrationPage : public QObject {
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void page();
};

void tst_CalibrationPage::marks_data()
{
    // The corners of each form's outer frame, in millimetres from the paper's edges, with
    // margins of 10 mm: (margin + origin + position) × the form's millimetre.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<QPointF>("topRight");
    QTest::addColumn<QPointF>("bottomLeft");
    QTest::newRow("default") << 1 << 0 << QPointF(11, 30) << QPointF(90, 30) << QPointF(11, 90);
    QTest::newRow("Guangdong 2003")
        << 1 << 2 << QPointF(10, 24) << QPointF(166, 24) << QPointF(10, 89);
    QTest::newRow("Datong outpatient, the upper frame")
        << 1 << 9 << QPointF(23, 30) << QPointF(82, 30) << QPointF(23, 71);
    QTest::newRow("Datong inpatient, 1.12")
        << 2 << 9 << QPointF(23 * 1.12, 30 * 1.12) << QPointF(168 * 1.12, 30 * 1.12)
        << QPointF(23 * 1.12, 84 * 1.12);
    QTest::newRow("Hengyang small")
        << 1 << 10 << QPointF(11, 26) << QPointF(65, 26) << QPointF(11, 86);
    QTest::newRow("Tongxiang") << 1 << 12 << QPointF(20, 41) << QPointF(81, 41) << QPointF(20, 101);
    QTest::newRow("Shanghai clinic, 1.1")
        << 1 << 13 << QPointF(17 * 1.1, 30 * 1.1) << QPointF(149 * 1.1, 30 * 1.1)
        << QPointF(17 * 1.1, 72 * 1.1);
    QTest::newRow("Xinjiang, 1.12 from 25 below the margin")
        << 1 << 14 << QPointF(11 * 1.12, 35 * 1.12) << QPointF(63 * 1.12, 35 * 1.12)
        << QPointF(11 * 1.12, 85 * 1.12);
    QTest::newRow("deposit slip") << 3 << 0 << QPointF(10, 24) << QPointF(142, 24)
                                  << QPointF(10, 79);
}

void tst_CalibrationPage::marks()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(QPointF, topLeft);
    QFETCH(QPointF, topRight);
    QFETCH(QPointF, bottomLeft);
    LayoutFixture f;
    f.state.iPrintMode = mode;
    f.state.PrintStyle = qint16(style);
    f.state.sngScale = 0.5; // the page is at full size whatever the preview's scale
    f.state.bTaoDa = true; // and shows the form also when receipts go on pre-printed forms
    const auto marks = CalibrationPage::marks(f.state);
    QCOMPARE(marks.size(), 3);
    const QPointF expected[3] = { topLeft, topRight, bottomLeft };
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(
            qAbs(marks[i].x - expected[i].x()) < 1e-6 && qAbs(marks[i].y - expected[i].y()) < 1e-6,
            qPrintable(
                QStringLiteral("%1: %2, %3").arg(marks[i].name).arg(marks[i].x).arg(marks[i].y)));
    }
}

void tst_CalibrationPage::page()
{
    LayoutFixture receipt;
    receipt.addItems({ { "疫苗款", "20.0" } });
    receipt.draw();

    LayoutFixture f;
    f.addItems({ { "疫苗款", "20.0" } });
    f.state.sngLeft = 12;
    const QSizeF a4(210 * 56.7, 297 * 56.7);
    CalibrationPage::draw(f.state, a4);

    // The form's lines and nothing of the receipt's texts.
    for (const auto& line : receipt.surface.lines) {
        bool drawn = false;
        for (const auto& l : f.surface.lines)
            drawn |= l.rectangle == line.rectangle && qAbs(l.x1 - line.x1 - 2 * 56.7) < 1e-3
                && qAbs(l.y1 - line.y1) < 1e-3 && qAbs(l.x2 - line.x2 - 2 * 56.7) < 1e-3
                && qAbs(l.y2 - line.y2) < 1e-3;
        QVERIFY(drawn);
    }
    for (const char* text : { "803151", "疫苗款", "单号：" })
        QVERIFY(!f.surface.find(QString::fromUtf8(text)));

    // A tick every millimetre along the top and the left edge, numbered every centimetre.
    int topTicks = 0, leftTicks = 0;
    for (const auto& l : f.surface.lines) {
        topTicks += !l.rectangle && l.y1 == 0 && l.x1 == l.x2;
        leftTicks += !l.rectangle && l.x1 == 0 && l.y1 == l.y2;
    }
    QCOMPARE(topTicks, 210);
    QCOMPARE(leftTicks, 297);
    for (const char* label : { "10", "100", "200", "290" })
        QVERIFY(f.surface.find(QString::fromLatin1(label)));

    // Crosshairs with their distances from the paper's edges: the default frame's corners
    // (1, 20) and (80, 80) at margins 12 and 10.
    QVERIFY(f.surface.find(QStringLiteral("A 13.0, 30.0")));
    QVERIFY(f.surface.find(QStringLiteral("B 92.0, 30.0")));
    QVERIFY(f.surface.find(QStringLiteral("C 13.0, 90.0")));
    bool margins = false;
    for (const auto& t : f.surface.texts)
        margins |= t.text.contains(QStringLiteral("左边距 12 mm，上边距 10 mm"));
    QVERIFY(margins);
}

QTEST_GUILESS_MAIN(tst_CalibrationPage)
#include "tst_CalibrationPage.moc"
