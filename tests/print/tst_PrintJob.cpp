/*
 * Qt Test cases for the receipt printing path: how a print mode and style pick a layout, how each
 * layout draws onto a recording surface, and how PrintSettings loads and saves per-mode and
 * per-style values. Settings tests either write raw strings through SettingKeys and then call
 * LoadPrintSet, or call SaveSet and read the stored strings back. Job tests run a TblPrint against
 * a TestEnvironment and inspect the shared print state, the prompts and the PDF it leaves. The
 * last cases check the money formatting of PrintAt, the capital-digit boxes of CapitalDigits and
 * the item list of ReceiptContent.
 */
#include "CapitalDigits.h"
#include "LayoutFixture.h"
#include "NoPrinters.h"
#include "PrintSettings.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "TblPrint.h"
#include "TestEnvironment.h"

#include <QFileInfo>

// QTest runs each private slot as a test; a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class tst_PrintJob : public QObject {
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
    void eachStyleDrawsItsLayout_data();
    void eachStyleDrawsItsLayout();
    void settingsDefaults();
    void settingsPerModeAndBadValues();
    void saveSetStoresWhatTheWindowChanges();
    void twoProgramsKeepEachOthersPrintSettings();
    void formSettingsPerStyle();
    void jobScaleAndCover_data();
    void jobScaleAndCover();
    void jobWithoutAPrinterSaysSo();
    void printAtMoneyMode_data();
    void printAtMoneyMode();
    void capitalDigitBoxes_data();
    void capitalDigitBoxes();
    void contentPairs();
};

using L = basPrint::Layout;
// Needed so the layout enum can be a QTest column and a QFETCH target; QTest::addColumn rejects
// types that are not registered metatypes.
Q_DECLARE_METATYPE(basPrint::Layout)

void tst_PrintJob::dispatch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<L>("layout");
    // Modes 1 and 2 choose by style; every row with another mode (0, 3, 7) expects the deposit
    // slip whatever the style, even 0 or 14.
    QTest::newRow("default") << 1 << 0 << L::Default;
    QTest::newRow("Guangdong old: default") << 1 << 1 << L::Default;
    QTest::newRow("Guangdong 2003") << 1 << 2 << L::Guangdong2003;
    QTest::newRow("Guangdong 2003 inpatient") << 2 << 2 << L::Guangdong2003;
    // Styles with no layout of their own fall back to the default layout in mode 1.
    for (int style : { 3, 4, 5, 6, 7, 8, 11 })
        QTest::addRow("style %d: default", style) << 1 << style << L::Default;
    QTest::newRow("Datong outpatient") << 1 << 9 << L::DatongOutpatient;
    QTest::newRow("Datong inpatient") << 2 << 9 << L::DatongInpatient;
    QTest::newRow("Hengyang small") << 2 << 10 << L::HengyangSmall;
    QTest::newRow("Tongxiang") << 1 << 12 << L::Tongxiang;
    QTest::newRow("Shanghai") << 1 << 13 << L::ShanghaiClinic;
    QTest::newRow("Xinjiang") << 1 << 14 << L::XinjiangPages;
    // Styles past the end of the list and negative ones both fall back to Default rather than
    // failing.
    QTest::newRow("outside the list") << 1 << 15 << L::Default;
    QTest::newRow("negative") << 2 << -1 << L::Default;
    QTest::newRow("deposit mode 3") << 3 << 2 << L::DepositSlip;
    QTest::newRow("deposit mode 0") << 0 << 0 << L::DepositSlip;
    QTest::newRow("deposit mode 7") << 7 << 14 << L::DepositSlip;
}

void tst_PrintJob::dispatch()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(L, layout);
    QCOMPARE(basPrint::layoutFor(mode, style), layout);
    // Checked on every row; the preview's style list in tst_PrintPreview::styleChoice also holds
    // 15 entries.
    QCOMPARE(basPrint::styleNames().size(), 15);
}

