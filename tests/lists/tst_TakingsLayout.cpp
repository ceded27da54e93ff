// Where the takings chart draws its bars, its line and its labels: every label inside the
// chart, whole and clear of the others, at window sizes and in the program's own font.
#include "TakingsLayout.h"
#include "UiFonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

class tst_TakingsLayout : public QObject {
    Q_OBJECT

private slots:
    void labelsWholeAndApart_data();
    void labelsWholeAndApart();
    void barsStandForTheirTakings();
    void pointerFindsTheDayDrawn_data();
    void pointerFindsTheDayDrawn();
};

namespace {

// Takings for each day from 1 March 2008 (bars), or for every third day (a line), the
// highest day taking highest yuan.
TakingsLayout::Days daysOf(bool bars, int count, double highest = 635.5)
{
    TakingsLayout::Days days;
    days.title = QStringLiteral("每日收款 2008-03-01 00:00 至 2008-03-31 23:59");
    days.from = QDate(2008, 3, 1);
    days.bars = bars;
    const int step = bars ? 1 : 3;
    for (int i = 0; i < count; ++i) {
        days.dates << days.from.addDays(i * step);
        days.yuan << (100.0 * (i % 7) + 35.5) * highest / 635.5;
    }
    days.to = days.from.addDays((count - 1) * step);
    return days;
}

QList<TakingsLayout::Text> everyText(const TakingsLayout& layout)
{
    return layout.dayLabels() + layout.valueLabels()
        + QList<TakingsLayout::Text> { layout.yuanTitle(), layout.title() };
}

QFont titleFont()
{
    QFont font = QApplication::font();
    font.setPointSize(14);
    font.setBold(true);
    return font;
}

} // namespace

void tst_TakingsLayout::labelsWholeAndApart_data()
{
    QTest::addColumn<bool>("bars");
    QTest::addColumn<int>("days");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("highest"); // yuan on the busiest day
    QTest::addColumn<int>("labels"); // how many day labels are drawn; -1: fewer than days
    QTest::newRow("a month, the window as it opens")
        << true << 31 << QSize(900, 520) << 635.5 << 31;
    QTest::newRow("a month, a narrow window") << true << 31 << QSize(600, 400) << 635.5 << -1;
    QTest::newRow("a week") << true << 7 << QSize(900, 520) << 635.5 << 7;
    QTest::newRow("two months, the least size") << true << 62 << QSize(320, 200) << 635.5 << -1;
    QTest::newRow("five steps up a low chart") << true << 31 << QSize(320, 200) << 4500.0 << -1;
    QTest::newRow("a day") << true << 1 << QSize(900, 520) << 635.5 << 1;
    QTest::newRow("a year as a line") << false << 122 << QSize(900, 520) << 635.5 << -1;
    QTest::newRow("ten years, the least size") << false << 1217 << QSize(320, 200) << 4500.0 << -1;
}

void tst_TakingsLayout::labelsWholeAndApart()
{
    QFETCH(bool, bars);
    QFETCH(int, days);
    QFETCH(QSize, size);
    QFETCH(double, highest);
    QFETCH(int, labels);
    const QFont original = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    // The default font, then the program's own, whose line is taller. Every text inside the
    // chart (a title too wide goes on two lines), whole and clear of every other.
    for (const bool programFont : { false, true }) {
        if (programFont)
            UiFonts::install();
        const QFont font = QApplication::font();
        const QFontMetricsF metrics(font);
        const QFontMetricsF titleMetrics(titleFont());
        const TakingsLayout layout(daysOf(bars, days, highest), font, titleFont(), size);
        const QRectF chart(QPointF(), size);
        if (labels >= 0)
            QCOMPARE(layout.dayLabels().size(), labels);
        else
            QVERIFY(layout.dayLabels().size() >= 2 && layout.dayLabels().size() < days);
        QVERIFY(chart.contains(layout.plot()));
        const QList<TakingsLayout::Text> texts = everyText(layout);
        for (int i = 0; i < texts.size(); ++i) {
            const TakingsLayout::Text& text = texts.at(i);
            const QByteArray what = text.text.toUtf8();
            const bool title = i == texts.size() - 1;
            const QFontMetricsF& drawn = title ? titleMetrics : metrics;
            const double along = text.upright ? text.box.height() : text.box.width();
            for (const QString& line : text.text.split(u'\n'))
                QVERIFY2(along + 0.01 >= drawn.horizontalAdvance(line), what.constData());
            QVERIFY2(chart.contains(text.box), what.constData());
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!text.box.intersects(texts.at(j).box),
                    (what + " / " + texts.at(j).text.toUtf8()).constData());
        }
        // Day labels stay out of the plot, under it.
        for (const TakingsLayout::Text& label : layout.dayLabels())
            QVERIFY(label.box.top() > layout.plot().bottom());
    }
}

void tst_TakingsLayout::barsStandForTheirTakings()
{
    const TakingsLayout layout(
        daysOf(true, 31), QApplication::font(), titleFont(), QSizeF(900, 520));
    QCOMPARE(layout.bars().size(), 31);
    // 635.50 yuan is the highest: the value axis runs to 800 in steps of 200.
    QCOMPARE(layout.valueLabels().last().text, QStringLiteral("800"));
    const QRectF plot = layout.plot();
    for (int i = 0; i < 31; ++i) {
        const QRectF bar = layout.bars().at(i);
        QCOMPARE(bar.bottom(), plot.bottom());
        QVERIFY(qAbs(bar.height() - plot.height() * (100.0 * (i % 7) + 35.5) / 800) < 0.01);
        QVERIFY(plot.contains(bar));
        if (i > 0)
            QVERIFY(bar.left() > layout.bars().at(i - 1).right());
    }
    // A period without takings: no bar stands, the axis still reads 0 … 100.
    TakingsLayout::Days none = daysOf(true, 5);
    none.yuan.fill(0);
    const TakingsLayout empty(none, QApplication::font(), titleFont(), QSizeF(900, 520));
    QCOMPARE(empty.valueLabels().last().text, QStringLiteral("100"));
    for (const QRectF& bar : empty.bars())
        QCOMPARE(bar.height(), 0.0);
}

void tst_TakingsLayout::pointerFindsTheDayDrawn_data()
{
    QTest::addColumn<bool>("bars");
    QTest::addColumn<int>("days");
    QTest::newRow("a month's bars") << true << 31;
    QTest::newRow("a year's line") << false << 122;
}

void tst_TakingsLayout::pointerFindsTheDayDrawn()
{
    QFETCH(bool, bars);
    QFETCH(int, days);
    const TakingsLayout layout(
        daysOf(bars, days), QApplication::font(), titleFont(), QSizeF(900, 520));
    for (int i = 0; i < days; ++i) {
        const QPointF drawn = layout.dayPoint(i);
        QVERIFY(layout.plot().adjusted(-0.01, -0.01, 0.01, 0.01).contains(drawn));
        QCOMPARE(layout.dayAt(drawn + QPointF(0.4, 1)), i);
        QCOMPARE(layout.dayAt(drawn + QPointF(-0.4, 1)), i);
    }
    // Under a day's bar, on its label, is still that day; off the plot is none.
    QCOMPARE(layout.dayAt(QPointF(layout.dayPoint(3).x(), layout.plot().bottom() + 5)), 3);
    QCOMPARE(layout.dayAt(QPointF(layout.plot().left() - 10, layout.plot().center().y())), -1);
    QCOMPARE(layout.dayAt(QPointF(layout.plot().center().x(), layout.plot().top() - 5)), -1);
}

QTEST_MAIN(tst_TakingsLayout)
#include "tst_TakingsLayout.moc"
