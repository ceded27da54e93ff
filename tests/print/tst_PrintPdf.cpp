// One receipt of each layout printed through a real printer driver into a PDF file, whose
// text positions, read back, stand where the layout puts them to within half a millimetre.
#include "PdfText.h"
#include "SettingKeys.h"
#include "TblPrint.h"
#include "TestEnvironment.h"
#include "UiFonts.h"

#include <QApplication>
#include <QTest>

namespace {

// Where a word must stand, in the layout's own millimetres from the margin corner: its
// left edge, right edge or middle at x and its top at y. Money-mode amounts end a fixed
// 10 mm (567 twips) beyond their x, whatever the scale: `fixedMm` carries that.
struct WordAt {
    enum Edge { Left, Right, Middle };
    QString text;
    double x;
    double y;
    Edge edge = Left;
    double fixedMm = 0;
};

// The geometry of a layout: its millimetre in paper millimetres and where its origin lies
// from the margin corner.
struct Geometry {
    double unit = 1;
    double originX = 0;
    double originY = 0;
};

} // namespace

Q_DECLARE_METATYPE(QList<WordAt>)
Q_DECLARE_METATYPE(Geometry)

class tst_PrintPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UiFonts::install(); }
    void receipt_data();
    void receipt();
};

namespace {

constexpr double tolerance = 0.5; // millimetres
constexpr double marginLeft = 12;
constexpr double marginTop = 8;

WordAt left(const char* text, double x, double y)
{
    return { QString::fromUtf8(text), x, y };
}

WordAt right(const char* text, double x, double y)
{
    return { QString::fromUtf8(text), x, y, WordAt::Right };
}

WordAt middle(const char* text, double x, double y)
{
    return { QString::fromUtf8(text), x, y, WordAt::Middle };
}

// An amount printed in money mode at x: it ends 567 twips (10 mm) to the right of x.
WordAt money(const char* text, double x, double y)
{
    return { QString::fromUtf8(text), x, y, WordAt::Right, 10 };
}

} // namespace

void tst_PrintPdf::receipt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("scale"); // 1: scaled printing off
    QTest::addColumn<bool>("preprinted");
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<QList<WordAt>>("words");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("default") << 1 << 0 << 1.0 << false << Geometry {}
                             << QList<WordAt> { left("803151", 9, 14), left("张小明", 38, 14),
                                    left("08-03-15", 63, 14), left("疫苗款", 7, 28),
                                    left("其它", 7, 33), right("20.0", 75, 28),
                                    right("15.5", 75, 33), left("叁拾伍元伍角整", 12, 74),
                                    left("王会计", 62, 83), left("单号:", 0, 14),
                                    middle("医疗机构收费发票凭据(可设置)", 40, 5) }
                             << QStringList {};
    QTest::newRow("Guangdong 2003")
        << 1 << 2 << 1.0 << false << Geometry {}
        << QList<WordAt> { left("803151", 15, 9), left("2008", 50, 9), left("张小明", 16, 15),
               // 疫苗款 fits no fee row: a free line with its amount beside it.
               left("疫苗款", 2, 42), money("20.00", 31, 42), money("15.50", 135, 52.8),
               money("35.50", 125, 69), left("王会计", 120, 80), left("系", 0, 9),
               left("广", 28, 0) }
        << QStringList {};
}

void tst_PrintPdf::receipt()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(double, scale);
    QFETCH(bool, preprinted);
    QFETCH(Geometry, geometry);
    QFETCH(QList<WordAt>, words);
    QFETCH(QStringList, absent);

    TestEnvironment env(false);
    const auto modeSetting = [&](const char* key, const QString& value) {
        SettingKeys::printModeSetting(mode, QLatin1String(key)).write(env.settings, value);
    };
    SettingKeys::printStyle.write(env.settings, QString::number(style));
    modeSetting("sngLeft", QString::number(marginLeft));
    modeSetting("sngTop", QString::number(marginTop));
    modeSetting("bBiLi", scale == 1 ? QStringLiteral("False") : QStringLiteral("True"));
    modeSetting("sngBi", QString::number(scale));
    modeSetting("bTaoDa", preprinted ? QStringLiteral("True") : QStringLiteral("False"));
    env.ctx.sOperator = QStringLiteral("王会计");
    TblPrint job(env.ctx);
    for (const char* entry : { "803151", "张小明", "叁拾伍元伍角整", "王会计", "", "", "疫苗款",
             "20.0", "其它", "15.5" })
        job.cContent.append(QString::fromUtf8(entry));
    env.printState.dblTotal = Money::leading(u"35.5");
    job.iPrintMode = mode;
    job.bWithPrinter = true;
    job.doPrint(0);

    const QList<PdfWord> printed = readPdfWords(env.printedPdf());
    QVERIFY(!printed.isEmpty());
    const auto onPaperX
        = [&](double x) { return (marginLeft + geometry.originX + x) * geometry.unit * scale; };
    const auto onPaperY
        = [&](double y) { return (marginTop + geometry.originY + y) * geometry.unit * scale; };
    for (const WordAt& expected : words) {
        const PdfWord* word = findWord(printed, expected.text);
        QVERIFY2(word, qPrintable(QStringLiteral("not in the PDF: ") + expected.text));
        const double x = expected.edge == WordAt::Left ? word->left
            : expected.edge == WordAt::Right           ? word->right
                                                       : (word->left + word->right) / 2;
        const double wantedX = onPaperX(expected.x) + expected.fixedMm;
        QVERIFY2(qAbs(x - wantedX) <= tolerance,
            qPrintable(QStringLiteral("%1: x %2 mm, not %3 mm")
                           .arg(expected.text)
                           .arg(x, 0, 'f', 2)
                           .arg(wantedX, 0, 'f', 2)));
        QVERIFY2(qAbs(word->top - onPaperY(expected.y)) <= tolerance,
            qPrintable(QStringLiteral("%1: y %2 mm, not %3 mm")
                           .arg(expected.text)
                           .arg(word->top, 0, 'f', 2)
                           .arg(onPaperY(expected.y), 0, 'f', 2)));
    }
    for (const QString& text : absent)
        QVERIFY2(!findWord(printed, text), qPrintable(text + QStringLiteral(" was printed")));
}

QTEST_MAIN(tst_PrintPdf)
#include "tst_PrintPdf.moc"