void tst_PrintJob::eachStyleDrawsItsLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("caption"); // a caption only that layout prints
    // Shared because style 11 has no layout of its own and draws the default one.
    const QString defaultCaption = QStringLiteral("项 目 名 称");
    QTest::newRow("default") << 1 << 0 << defaultCaption;
    QTest::newRow("Guangdong 2003") << 1 << 2 << QStringLiteral("系 列 号:");
    QTest::newRow("Datong outpatient") << 1 << 9 << QStringLiteral("电脑单号:");
    QTest::newRow("Datong inpatient") << 2 << 9 << QStringLiteral("工作单位或住址:");
    // Mode 1 here, while the dispatch rows pair style 10 with mode 2; both modes reach the small
    // Hengyang layout.
    QTest::newRow("Hengyang small") << 1 << 10 << QStringLiteral("项目名称");
    QTest::newRow("Hengyang: the default layout") << 1 << 11 << defaultCaption;
    QTest::newRow("Tongxiang") << 1 << 12 << QStringLiteral("报核联:(A-1)");
    QTest::newRow("Shanghai clinic") << 2 << 13 << QStringLiteral("收款单位收费章:");
    QTest::newRow("Xinjiang") << 1 << 14 << QStringLiteral("凃改无效");
    // Mode 3 wins over style 12, as in the dispatch rows, so the deposit slip is drawn.
    QTest::newRow("deposit slip") << 3 << 12 << QStringLiteral("(不作报销）");
}

void tst_PrintJob::eachStyleDrawsItsLayout()
{
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(QString, caption);
    // The fixture's state must be set before draw, which reads mode and style to pick the layout
    // and records the text into f.surface.
    LayoutFixture f;
    f.state.iPrintMode = mode;
    f.state.PrintStyle = qint16(style);
    f.addItems({ { "疫苗款", "20.0" } });
    f.draw();
    QVERIFY(f.surface.find(caption));
}

void tst_PrintJob::settingsDefaults()
{
    LayoutFixture f;
    PrintState state;
    state.iPrintMode = 1;
    // An empty store yields the defaults below: 10 mm margins, scale factor 1, every switch off,
    // style 0.
    PrintSettings::LoadPrintSet(state, f.settings);
    QCOMPARE(state.sngLeft, 10.0);
    QCOMPARE(state.sngTop, 10.0);
    QCOMPARE(state.sngBi, 1.0);
    QVERIFY(!state.bTaoDa && !state.bBiLi && !state.bSale);
    QCOMPARE(state.PrintStyle, qint16(0));
    QCOMPARE(state.sFontName, QStringLiteral("宋体"));
    QCOMPARE(state.sTitleFontName, QStringLiteral("宋体"));
    QCOMPARE(state.sTitle, QStringLiteral("医疗机构收费发票凭据(可设置)"));
}

void tst_PrintJob::settingsPerModeAndBadValues()
{
    LayoutFixture f;
    // Each mode keeps its own copy of a key, so mode 1 and mode 2 get different left margins.
    SettingKeys::printModeSetting(1, QStringLiteral("sngLeft"))
        .write(f.settings, QStringLiteral("25.5"));
    SettingKeys::printModeSetting(2, QStringLiteral("sngLeft"))
        .write(f.settings, QStringLiteral("3"));
    // A non-numeric margin and a boolean that is neither True nor False are stored to show how bad
    // values load.
    SettingKeys::printModeSetting(1, QStringLiteral("sngTop"))
        .write(f.settings, QStringLiteral("abc"));
    SettingKeys::printModeSetting(1, QStringLiteral("bTaoDa"))
        .write(f.settings, QStringLiteral("True"));
    SettingKeys::printModeSetting(1, QStringLiteral("bBiLi"))
        .write(f.settings, QStringLiteral("maybe"));
    SettingKeys::printStyle.write(f.settings, QStringLiteral("2"));
    // Titles are keyed by receipt kind: mode 1 reads the first, modes 2 and 3 the second.
    SettingKeys::receiptTitle(QStringLiteral("门诊收费单"))
        .write(f.settings, QStringLiteral("门诊标题"));
    SettingKeys::receiptTitle(QStringLiteral("住院收费单"))
        .write(f.settings, QStringLiteral("住院标题"));

    PrintState state;
    state.sngTop = 7; // left from an earlier job
    state.bBiLi = true;
    state.iPrintMode = 1;
    PrintSettings::LoadPrintSet(state, f.settings);
    QCOMPARE(state.sngLeft, 25.5);
    QCOMPARE(state.sngTop, 7.0); // not a number: unchanged
    QVERIFY(state.bTaoDa);
    // "maybe" is not a boolean, so the earlier true stays, just as sngTop kept 7.
    QVERIFY(state.bBiLi);
    QCOMPARE(state.PrintStyle, qint16(2));
    QCOMPARE(state.sTitle, QStringLiteral("门诊标题"));
    state.iPrintMode = 2;
    PrintSettings::LoadPrintSet(state, f.settings);
    QCOMPARE(state.sngLeft, 3.0);
    // Mode 2 has no bTaoDa stored, so the key's default (off) replaces the true left by mode 1: an
    // absent key resets a field, an unreadable one does not.
    QVERIFY(!state.bTaoDa);
    QCOMPARE(state.sTitle, QStringLiteral("住院标题"));
    state.iPrintMode = 3; // the deposit slip loads the inpatient title
    PrintSettings::LoadPrintSet(state, f.settings);
    QCOMPARE(state.sTitle, QStringLiteral("住院标题"));
}

