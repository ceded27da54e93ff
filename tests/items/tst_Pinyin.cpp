/*
 * Checks the pinyin code builder. Cp936::codeOf gives a character's signed 16-bit code in code
 * page 936, GetPYSyllable finds the PYTable syllable whose range holds that code, and GetPYM keeps
 * the first letter of each syllable. Characters with codes 1 to 127 pass through unchanged.
 * Characters with no syllable, characters outside the code page and full-width forms drop out. The
 * table tests pin its size, its strictly rising start codes and where each initial letter begins.
 */
#include "Cp936.h"
#include "Pinyin.h"

#include <QTest>

class tst_Pinyin : public QObject {
    Q_OBJECT

private slots:
    void codesOfTexts_data();
    void codesOfTexts();
    void syllablesOfCodes_data();
    void syllablesOfCodes();
    void characterCodes();
    void tableStartsEachLetterWhereTheStandardDoes();
    void everyCharacterGivesAtMostOneLetter();
};

void tst_Pinyin::codesOfTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    // 啊 and 座 have the lowest and highest codes that still give a syllable, -20319 and -10247.
    QTest::newRow("啊, lower bound") << QStringLiteral("啊") << QStringLiteral("a");
    QTest::newRow("座, upper bound") << QStringLiteral("座") << QStringLiteral("z");
    QTest::newRow("澳, just below ba") << QStringLiteral("澳") << QStringLiteral("a");
    QTest::newRow("芭, start of ba") << QStringLiteral("芭") << QStringLiteral("b");
    QTest::newRow("病, inside bing") << QStringLiteral("病") << QStringLiteral("b");
    // 亍 has code -10079, above the upper bound of -10247, so it gives no letter.
    QTest::newRow("亍, second level") << QStringLiteral("亍") << QString();
    // The bracket's code, -23640, lies below the first start of -20319.
    QTest::newRow("full-width bracket") << QStringLiteral("（") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ASCII unchanged") << QStringLiteral("Abc 123-x") << QStringLiteral("Abc 123-x");
    QTest::newRow("乙肝疫苗10") << QStringLiteral("乙肝疫苗10") << QStringLiteral("ygym10");
    QTest::newRow("BCG卡介苗") << QStringLiteral("BCG卡介苗") << QStringLiteral("BCGkjm");
    // Blanks and digits stay in place between the letters.
    QTest::newRow("blank stays") << QStringLiteral("五联疫苗 1剂") << QStringLiteral("wlym 1j");
    // The full-width brackets and μ produce nothing, leaving the letters, 10 and g.
    QTest::newRow("full-width forms vanish")
        << QStringLiteral("乙肝疫苗（10μg）") << QStringLiteral("ygym10g");
    QTest::newRow("狂犬病疫苗") << QStringLiteral("狂犬病疫苗") << QStringLiteral("kqbym");
    QTest::newRow("only full-width symbols") << QStringLiteral("（）【】，。") << QString();
    // Characters code page 936 lacks are left out, never turned into the wildcard "?".
    QTest::newRow("outside the code page") << QStringLiteral("😀乙肝") << QStringLiteral("yg");
    // € is kept as itself, just as code 128 gives € below.
    QTest::newRow("single-byte euro") << QStringLiteral("€5") << QStringLiteral("€5");
    // A lone surrogate and NUL both give nothing, so only 苗 yields a letter.
    QTest::newRow("lone surrogate and NUL")
        << (QString(QChar(0xD800)) + QChar(0) + QStringLiteral("苗")) << QStringLiteral("m");
}

void tst_Pinyin::codesOfTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(GetPYM(text), code);
}

