// The takings chart's scales: round steps on the value axis, every how many day labels are
// shown when they would not all fit.
#include "ChartScale.h"

#include <QTest>

// Each slot runs once for every row of its _data slot: valueAxis turns the highest value into a
// round top, step and tick count; labelEvery gives how often a day label is shown.
class tst_ChartScale : public QObject {
    Q_OBJECT

private slots:
    void valueAxis_data();
    void valueAxis();
    void labelEvery_data();
    void labelEvery();
};

void tst_ChartScale::valueAxis_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("ticks");
    // With no takings the axis still runs to 100 in steps of 20: 0, 20, up to 100 is 6 ticks.
    QTest::newRow("no takings") << 0.0 << 100.0 << 20.0 << 6;
    QTest::newRow("a few yuan") << 3.5 << 4.0 << 1.0 << 5;
    QTest::newRow("ten") << 10.0 << 10.0 << 2.0 << 6;
    // 101 passes 100, so the top rises to 150 in steps of 50: 0, 50, 100, 150.
    QTest::newRow("just over a round step") << 101.0 << 150.0 << 50.0 << 4;
    QTest::newRow("thousands") << 4321.0 << 5000.0 << 1000.0 << 6;
    QTest::newRow("a busy month's day") << 229833.0 << 250000.0 << 50000.0 << 6;
    QTest::newRow("a quarter million") << 252816.0 << 300000.0 << 100000.0 << 4;
    QTest::newRow("exactly round") << 50000.0 << 50000.0 << 10000.0 << 6;
}

void tst_ChartScale::valueAxis()
{
    QFETCH(double, highest);
    QFETCH(double, top);
    QFETCH(double, step);
    QFETCH(int, ticks);
    const ChartScale::ValueAxis axis = ChartScale::valueAxis(highest);
    QCOMPARE(axis.top, top);
    QCOMPARE(axis.step, step);
    QCOMPARE(axis.tickCount(), ticks);
    // In every row the top stays at or above the highest value.
    QVERIFY(axis.top >= highest);
}

void tst_ChartScale::labelEvery_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("plotWidth");
    QTest::addColumn<double>("labelWidth");
    QTest::addColumn<int>("every");
    QTest::newRow("a week, wide") << 7 << 800.0 << 40.0 << 1;
    QTest::newRow("29 days, wide") << 29 << 1500.0 << 40.0 << 1;
    // 29 labels of 40 need 1160, more than 850, so every second label.
    QTest::newRow("29 days at 1024") << 29 << 850.0 << 40.0 << 2;
    QTest::newRow("31 days, narrow") << 31 << 450.0 << 40.0 << 4;
    QTest::newRow("label as wide as the room") << 10 << 500.0 << 50.0 << 2;
    // Zero width and zero days both give 1.
    QTest::newRow("no room at all") << 31 << 0.0 << 40.0 << 1;
    QTest::newRow("no days") << 0 << 800.0 << 40.0 << 1;
}

void tst_ChartScale::labelEvery()
{
    QFETCH(int, days);
    QFETCH(double, plotWidth);
    QFETCH(double, labelWidth);
    QFETCH(int, every);
    QCOMPARE(ChartScale::labelEvery(days, plotWidth, labelWidth), every);
}

QTEST_MAIN(tst_ChartScale)
#include "tst_ChartScale.moc"