void tst_PrintJob::saveSetStoresWhatTheWindowChanges()
{
    LayoutFixture f;
    // Starts from the fixture's state, which was loaded for style 0; SaveSet decides what to write
    // by what differs from it.
    PrintState state = f.state;
    state.sngLeft = 12.5;
    state.sngTop = -3;
    state.bTaoDa = true;
    state.bSale = true;
    state.sngBi = 0.8;
    state.bBiLi = true;
    // Changing the style in the state does not move where the margins are saved or store the style
    // itself.
    state.PrintStyle = 9;
    state.sngCover = 2; // the statistics cover never stores the pre-printed switch
    PrintSettings::SaveSet(state, f.settings);
    // SettingKey::read gives the key's default when nothing is stored, so "10" and "False" below
    // can mean unwritten.
    const auto stored = [&](const char* key) {
        return SettingKeys::printModeSetting(1, QLatin1String(key)).read(f.settings);
    };
    // The margins belong to the form of the style they were loaded for (0), not to the
    // style chosen since (9), nor to the whole mode.
    const auto form = [&](int style, const char* key) {
        return f.settings.read(SettingKeys::programApp, QStringLiteral("Print1Style%1").arg(style),
            QLatin1String(key), QStringLiteral("<none>"));
    };
    QCOMPARE(form(0, "sngLeft"), QStringLiteral("12.5"));
    QCOMPARE(form(0, "sngTop"), QStringLiteral("-3"));
    QCOMPARE(form(9, "sngLeft"), QStringLiteral("<none>"));
    // The mode's own left margin stays at its default 10, since margins go to the form section.
    QCOMPARE(stored("sngLeft"), QStringLiteral("10"));
    QCOMPARE(stored("bTaoDa"), QStringLiteral("False")); // the default: not written
    QCOMPARE(stored("bSale"), QStringLiteral("True"));
    QCOMPARE(stored("sngBi"), QStringLiteral("0.8"));
    QCOMPARE(stored("bBiLi"), QStringLiteral("True"));
    QCOMPARE(SettingKeys::fontName.read(f.settings), QStringLiteral("宋体"));
    QCOMPARE(SettingKeys::titleFontName.read(f.settings), QStringLiteral("黑体"));
    QCOMPARE(SettingKeys::printStyle.read(f.settings),
        QStringLiteral("0")); // stored only when confirmed
    // With the cover off, the same pre-printed switch is now written.
    state.sngCover = 0;
    PrintSettings::SaveSet(state, f.settings);
    QCOMPARE(stored("bTaoDa"), QStringLiteral("True"));
}

