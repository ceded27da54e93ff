// One receipt of each layout printed through a real printer driver into a PDF file, whose
// text positions, read back, stand where the layout puts them to within half a millimetre.
#include "PdfText.h"
#include "SettingKeys.h"
#include "TblPrint.h"
#include "TestEnvironment.h"
#include "UiFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProcess>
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
    void faceNamesComeOutInTheirKindOfFace_data();
    void faceNamesComeOutInTheirKindOfFace();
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

namespace {

// A layout's two rows: on plain paper at full size, where captions and data must stand,
// and on its pre-printed form at 80 %, where the data stand scaled and the captions are
// left out.
void addLayout(const char* name, int mode, int style, Geometry geometry, QList<WordAt> captions,
    QList<WordAt> data)
{
    QTest::addRow("%s", name) << mode << style << 1.0 << false << geometry << captions + data
                              << QStringList {};
    QStringList absent;
    for (const WordAt& caption : captions)
        absent << caption.text;
    QTest::addRow("%s, pre-printed, 80 %%", name)
        << mode << style << 0.8 << true << geometry << data << absent;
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

    addLayout("default", 1, 0, {},
        { left("单号:", 0, 14), middle("医疗机构收费发票凭据(可设置)", 40, 5) },
        { left("803151", 9, 14), left("张小明", 38, 14), left("08-03-15", 63, 14),
            left("疫苗款", 7, 28), left("其它", 7, 33), right("20.0", 75, 28),
            right("15.5", 75, 33), left("叁拾伍元伍角整", 12, 74), left("王会计", 62, 83) });
    addLayout("Guangdong 2003", 1, 2, {}, { left("系", 0, 9), left("广", 28, 0) },
        { left("803151", 15, 9), left("2008", 50, 9), left("张小明", 16, 15),
            // 疫苗款 fits no fee row: a free line with its amount beside it.
            left("疫苗款", 2, 42), money("20.00", 31, 42), money("15.50", 135, 52.8),
            money("35.50", 125, 69), left("王会计", 120, 80) });
    addLayout("Tongxiang", 1, 12, {},
        { left("报核联:(A-1)", 85, 15), left("报核联:(A-2)", 134, 15), left("合计:", 13, 86) },
        { left("2008", 39, 25), left("叁拾伍元伍角整", 27, 86), left("单号:803151", 50, 93),
            // 疫苗款 and 其它 both go to the 其它 row.
            left("35.50", 58, 79) });
    addLayout("Shanghai clinic", 1, 13, { 1.1 },
        { left("门诊号:", 59, 15), left("收款单位收费章:", 10, 64) },
        { left("803151", 73, 15), left("张小明", 20, 15), left("疫苗款", 12, 28),
            left("20.0", 43, 28), left("15.5", 43, 33), left("35.50", 118, 55),
            left("收款人:王会计", 90, 64),
            left("本单据白色交病人,红色交财务,黄色存根(取消本行字请在预览界面选中‘取消附加信息’", 8,
                68) });
    addLayout("Datong outpatient", 1, 9, { 1, 0, -15 },
        { left("电脑单号:", 13, 25), left("费用清单", 33, 85) },
        { left("803151", 30, 25), left("叁拾伍元伍角整", 35, 72), left("其它:", 43, 66) });
    addLayout("Datong inpatient", 2, 9, { 1.12 },
        { left("科别:", 14, 11), left("工作单位或住址:", 57, 22) },
        { left("内科", 27, 11), left("803151", 27, 16), left("张小明", 26, 22),
            left("城关镇", 88, 22), left("-100.00", 144, 42), left("其它:", 101, 62),
            left("王会计", 125, 76) });
    addLayout("Xinjiang", 1, 14, { 1.12, 0, 25 },
        { left("收据号:", 31, -4), left("丢失不补", 5, 45), left("凃改无效", 36, 45) },
        { left("城关镇", 10, -8), left("张小明", 10, -4), left("803151", 42, -4),
            left("疫苗款", 5, 9), right("20.0", 45, 9), right("叁拾伍元伍角整", 47, 39),
            left("2008/03/15", 36, 55), left("王会计", 12, 55) });
    addLayout("Hengyang small", 1, 10, {},
        { left("单号:", 30, 7), left("项目名称", 8, 17), left("大写:", 2, 71.2) },
        { left("803151", 40, 7), left("张小明", 10, 11), left("2008", 25, 11),
            right("35.50", 45, 65), left("疫苗款", 5, 24), right("20.0", 45, 24),
            left("王会计", 9, 77) });
    // The deposit slip has no pre-printed variant: its captions print on every form.
    const QList<WordAt> slip { left("住院号:ZY2008015", 0, 9), left("(不作报销)", 50, 9),
        left("NO.Y0801", 90, 9), left("2008年03月15日", 15, 19), left("500.00", 70, 19),
        left("张小明", 15, 32), left("制票人:", 15, 58), left("李出纳", 95, 58),
        left("预", 136, 14) };
    QTest::newRow("deposit slip") << 3 << 2 << 1.0 << false << Geometry {} << slip
                                  << QStringList {};
    QTest::newRow("deposit slip, pre-printed, 80 %")
        << 3 << 2 << 0.8 << true << Geometry {} << slip << QStringList {};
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
    const auto receipt = { "803151", "张小明", "叁拾伍元伍角整", "王会计", "", "", "疫苗款", "20.0",
        "其它", "15.5" };
    const auto slip = { "Y0801", "ZY2008015", "500.00", "0", "张小明", "", "3-12", "", "伍佰元整",
        "王会计", "李出纳", "预交款项" };
    for (const char* entry : mode == 3 ? slip : receipt)
        job.cContent.append(QString::fromUtf8(entry));
    job.inpatient = { QDate(2008, 3, 1), QDate(2008, 3, 14), QStringLiteral("内科"),
        QStringLiteral("城关镇"), Money::fromYuan(100), {}, {} };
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

void tst_PrintPdf::faceNamesComeOutInTheirKindOfFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("sans"); // a sans (黑体-like) face, or a Song one
    for (const char* sans : { "黑体", "SimHei", "微软雅黑", "Microsoft YaHei" })
        QTest::newRow(sans) << QString::fromUtf8(sans) << true;
    for (const char* song : { "宋体", "SimSun" })
        QTest::newRow(song) << QString::fromUtf8(song) << false;
}

void tst_PrintPdf::faceNamesComeOutInTheirKindOfFace()
{
    QFETCH(QString, face);
    QFETCH(bool, sans);
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("needs the Noto Sans CJK faces (fonts-noto-cjk)");
    TestEnvironment env(false);
    SettingKeys::fontName.write(env.settings, face);
    SettingKeys::titleFontName.write(env.settings, face);
    TblPrint job(env.ctx);
    for (const char* entry :
        { "803151", "张小明", "叁拾伍元伍角整", "王会计", "", "", "疫苗款", "20.0" })
        job.cContent.append(QString::fromUtf8(entry));
    job.iPrintMode = 1;
    job.bWithPrinter = true;
    job.doPrint(0);
    // The faces embedded in the PDF, by their names (after the table's ruled line).
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), { env.printedPdf() });
    QVERIFY(fonts.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n');
    QStringList embedded;
    for (const QString& line : lines.mid(2)) {
        if (!line.trimmed().isEmpty())
            embedded << line.section(u' ', 0, 0);
    }
    QVERIFY(!embedded.isEmpty());
    for (const QString& name : std::as_const(embedded)) {
        const bool isSans
            = name.contains(QStringLiteral("Sans")) || name.contains(QStringLiteral("Hei"));
        QVERIFY2(isSans == sans, qPrintable(embedded.join(u' ')));
    }
}

QTEST_MAIN(tst_PrintPdf)
#include "tst_PrintPdf.moc"
