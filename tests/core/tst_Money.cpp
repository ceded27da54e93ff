/*
 * Checks Money, an amount held as a qint64 count of units, with 10000 units to the yuan, so "35"
 * parses to 350000. parseLeading reads the number at the start of a text and returns an empty
 * result when it overflows, where leading gives a zero Money instead. The three text forms round
 * to fen half away from zero. Plain arithmetic stops at the ends of the qint64 range, while the
 * checked variants report an overflow as an empty result.
 */
#include "Money.h"

#include <QTest>
#include <limits>

// Lets Money serve as a QTest column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Money)

class tst_Money : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void formats_data();
    void formats();
    void limits();
};

void tst_Money::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units"); // -1 stands for "too large"
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("whole") << "35" << qint64(350000);
    QTest::newRow("decimal") << "35.5" << qint64(355000);
    // The ideographic full stop is not a decimal point, so reading stops after 12, which gives
    // 120000.
    QTest::newRow("ideographic stop ends the number") << "12。5" << qint64(120000);
    QTest::newRow("letters") << "abc" << qint64(0);
    QTest::newRow("letters after") << "12abc" << qint64(120000);
    QTest::newRow("leading spaces") << "  7" << qint64(70000);
    QTest::newRow("negative") << "-15.5" << qint64(-155000);
    QTest::newRow("point first") << ".5" << qint64(5000);
    QTest::newRow("point last") << "5." << qint64(50000);
    QTest::newRow("full-width digits are not digits") << "１２" << qint64(0);
    // A fifth decimal rounds to the nearest unit: 0.00005 is half a unit and becomes 1, while
    // 1.23454 is 12345.4 units and becomes 12345.
    QTest::newRow("fifth decimal rounds up") << "0.00005" << qint64(1);
    QTest::newRow("fifth decimal rounds down") << "1.23454" << qint64(12345);
    // The qint64 maximum, 9223372036854775807 units, written with four decimals; one unit more
    // must overflow.
    QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
    QTest::newRow("one unit too large") << "922337203685477.5808" << qint64(-1);
    QTest::newRow("far too large") << "99999999999999999999999" << qint64(-1);
}

void tst_Money::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    const auto parsed = Money::parseLeading(text);
    if (units == -1) {
        QVERIFY(!parsed);
        QCOMPARE(Money::leading(text), Money());
    } else {
        QVERIFY(parsed);
        QCOMPARE(parsed->units(), units);
    }
}

void tst_Money::formats_data()
{
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("fixed2");
    QTest::addColumn<QString>("shortText");
    // plain shows the amount exactly without padding, fixed2 rounds to two decimals, and shortText
    // rounds to at most two decimals but keeps at least one, so 20 becomes "20.0".
    QTest::newRow("zero") << Money() << "0"
                          << "0.00"
                          << "0.0";
    QTest::newRow("whole") << Money::fromYuan(20) << "20"
                           << "20.00"
                           << "20.0";
    QTest::newRow("half") << Money::leading(u"12.5") << "12.5"
                          << "12.50"
                          << "12.5";
    QTest::newRow("two decimals") << Money::leading(u"7.25") << "7.25"
                                  << "7.25"
                                  << "7.25";
    QTest::newRow("rounds up") << Money::leading(u"3.456") << "3.456"
                               << "3.46"
                               << "3.46";
    QTest::newRow("half fen away from zero") << Money::leading(u"2.345") << "2.345"
                                             << "2.35"
                                             << "2.35";
    QTest::newRow("negative") << Money::leading(u"-15.5") << "-15.5"
                              << "-15.50"
                              << "-15.5";
    QTest::newRow("negative rounds away") << Money::leading(u"-0.005") << "-0.005"
                                          << "-0.01"
                                          << "-0.01";
    // -0.0001 rounds to zero fen and is printed without a minus sign.
    QTest::newRow("tiny negative") << Money::leading(u"-0.0001") << "-0.0001"
                                   << "0.00"
                                   << "0.0";
    QTest::newRow("four decimals") << Money::leading(u"12.3456") << "12.3456"
                                   << "12.35"
                                   << "12.35";
}

void tst_Money::formats()
{
    QFETCH(Money, amount);
    QFETCH(QString, plain);
    QFETCH(QString, fixed2);
    QFETCH(QString, shortText);
    QCOMPARE(amount.toPlainText(), plain);
    QCOMPARE(amount.toFixed2(), fixed2);
    QCOMPARE(amount.toShortText(), shortText);
    // Parsing the plain text gives back the same amount, so toPlainText loses nothing.
    QCOMPARE(Money::leading(amount.toPlainText()), amount);
}

void tst_Money::limits()
{
    const Money largest = Money::fromUnits(std::numeric_limits<qint64>::max());
    QCOMPARE(largest.toPlainText(), QStringLiteral("922337203685477.5807"));
    QVERIFY(!largest.checkedAdd(Money::fromUnits(1)));
    QCOMPARE(*largest.checkedAdd(Money::fromUnits(-1)), Money::fromUnits(largest.units() - 1));
    const Money smallest = Money::fromUnits(std::numeric_limits<qint64>::min());
    QCOMPARE(smallest.toPlainText(), QStringLiteral("-922337203685477.5808"));
    // Rounding at the ends of the range stays inside it.
    QCOMPARE(largest.toFixed2(), QStringLiteral("922337203685477.58"));
    // A fen is 100 units: the maximum, ending in 07, rounds down to ...800, and ...799 rounds up
    // to the same value without leaving the range.
    QCOMPARE(largest.roundedToFen(), Money::fromUnits(9223372036854775800));
    QCOMPARE(Money::fromUnits(9223372036854775799).roundedToFen(),
        Money::fromUnits(9223372036854775800));
    QCOMPARE(smallest.toFixed2(), QStringLiteral("-922337203685477.58"));
    // Arithmetic stops at the ends instead of wrapping round.
    QCOMPARE(largest + Money::fromUnits(1), largest);
    QCOMPARE(smallest - Money::fromUnits(1), smallest);
    QCOMPARE(smallest + Money::fromUnits(-1), smallest);
    // The minimum is one unit further from zero than the maximum, so negating it stops at the
    // maximum.
    QCOMPARE(-smallest, largest);
    QVERIFY(!smallest.checkedSubtract(Money::fromUnits(1)));
    QVERIFY(!largest.checkedMultiply(2));
    QCOMPARE(*Money::leading(u"12.5").checkedMultiply(3), Money::leading(u"37.5"));
    QCOMPARE(Money::fromDouble(35.5), Money::leading(u"35.5"));
    // 0.1 + 0.2 as a double is slightly above 0.3, but rounding to whole units gives 3000, the
    // same as "0.3".
    QCOMPARE(Money::fromDouble(0.1 + 0.2), Money::leading(u"0.3"));
}

QTEST_GUILESS_MAIN(tst_Money)
#include "tst_Money.moc"