void tst_PrintJob::twoProgramsKeepEachOthersPrintSettings()
{
    // Two instances of the program on one settings folder, each with its preview open.
    QTemporaryDir dir;
    // Two stores on one folder stand for two running programs that each loaded the same settings.
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());
    PrintState shownFirst;
    PrintState shownSecond;
    shownFirst.iPrintMode = shownSecond.iPrintMode = 1;
    PrintSettings::LoadPrintSet(shownFirst, first);
    PrintSettings::LoadPrintSet(shownSecond, second);
    QCOMPARE(shownFirst.sngLeft, 10.0);

    shownSecond.sngLeft = 12;
    // The second program stores a left margin of 12.
    PrintSettings::SaveSet(shownSecond, second);
    // The first, still showing 10, changes the top margin only.
    shownFirst.sngTop = 15;
    shownFirst.sFontName = QStringLiteral("黑体");
    // The first still holds 10 for the left margin, yet that 10 must not overwrite 12: SaveSet
    // writes only fields changed since that state was loaded.
    PrintSettings::SaveSet(shownFirst, first);

    // A fresh store reads what is on disk, the merge of both saves.
    SettingsStore later(dir.path());
    const auto margin = [&](const SettingsStore& settings, const char* key) {
        return settings.read(SettingKeys::programApp, QStringLiteral("Print1Style0"),
            QLatin1String(key), QStringLiteral("<none>"));
    };
    QCOMPARE(margin(later, "sngLeft"), QStringLiteral("12"));
    QCOMPARE(margin(later, "sngTop"), QStringLiteral("15"));
    QCOMPARE(SettingKeys::fontName.read(later), QStringLiteral("黑体"));
    // Saved again unchanged, it writes nothing over what the other stored since.
    shownSecond.sngBi = 0.9;
    PrintSettings::SaveSet(shownSecond, second);
    QCOMPARE(SettingKeys::fontName.read(later), QStringLiteral("黑体"));
    QCOMPARE(margin(later, "sngTop"), QStringLiteral("15"));

    // A preview opened again shows what is on disk, whichever program wrote it.
    PrintState reopened;
    reopened.iPrintMode = 1;
    PrintSettings::LoadPrintSet(reopened, first);
    // A new load picks up values written by both stores.
    QCOMPARE(reopened.sngLeft, 12.0);
    QCOMPARE(reopened.sngTop, 15.0);
    QCOMPARE(reopened.sngBi, 0.9);
}

void tst_PrintJob::formSettingsPerStyle()
{
    LayoutFixture f;
    const auto write = [&](const char* section, const char* key, const char* value) {
        f.settings.write(SettingKeys::programApp, QLatin1String(section), QLatin1String(key),
            QString::fromUtf8(value));
    };
    // "Print1" holds mode 1's values; "Print1Style2" holds the form of style 2 in mode 1 and wins
    // over them key by key.
    write("Print1", "sngLeft", "7");
    write("Print1", "sngTop", "8");
    write("Print1Style2", "sngLeft", "21.5");
    write("Print1Style2", "Printer", "小票机");
    // Paper is stored as width x height in millimetres.
    write("Print1Style2", "Paper", "156x90");
    write("Print2Style2", "sngTop", "30");
    PrintState state;
    const auto load = [&](int mode, int style) {
        state.iPrintMode = mode;
        // The style is written before loading because LoadPrintSet reads the stored style to
        // choose the form section.
        SettingKeys::printStyle.write(f.settings, QString::number(style));
        PrintSettings::LoadPrintSet(state, f.settings);
    };

    load(1, 2);
    QCOMPARE(state.sngLeft, 21.5);
    QCOMPARE(state.sngTop, 8.0); // none of the style's own: the mode's
    QCOMPARE(state.printer.printerName, QStringLiteral("小票机"));
    QCOMPARE(state.printer.paper.size(QPageSize::Millimeter), QSizeF(156, 90));
    QCOMPARE(state.formStyle, qint16(2));

    load(1, 0); // another style: the mode's margins, the default printer and its paper
    QCOMPARE(state.sngLeft, 7.0);
    QCOMPARE(state.sngTop, 8.0);
    // An empty PrinterChoice stands for the default printer with its own paper.
    QCOMPARE(state.printer, PrinterChoice {});
    // Each string breaks the width x height form: no height, empty height, non-numeric width, zero
    // width, a third part.
    for (const char* paper : { "80", "80x", "ax120", "0x120", "80x120x5" }) {
        write("Print1Style0", "Paper", paper);
        load(1, 0);
        QVERIFY2(!state.printer.paper.isValid(), paper); // no such size: the printer's own
    }

    load(2, 2); // the same style of another mode is another form
    // Mode 2 has no left margin in its mode or form section, so the default 10 applies; its form
    // supplies top 30.
    QCOMPARE(state.sngLeft, 10.0);
    QCOMPARE(state.sngTop, 30.0);
    QCOMPARE(state.printer, PrinterChoice {});

    // A printer with A4 size given in millimetres; the reload below finds it as QPageSize::A4.
    state.printer = { QStringLiteral("小票机"), PrinterChoice::paperOfSize(210, 297) };
    // Saved to the form the state was last loaded for, mode 2 style 2.
    PrintSettings::SavePrinter(state, f.settings);
    // Loading another form first shows the printer comes back from the settings, not from what
    // stayed in the state.
    load(1, 0);
    load(2, 2);
    QCOMPARE(state.printer.printerName, QStringLiteral("小票机"));
    QCOMPARE(state.printer.paper.id(), QPageSize::A4);
}

