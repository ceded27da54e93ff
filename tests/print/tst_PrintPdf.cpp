// One receipt of each layout printed through a real printer driver into a PDF file, whose
// text positions, read back, stand where the layout puts them to within half a millimetre.
#include "PdfText.h"
#include "SettingKeys.h"
#include "TblPrint.h"
#include "TestEnvironment.h"
#include "UiFonts.h"

#include <QApplication>
#include <QTest>

class tst_PrintPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiFonts::install(); }
    void defaultLayout();
    void guangdongLayout();

private:
    QList<PdfWord> printReceipt(TestEnvironment& env, int style);
};

namespace {

constexpr double tolerance = 0.5; // millimetres

#define QCOMPARE_MM(actual, expected)                                                              \
    QVERIFY2(qAbs((actual) - (expected)) <= tolerance,                                             \
        qPrintable(QStringLiteral("%1 mm is not %2 mm").arg(actual, 0, 'f', 3).arg(expected)))

const PdfWord& word(const QList<PdfWord>& words, const QString& text)
{
    static const PdfWord missing { QStringLiteral("<missing>"), -100, -100, -100, -100 };
    const PdfWord* found = findWord(words, text);
    if (!found)
        qWarning("not in the PDF: %s", qPrintable(text));
    return found ? *found : missing;
}

} // namespace

QList<PdfWord> tst_PrintPdf::printReceipt(TestEnvironment& env, int style)
{
    SettingKeys::printStyle.write(env.settings, QString::number(style));
    SettingKeys::printModeSetting(1, QStringLiteral("sngLeft"))
        .write(env.settings, QStringLiteral("12"));
    SettingKeys::printModeSetting(1, QStringLiteral("sngTop"))
        .write(env.settings, QStringLiteral("8"));
    env.ctx.sOperator = QStringLiteral("王会计");
    TblPrint job(env.ctx);
    for (const char* entry : { "803151", "张小明", "叁拾伍元伍角整", "王会计", "", "", "疫苗款",
             "20.0", "其它", "15.5" })
        job.cContent.append(QString::fromUtf8(entry));
    env.printState.dblTotal = Money::leading(u"35.5");
    job.iPrintMode = 1;
    job.bWithPrinter = true;
    job.doPrint(0);
    return readPdfWords(env.printedPdf());
}

void tst_PrintPdf::defaultLayout()
{
    TestEnvironment env(false);
    const QList<PdfWord> words = printReceipt(env, 0);
    QVERIFY(!words.isEmpty());
    const double left = 12, top = 8;
    QCOMPARE_MM(word(words, QStringLiteral("803151")).left, left + 9);
    QCOMPARE_MM(word(words, QStringLiteral("803151")).top, top + 14);
    QCOMPARE_MM(word(words, QStringLiteral("张小明")).left, left + 38);
    QCOMPARE_MM(word(words, QStringLiteral("08-03-15")).left, left + 63);
    QCOMPARE_MM(word(words, QStringLiteral("疫苗款")).left, left + 7);
    QCOMPARE_MM(word(words, QStringLiteral("疫苗款")).top, top + 28);
    QCOMPARE_MM(word(words, QStringLiteral("其它")).top, top + 33);
    QCOMPARE_MM(word(words, QStringLiteral("20.0")).right, left + 75);
    QCOMPARE_MM(word(words, QStringLiteral("15.5")).right, left + 75);
    QCOMPARE_MM(word(words, QStringLiteral("叁拾伍元伍角整")).left, left + 12);
    QCOMPARE_MM(word(words, QStringLiteral("叁拾伍元伍角整")).top, top + 74);
    QCOMPARE_MM(word(words, QStringLiteral("王会计")).left, left + 62);
    QCOMPARE_MM(word(words, QStringLiteral("王会计")).top, top + 83);
    const PdfWord& title = word(words, QStringLiteral("医疗机构收费发票凭据(可设置)"));
    QCOMPARE_MM((title.left + title.right) / 2, left + 40);
    QCOMPARE_MM(title.top, top + 5);
}

void tst_PrintPdf::guangdongLayout()
{
    TestEnvironment env(false);
    const QList<PdfWord> words = printReceipt(env, 2);
    QVERIFY(!words.isEmpty());
    const double left = 12, top = 8;
    QCOMPARE_MM(word(words, QStringLiteral("803151")).left, left + 15);
    QCOMPARE_MM(word(words, QStringLiteral("803151")).top, top + 9);
    QCOMPARE_MM(word(words, QStringLiteral("2008")).left, left + 50);
    QCOMPARE_MM(word(words, QStringLiteral("张小明")).left, left + 16);
    QCOMPARE_MM(word(words, QStringLiteral("张小明")).top, top + 15);
    // 疫苗款 fits no fee row: a free line, its amount ending 10 mm (567 twips) right of x = 31.
    QCOMPARE_MM(word(words, QStringLiteral("疫苗款")).left, left + 2);
    QCOMPARE_MM(word(words, QStringLiteral("疫苗款")).top, top + 42);
    QCOMPARE_MM(word(words, QStringLiteral("20.00")).right, left + 31 + 10);
    QCOMPARE_MM(word(words, QStringLiteral("15.50")).right, left + 135 + 10);
    QCOMPARE_MM(word(words, QStringLiteral("15.50")).top, top + 52.8);
    QCOMPARE_MM(word(words, QStringLiteral("35.50")).right, left + 125 + 10);
    QCOMPARE_MM(word(words, QStringLiteral("王会计")).left, left + 120);
    QCOMPARE_MM(word(words, QStringLiteral("王会计")).top, top + 80);
    QCOMPARE_MM(word(words, QStringLiteral("系")).left, left + 0);
    QCOMPARE_MM(word(words, QStringLiteral("广")).left, left + 28);
}

QTEST_MAIN(tst_PrintPdf)
#include "tst_PrintPdf.moc"
