/*
 * Checks how CapitalsText::of writes a Money amount in Chinese capital numerals, driven by a table
 * of decimal strings. Each string is parsed with Money::leading and compared with the exact
 * expected text. The rows cover zero, fen-only amounts, zeros inside a four-digit group and
 * between groups, the 万 and 亿 group marks up to 万亿, rounding to the fen, and negative amounts.
 */
#include "CapitalsText.h"

#include <QTest>

class tst_CapitalsText : public QObject {
    Q_OBJECT

private slots:
    void capitals_data();
    void capitals();
};

void tst_CapitalsText::capitals_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    // "整" closes the text only when there are no fen: "35.5" ends in 伍角整 but "0.05" ends in 伍分. A
    // run of zeros collapses to a single 零, so 1050 gives 壹仟零伍拾.
    QTest::newRow("zero") << "0"
                          << "零元整";
    QTest::newRow("ten") << "10"
                         << "壹拾元整";
    QTest::newRow("typical") << "35.5"
                             << "叁拾伍元伍角整";
    QTest::newRow("fen only") << "0.05"
                              << "伍分";
    QTest::newRow("jiao and fen") << "0.55"
                                  << "伍角伍分";
    QTest::newRow("zero jiao") << "1.05"
                               << "壹元零伍分";
    QTest::newRow("zero inside") << "1005"
                                 << "壹仟零伍元整";
    QTest::newRow("zeros inside") << "1050"
                                  << "壹仟零伍拾元整";
    QTest::newRow("ten thousand and five") << "10005"
                                           << "壹万零伍元整";
    QTest::newRow("hundred thousand") << "100000"
                                      << "壹拾万元整";
    QTest::newRow("group without thousands") << "100100"
                                             << "壹拾万零壹佰元整";
    QTest::newRow("group closing in zero") << "10501000"
                                           << "壹仟零伍拾万壹仟元整";
    // An empty ten-thousands group between 亿 and the units still leaves one 零 behind.
    QTest::newRow("empty ten-thousands group") << "100001000"
                                               << "壹亿零壹仟元整";
    QTest::newRow("hundred million") << "100000000"
                                     << "壹亿元整";
    QTest::newRow("all places") << "987654321.98"
                                << "玖亿捌仟柒佰陆拾伍万肆仟叁佰贰拾壹元玖角捌分";
    QTest::newRow("trillion") << "1000000000000"
                              << "壹万亿元整";
    QTest::newRow("largest a charge can hold")
        << "14999999999985"
        << "壹拾肆万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰捌拾伍元整";
    QTest::newRow("ten thousand hundred-millions and one") << "1000100000000"
                                                           << "壹万零壹亿元整";
    QTest::newRow("trillion and ten thousand") << "1000000010000"
                                               << "壹万亿零壹万元整";
    // Rounding happens before writing: 12.345 becomes 12.35 and 0.999 becomes a whole yuan. -0.001
    // rounds to zero, so no 负 sign is written.
    QTest::newRow("rounds to fen") << "12.345"
                                   << "壹拾贰元叁角伍分";
    QTest::newRow("rounds up to a jiao") << "0.999"
                                         << "壹元整";
    QTest::newRow("negative") << "-15.5"
                              << "负壹拾伍元伍角整";
    QTest::newRow("tiny negative rounds to zero") << "-0.001"
                                                  << "零元整";
}

void tst_CapitalsText::capitals()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(CapitalsText::of(Money::leading(amount)), text);
}

QTEST_GUILESS_MAIN(tst_CapitalsText)
#include "tst_CapitalsText.moc"