void tst_PrintJob::jobScaleAndCover_data()
{
    QTest::addColumn<bool>("biLi");
    QTest::addColumn<double>("cover");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("taoDa");
    // With scaled printing off the job prints at 1 and ignores the stored 0.8.
    QTest::newRow("scale off: the stored scale is ignored") << false << 0.0 << 1.0 << true;
    QTest::newRow("scale on") << true << 0.0 << 0.8 << true;
    // A non-zero cover forces the pre-printed switch off although True is stored.
    QTest::newRow("statistics cover") << false << 3.0 << 1.0 << false;
}

void tst_PrintJob::jobScaleAndCover()
{
    QFETCH(bool, biLi);
    QFETCH(double, cover);
    QFETCH(double, scale);
    QFETCH(bool, taoDa);
    TestEnvironment env(false);
    SettingKeys::printModeSetting(1, QStringLiteral("bBiLi"))
        .write(env.settings, SettingValue::fromBoolean(biLi));
    SettingKeys::printModeSetting(1, QStringLiteral("sngBi"))
        .write(env.settings, QStringLiteral("0.8"));
    SettingKeys::printModeSetting(1, QStringLiteral("bTaoDa"))
        .write(env.settings, QStringLiteral("True"));
    // The job copies its own fields into env.printState when it prints; the checks below read that
    // shared state.
    TblPrint job(env.ctx);
    job.iPrintMode = 1;
    job.bWithPrinter = true;
    job.cContent.append(QStringLiteral("803151"));
    job.doPrint(cover);
    QCOMPARE(env.printState.sngScale, scale);
    QCOMPARE(env.printState.bTaoDa, taoDa);
    QCOMPARE(env.printState.sngCover, cover);
    // The printer flag is cleared after the job.
    QVERIFY(!env.printState.bWithPrinter);
    // Content entries are numbered from 1, so the first one appended is at(1).
    QCOMPARE(env.printState.cContent.at(1), std::optional<QString>(QStringLiteral("803151")));
    QVERIFY(QFileInfo(env.printedPdf()).size() > 0);
    QVERIFY(env.prompter.prompts.empty());
}

void tst_PrintJob::jobWithoutAPrinterSaysSo()
{
    TestEnvironment env(false);
    NoPrinters none;
    // The context keeps a pointer to the local NoPrinters, which must outlive the job.
    env.ctx.printers = &none;
    TblPrint job(env.ctx);
    job.iPrintMode = 1;
    job.bWithPrinter = true;
    job.doPrint(0);
    QCOMPARE(env.prompter.last().text, QStringLiteral("没有可用的打印机，单据未打印。"));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY(!QFileInfo::exists(env.printedPdf()));
}

void tst_PrintJob::printAtMoneyMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed"); // empty: nothing printed
    // Zero, empty, non-numeric and amounts that round to 0.00 print nothing in money mode.
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("zero with decimals") << "0.00"
                                        << "";
    QTest::newRow("not a number") << "abc"
                                  << "";
    QTest::newRow("rounds to zero") << "0.004"
                                    << "";
    // Printed amounts always carry two decimals.
    QTest::newRow("amount") << "12.5"
                            << "12.50";
    QTest::newRow("negative") << "-3"
                              << "-3.00";
}

void tst_PrintJob::printAtMoneyMode()
{
    QFETCH(QString, text);
    QFETCH(QString, printed);
    // Run at two scales to show the right end does not move with the scale.
    for (double scale : { 1.0, 0.5 }) {
        LayoutFixture f;
        f.state.sngScale = scale;
        f.surface.setFontSize(10);
        // Money mode on, at x 1000 and y 2000 twips.
        basPrint::PrintAt(f.state, true, 1000, 2000, text);
        if (printed.isEmpty()) {
            QVERIFY(f.surface.texts.isEmpty());
            continue;
        }
        QCOMPARE(f.surface.texts.size(), 1);
        const auto& t = f.surface.texts.first();
        QCOMPARE(t.text, printed);
        // Ends a fixed 567 twips right of x, whatever the scale.
        QCOMPARE_TWIPS(t.x + RecordingSurface::widthOf(printed, 10), 1567.0);
        QCOMPARE_TWIPS(t.y, 2000.0);
    }
    LayoutFixture f;
    // With money mode off the text prints as given, spaces included.
    basPrint::PrintAt(f.state, false, 5, 6, QStringLiteral(" 12.5 "));
    QCOMPARE(f.surface.texts.first().text, QStringLiteral(" 12.5 "));
}