void tst_Pinyin::syllablesOfCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("syllable");
    // Codes from -20319 to -10247 map to the syllable with the greatest start not above the code.
    // Codes 1 to 127 map to the character of that code, 128 maps to €, and all others give
    // nothing.
    QTest::newRow("first start") << -20319 << QStringLiteral("a");
    QTest::newRow("below the range") << -20320 << QString();
    QTest::newRow("last start") << -10254 << QStringLiteral("zuo");
    // -10255 is one below the last start, so it still belongs to zun.
    QTest::newRow("just below last start") << -10255 << QStringLiteral("zun");
    QTest::newRow("upper bound") << -10247 << QStringLiteral("zuo");
    QTest::newRow("above the range") << -10246 << QString();
    QTest::newRow("equal to a start code") << -20283 << QStringLiteral("ba");
    QTest::newRow("between bing and bo") << -19807 << QStringLiteral("bing");
    QTest::newRow("lv before luan") << -15670 << QStringLiteral("lv");
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("one") << 1 << QString(QChar(1));
    QTest::newRow("127") << 127 << QString(QChar(127));
    QTest::newRow("128, the euro") << 128 << QStringLiteral("€");
    // 159 and 160 give nothing, unlike the single-byte codes below them.
    QTest::newRow("159, a lead byte") << 159 << QString();
    QTest::newRow("160") << 160 << QString();
    QTest::newRow("most negative") << -32768 << QString();
    QTest::newRow("most positive") << 32767 << QString();
}

void tst_Pinyin::syllablesOfCodes()
{
    QFETCH(int, code);
    QFETCH(QString, syllable);
    // The int column is narrowed to qint16, and every row's value fits.
    QCOMPARE(GetPYSyllable(qint16(code)), syllable);
}

void tst_Pinyin::characterCodes()
{
    // Two-byte characters come out negative, an ASCII letter comes out as its own value, and a
    // character outside the code page gives nullopt.
    QCOMPARE(Cp936::codeOf(U'啊'), qint16(-20319));
    QCOMPARE(Cp936::codeOf(U'座'), qint16(-10247));
    QCOMPARE(Cp936::codeOf(U'病'), qint16(-19807));
    QCOMPARE(Cp936::codeOf(U'亍'), qint16(-10079));
    QCOMPARE(Cp936::codeOf(U'（'), qint16(-23640));
    QCOMPARE(Cp936::codeOf(U'A'), qint16(65));
    QCOMPARE(Cp936::codeOf(U'😀'), std::nullopt);
}

void tst_Pinyin::tableStartsEachLetterWhereTheStandardDoes()
{
    const auto table = PYTable();
    // The table has 396 syllables. The loop then checks that each start code is above the one
    // before, naming the syllable where the order breaks.
    QCOMPARE(table.size(), size_t(396));
    QHash<QChar, int> firstOfLetter;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            QVERIFY2(table[i - 1].startCode < table[i].startCode, table[i].syllable);
        // Only the first entry for each letter is kept, which by the rising order is its lowest
        // start.
        const QChar letter = QLatin1Char(table[i].syllable[0]);
        if (!firstOfLetter.contains(letter))
            firstOfLetter.insert(letter, table[i].startCode);
    }
    const QHash<QChar, int> expected { { u'a', -20319 }, { u'b', -20283 }, { u'c', -19775 },
        { u'd', -19218 }, { u'e', -18710 }, { u'f', -18526 }, { u'g', -18239 }, { u'h', -17922 },
        { u'j', -17417 }, { u'k', -16474 }, { u'l', -16212 }, { u'm', -15640 }, { u'n', -15165 },
        { u'o', -14922 }, { u'p', -14914 }, { u'q', -14630 }, { u'r', -14149 }, { u's', -14090 },
        { u't', -13318 }, { u'w', -12838 }, { u'x', -12556 }, { u'y', -11847 }, { u'z', -11055 } };
    // The expected map has no i, u or v, so no syllable may begin with them.
    QCOMPARE(firstOfLetter, expected);
}

void tst_Pinyin::everyCharacterGivesAtMostOneLetter()
{
    int letters = 0;
    // Walks every code point up to 0xFFFF, surrogates included, one character at a time.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString text = QString::fromUcs4(&c, 1);
        const QString code = GetPYM(text);
        // 1 to 127 must come back unchanged. Any other character gives nothing, stays as it is, or
        // gives exactly one lowercase initial that is not i, u or v.
        if (c > 0 && c < 128) {
            QCOMPARE(code, text);
        } else if (!code.isEmpty() && code != text) {
            QCOMPARE(code.size(), 1);
            QVERIFY2(code.at(0) >= u'a' && code.at(0) <= u'z', qPrintable(text));
            QVERIFY(!QStringLiteral("iuv").contains(code.at(0)));
            ++letters;
        }
    }
    // The 3755 first-level characters, and GBK's additions whose codes fall between them.
    QVERIFY(letters >= 3755);
}

QTEST_GUILESS_MAIN(tst_Pinyin)
#include "tst_Pinyin.moc"