void tst_PrintJob::capitalDigitBoxes_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("boxes"); // 万 仟 佰 拾 元 角 分
    QTest::newRow("zero") << "0"
                          << "零零零零零零零";
    QTest::newRow("five") << "5"
                          << "零零零零伍零零";
    QTest::newRow("4567.5") << "4567.5"
                            << "零肆伍陆柒伍零";
    // 12.346 rounds to 12.35 before the digits are split into boxes.
    QTest::newRow("rounded") << "12.346"
                             << "零零零壹贰叁伍";
    // Everything above the thousands goes into the first box as plain digits: 987654.32 gives "98"
    // then 柒陆伍肆叁贰.
    QTest::newRow("ten thousands in one box") << "987654.32"
                                              << "98柒陆伍肆叁贰";
    // The sign is dropped when the amount fits below the first box.
    QTest::newRow("sign dropped") << "-5"
                                  << "零零零零伍零零";
    QTest::newRow("twenty-eight") << "28"
                                  << "零零零贰捌零零";
    QTest::newRow("every place nine") << "99999.99"
                                      << "玖玖玖玖玖玖玖";
    QTest::newRow("every digit in its own box") << "12345.67"
                                                << "壹贰叁肆伍陆柒";
    // The leading digits of a large negative total stay in the 万 box with their sign.
    QTest::newRow("large negative") << "-123456.78"
                                    << "-12叁肆伍陆柒捌";
    QTest::newRow("negative below ten thousand") << "-1234.5"
                                                 << "零壹贰叁肆伍零";
}

void tst_PrintJob::capitalDigitBoxes()
{
    QFETCH(QString, total);
    QFETCH(QString, boxes);
    // Money::leading parses the total; the boxes come back as a list of strings, joined here for
    // one comparison.
    const auto digits = CapitalDigits::boxes(Money::leading(total));
    QString joined;
    for (const QString& d : digits)
        joined += d;
    QCOMPARE(joined, boxes);
    // Values outside a single digit come back as plain digits, which is how "98" and "-12" land in
    // the first box.
    QCOMPARE(CapitalDigits::GetDaXie(98), QStringLiteral("98"));
    QCOMPARE(CapitalDigits::GetDaXie(-1), QStringLiteral("-1"));
}

void tst_PrintJob::contentPairs()
{
    ReceiptContent content;
    content.addItemPair(QStringLiteral("疫苗款"), Money::leading(u"20"));
    // An empty amount and a negative one are dropped with their names, so six pairs leave eight
    // entries.
    content.addItemPair(QStringLiteral("计免金"), Money());
    content.addItemPair(QStringLiteral("妇幼金"), Money::leading(u"-3"));
    content.addItemPair(QStringLiteral("接种证"), Money::leading(u"12.5"));
    content.addItemPair(QStringLiteral("其它"), Money::leading(u"7.25"));
    content.addItemPair(QStringLiteral("挂号费"), Money::leading(u"3.456"));
    QCOMPARE(content.count(), 8);
    QStringList entries;
    // Entries are numbered from 1 to count().
    for (int i = 1; i <= content.count(); ++i)
        entries << *content.at(i);
    QCOMPARE(entries,
        (QStringList { "疫苗款", "20.0", "接种证", "12.5", "其它", "7.25", "挂号费", "3.46" }));
    // Outside that range at() gives an empty optional.
    QVERIFY(!content.at(0) && !content.at(9));
    QString live = QStringLiteral("old");
    // The callable is stored, not its result, so at(9) reads the value at the time of the read.
    content.appendLive([&] { return live; });
    live = QStringLiteral("new");
    QCOMPARE(*content.at(9), QStringLiteral("new"));
}

// Creates the application object and runs every test slot.
QTEST_MAIN(tst_PrintJob)
#include "tst_PrintJob.moc"
