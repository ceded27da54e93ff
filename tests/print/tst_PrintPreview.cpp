/*
 * GUI tests that drive the fPrint preview window opened by TblPrint::doSetup. Each test finds
 * widgets by object name, steps the UpDown arrows, clicks buttons or moves focus, and answers
 * dialogs through env.prompter, whose answers must be queued before the action that prompts.
 * Results are read from the shared env.printState, from the raw settings, and from PDF files read
 * back with readPdfWords or pdfinfo. openPreview builds a mode 1 job and returns the visible
 * preview, which is the same window when one is already open; QPointer lets tests see when a
 * closed window has been deleted.
 */
#include "NoPrinters.h"
#include "PdfText.h"
#include "SettingKeys.h"
#include "TblPrint.h"
#include "TestEnvironment.h"
#include "UiFonts.h"
#include "UpDown.h"
#include "fPrint.h"
#include "sPrinterSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class tst_PrintPreview : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test slot, so the installed fonts are in place for every preview.
    void initTestCase() { UiFonts::install(); }
    void paperIsTwoThirdsOfThePage();
    void marginsAndScaleFollowTheArrows();
    void printingFromThePreviewIsAtFullSize();
    void printingWithoutAPrinterSaysSo();
    void styleChoice();
    void closingStoresMarginsButNotTheStyle();
    void shownAgainTheBoxesShowTheState();
    void switchesAndPrompts();
    void titlePrompt();
    void fontListsTakeNoTyping();
    void doubleClickOnThePaperCloses();
    void printerAndPaperPerStyle();
    void calibrationPage();
    void xinjiangPages_data();
    void xinjiangPages();

private:
    fPrint* openPreview(TestEnvironment& env, double cover = 0);
};

// Fills a job with six head entries and one item pair, total 20, then opens the preview without a
// printer; returns nullptr when no preview is visible.
fPrint* tst_PrintPreview::openPreview(TestEnvironment& env, double cover)
{
    TblPrint job(env.ctx);
    for (const char* entry :
        { "803151", "张小明", "叁拾伍元伍角整", "admin", "", "", "疫苗款", "20.0" })
        job.cContent.append(QString::fromUtf8(entry));
    env.printState.dblTotal = Money::fromYuan(20);
    job.iPrintMode = 1;
    job.bWithPrinter = false;
    job.doSetup(cover);
    // Every visible top-level fPrint is checked; if several were visible the last one found would
    // be returned.
    fPrint* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<fPrint*>(w); preview && preview->isVisible())
            window = preview;
    }
    // Key clicks and focus changes need an active window; a failure only warns, so later checks
    // report the problem.
    if (window) {
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the preview did not become active");
    }
    return window;
}

namespace {

// Gives nullptr when no child has that name or it is of another type.
template <typename T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QLatin1String(name));
}

QWidget* paperOf(QWidget* window)
{
    return child<QWidget>(window, "picP");
}

QString stored(TestEnvironment& env, const SettingKey& key)
{
    return env.settings.read(key.app, key.section, key.key, QStringLiteral("<none>"));
}

// A setting of the outpatient form of a style.
SettingKey formSetting(int style, const char* key)
{
    // Always mode 1 (outpatient).
    return SettingKeys::printStyleSetting(1, style, QLatin1String(key));
}

// The first page's size in millimetres, as pdfinfo reads it.
QSizeF pdfPageSize(const QString& path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { path });
    // The wait's result is not checked; if pdfinfo fails the pattern does not match and an empty
    // size is returned.
    pdfinfo.waitForFinished(30000);
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const auto match = size.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    // A PDF point is 1/72 inch, so 595.28 pts x 25.4 / 72 gives 210 mm, an A4 width.
    const double mmPerPoint = 25.4 / 72;
    return match.hasMatch() ? QSizeF(
               match.captured(1).toDouble() * mmPerPoint, match.captured(2).toDouble() * mmPerPoint)
                            : QSizeF();
}

void leave(QWidget* from, QWidget* to)
{
    // The first widget must hold focus so that moving it away delivers a focus-out; processEvents
    // lets the window's leave handlers run before the caller checks.
    from->setFocus(Qt::OtherFocusReason);
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace

void tst_PrintPreview::paperIsTwoThirdsOfThePage()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(),
        QStringLiteral("发票打印-（若发票格式不对，请在标准设置中选择发票格式）"));
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    // At 96 dpi one pixel is 1440 / 96 = 15 twips.
    const double twipsPerPixel = 1440.0 / paperOf(window)->logicalDpiX();
    const QSizeF page = env.printers.pageSizeTwips(env.printState.printer);
    // The paper widget is the page divided by 1.5, allowed one pixel of rounding.
    QVERIFY(qAbs(paperOf(window)->width() * twipsPerPixel - page.width() / 1.5) <= twipsPerPixel);
    QVERIFY(qAbs(paperOf(window)->height() * twipsPerPixel - page.height() / 1.5) <= twipsPerPixel);
    // The preview draws at two thirds of full size.
    QVERIFY(qAbs(env.printState.sngScale - 2.0 / 3.0) < 0.005);
    // The paper stands inside the grey area, never off its top-left corner.
    QVERIFY(paperOf(window)->x() >= 0 && paperOf(window)->y() >= 0);
    // The boxes show the defaults: top 10 mm, scale 100 percent, the default style and font.
    QCOMPARE(child<QLineEdit>(window, "txtTop")->text(), QStringLiteral("10"));
    QCOMPARE(child<QLineEdit>(window, "txtBi")->text(), QStringLiteral("100"));
    QCOMPARE(child<QComboBox>(window, "cboStyle")->currentText(), QStringLiteral("缺省"));
    QCOMPARE(child<QComboBox>(window, "cboFontName")->currentText(), QStringLiteral("宋体"));
    QVERIFY(window->grab().width() > 0); // draws without trouble
    window->close();
}

void tst_PrintPreview::marginsAndScaleFollowTheArrows()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    // One step of the scale arrow adds 5 percent: 100 becomes 105, and the preview scale becomes
    // 2/3 x 1.05 = 0.7.
    child<UpDown>(window, "UpdBi")->stepBy(1);
    QCOMPARE(child<QLineEdit>(window, "txtBi")->text(), QStringLiteral("105"));
    QCOMPARE(env.printState.sngBi, 1.05);
    QVERIFY(qAbs(env.printState.sngScale - 0.7) < 0.005);
    // UpDown3 drives the top margin: 10 - 3 = 7.
    child<UpDown>(window, "UpDown3")->stepBy(-3);
    QCOMPARE(env.printState.sngTop, 7.0);
    auto* left = child<QLineEdit>(window, "txtLeft");
    left->setFocus();
    // The left box is read-only, yet the Up key still steps the margin from 10 to 11.
    QTest::keyClick(left, Qt::Key_Up);
    QCOMPARE(env.printState.sngLeft, 11.0);
    QVERIFY(left->isReadOnly());
    child<UpDown>(window, "UpDown4")->stepBy(-1000); // the range ends at -20
    QCOMPARE(env.printState.sngLeft, -20.0);
    window->close();
}

void tst_PrintPreview::printingFromThePreviewIsAtFullSize()
{
    TestEnvironment env(false);
    // Scaled printing at 0.8 is stored to show the preview's print ignores it.
    SettingKeys::printModeSetting(1, QStringLiteral("bBiLi"))
        .write(env.settings, QStringLiteral("True"));
    SettingKeys::printModeSetting(1, QStringLiteral("sngBi"))
        .write(env.settings, QStringLiteral("0.8"));
    QPointer<fPrint> window = openPreview(env);
    const double previewScale = env.printState.sngScale;
    QTest::mouseClick(child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
    // The preview's own scale is restored once the print is done.
    QCOMPARE(env.printState.sngScale, previewScale);
    const auto words = readPdfWords(env.printedPdf());
    const PdfWord* number = findWord(words, QStringLiteral("803151"));
    QVERIFY(number);
    QVERIFY(qAbs(number->left - (10 + 9)) < 0.5); // scale 1, not 0.8
    QVERIFY(qAbs(number->top - (10 + 14)) < 0.5);
    QVERIFY(env.prompter.prompts.empty());
    window->close();
}

void tst_PrintPreview::printingWithoutAPrinterSaysSo()
{
    TestEnvironment env(false);
    NoPrinters none;
    env.ctx.printers = &none;
    QPointer<fPrint> window = openPreview(env);
    QVERIFY(window);
    QTest::mouseClick(child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
    QCOMPARE(env.prompter.last().text, QStringLiteral("没有可用的打印机，单据未打印。"));
    // From the preview the warning uses the critical icon, while a direct doPrint uses the warning
    // one.
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY(!env.printState.bWithPrinter); // the preview draws again
    window->close();
}

void tst_PrintPreview::styleChoice()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    auto* style = child<QComboBox>(window, "cboStyle");
    auto* other = child<QLineEdit>(window, "txtTop");
    // One entry per style, as styleNames gives in tst_PrintJob.
    QCOMPARE(style->count(), 15);

    // Leaving the list unchanged still asks; No keeps the window and the list focused.
    env.prompter.answerNo();
    leave(style, other);
    QCOMPARE(env.prompter.last().text,
        QStringLiteral("确实要应用此格式吗？提示：应用此格式需关闭窗口重新打开！"));
    QVERIFY(window && window->isVisible());
    QVERIFY(style->hasFocus());

    // A style this version does not offer: a message, but the choice stands in memory.
    style->setCurrentIndex(5);
    emit style->activated(5);
    QCOMPARE(env.printState.PrintStyle, qint16(5));
    leave(style, other);
    QCOMPARE(env.prompter.last().text,
        QStringLiteral("此版本仅仅提供缺省格式及第2,9,10,11,12,13种格式,请重选格式！"));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
    // The refused style is not stored.
    QCOMPARE(stored(env, SettingKeys::printStyle), QStringLiteral("<none>"));

    style->setCurrentIndex(2);
    emit style->activated(2);
    // Yes is queued before focus leaves the list, which is when the question is asked.
    env.prompter.answerYes();
    leave(style, other);
    QCOMPARE(stored(env, SettingKeys::printStyle), QStringLiteral("2"));
    // The QPointer turns null once the window is deleted after closing.
    QTRY_VERIFY(!window);
}

void tst_PrintPreview::closingStoresMarginsButNotTheStyle()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    // Left margin 10 + 2 = 12.
    child<UpDown>(window, "UpDown4")->stepBy(2);
    // Set in the state only; closing must not store it.
    env.printState.PrintStyle = 9;
    window->close();
    const auto mode
        = [](const char* key) { return SettingKeys::printModeSetting(1, QLatin1String(key)); };
    // The margin is the default form's own from now on; the mode's stay as they were. Only
    // what the operator changed is written: another program may have stored the rest.
    QCOMPARE(stored(env, formSetting(0, "sngLeft")), QStringLiteral("12"));
    QCOMPARE(stored(env, mode("sngLeft")), QStringLiteral("<none>"));
    for (const SettingKey& unchanged : { formSetting(0, "sngTop"), mode("bTaoDa"), mode("bSale"),
             mode("sngBi"), mode("bBiLi"), SettingKeys::fontName, SettingKeys::printStyle })
        QCOMPARE(stored(env, unchanged), QStringLiteral("<none>"));

    // Opened again, the window shows what was kept.
    window = openPreview(env);
    QCOMPARE(child<QLineEdit>(window, "txtLeft")->text(), QStringLiteral("12"));
    window->close();
}

void tst_PrintPreview::shownAgainTheBoxesShowTheState()
{
    TestEnvironment env(false);
    // 1.1 is shown as 110 percent.
    SettingKeys::printModeSetting(1, QStringLiteral("sngBi"))
        .write(env.settings, QStringLiteral("1.1"));
    QPointer<fPrint> window = openPreview(env);
    QCOMPARE(child<QLineEdit>(window, "txtBi")->text(), QStringLiteral("110"));
    child<UpDown>(window, "UpDown4")->stepBy(2);

    // 打印 on a receipt while the window is open shows the same window again; the margin
    // the operator set stays, on the screen and in the state that closing stores.
    QPointer<fPrint> again = openPreview(env);
    // A second doSetup with the window open reuses it instead of opening another.
    QCOMPARE(again, window);
    QCOMPARE(env.printState.sngLeft, 12.0);
    QCOMPARE(child<QLineEdit>(window, "txtLeft")->text(), QStringLiteral("12"));
    child<UpDown>(window, "UpDown4")->stepBy(1);
    QCOMPARE(env.printState.sngLeft, 13.0);

    // An inpatient receipt brings the values of its own mode into the boxes.
    SettingKeys::printModeSetting(2, QStringLiteral("sngTop"))
        .write(env.settings, QStringLiteral("25"));
    SettingKeys::printModeSetting(2, QStringLiteral("bTaoDa"))
        .write(env.settings, QStringLiteral("True"));
    TblPrint inpatient(env.ctx);
    inpatient.iPrintMode = 2;
    inpatient.doSetup(0);
    QCOMPARE(child<QLineEdit>(window, "txtTop")->text(), QStringLiteral("25"));
    QVERIFY(child<QCheckBox>(window, "cekTaoDa")->isChecked());
    // Mode 2 has no scale stored, so the box shows the default 100.
    QCOMPARE(child<QLineEdit>(window, "txtBi")->text(), QStringLiteral("100"));
    window->close();
    // The 13 set while mode 1 was shown is stored in mode 1's style 0 form, though the window last
    // showed mode 2.
    QCOMPARE(stored(env, formSetting(0, "sngLeft")), QStringLiteral("13"));
    // The inpatient margin was shown, not changed: the mode's 25 stands, nothing is written.
    QCOMPARE(stored(env, SettingKeys::printStyleSetting(2, 0, QStringLiteral("sngTop"))),
        QStringLiteral("<none>"));
}

void tst_PrintPreview::switchesAndPrompts()
{
    TestEnvironment env(false);
    // Cover 4 is a statistics cover, which requires the pre-printed switch to stay on.
    QPointer<fPrint> window = openPreview(env, 4); // the statistics cover
    auto* taoDa = child<QCheckBox>(window, "cekTaoDa");
    // The click is undone and the prompt explains why, so the switch and state end up off.
    taoDa->click();
    QVERIFY(!taoDa->isChecked());
    QVERIFY(!env.printState.bTaoDa);
    QCOMPARE(env.prompter.last().text, QStringLiteral("打印发票统计封面时必须为套打方式！"));
    window->close();
    // The refused change is not stored on close.
    QCOMPARE(stored(env, SettingKeys::printModeSetting(1, QStringLiteral("bTaoDa"))),
        QStringLiteral("<none>"));

    window = openPreview(env);
    taoDa = child<QCheckBox>(window, "cekTaoDa");
    taoDa->click();
    QVERIFY(env.printState.bTaoDa);

    auto* sale = child<QCheckBox>(window, "cekSale");
    // Turning the switch on asks nothing; turning it off asks for the extra text, so the answer is
    // queued before the second click.
    sale->click();
    QVERIFY(env.printState.bSale);
    env.prompter.answerInput(QStringLiteral("白联交病人"));
    sale->click();
    QVERIFY(!env.printState.bSale);
    const auto& prompt = env.prompter.prompts.back();
    QCOMPARE(prompt.text, QStringLiteral("请输入发票后面备注的附加信息："));
    QCOMPARE(prompt.defaultText,
        QStringLiteral("说明：本单据一式三联，白色交病人，红色交财务，黄色存根"));
    QCOMPARE(SettingKeys::extraInfo.read(env.settings), QStringLiteral("白联交病人"));
    sale->click();
    env.prompter.answerInput(std::nullopt); // cancelled: an empty line is stored
    sale->click();
    // A cancelled prompt stores an empty string, not nothing: the sentinel does not come back.
    QCOMPARE(stored(env, SettingKeys::extraInfo), QString());
    window->close();
}

void tst_PrintPreview::titlePrompt()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    auto* title = child<QComboBox>(window, "cboTitle");
    // Queued before the choice that opens the prompt.
    env.prompter.answerInput(QStringLiteral("某某卫生院收费收据"));
    title->setCurrentIndex(0);
    // Index 0 stands for 门诊收费单, whose title key receives the typed text and whose current title is
    // offered as the default.
    emit title->activated(0);
    QCOMPARE(env.prompter.prompts.back().text, QStringLiteral("请输入门诊收费单 发票："));
    QCOMPARE(
        env.prompter.prompts.back().defaultText, QStringLiteral("医疗机构收费发票凭据(可设置)"));
    QCOMPARE(SettingKeys::receiptTitle(QStringLiteral("门诊收费单")).read(env.settings),
        QStringLiteral("某某卫生院收费收据"));
    QCOMPARE(env.printState.sTitle, QStringLiteral("某某卫生院收费收据"));

    // Index 2 is the 押金单 title; cancelling stores nothing for it.
    env.prompter.answerInput(std::nullopt);
    title->setCurrentIndex(2);
    emit title->activated(2);
    QCOMPARE(
        env.prompter.prompts.back().defaultText, QStringLiteral("  医 院 住 院 部 按 金 凭 据 "));
    QCOMPARE(
        stored(env, SettingKeys::receiptTitle(QStringLiteral("押金单"))), QStringLiteral("<none>"));
    QCOMPARE(env.printState.sTitle, QString()); // blank until another title is chosen
    window->close();
}

void tst_PrintPreview::fontListsTakeNoTyping()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    auto* fonts = child<QComboBox>(window, "cboFontName");
    fonts->setFocus();
    // The font list is not editable, so typing leaves the choice at 宋体.
    QTest::keyClicks(fonts, "Arial");
    QCOMPARE(fonts->currentText(), QStringLiteral("宋体"));
    const int noto = fonts->findText(QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(noto >= 0);
    fonts->setCurrentIndex(noto);
    // The font is applied when focus leaves the list, and stored only when the window closes.
    leave(fonts, child<QLineEdit>(window, "txtTop"));
    QCOMPARE(env.printState.sFontName, QStringLiteral("Noto Sans CJK SC"));
    window->close();
    QCOMPARE(SettingKeys::fontName.read(env.settings), QStringLiteral("Noto Sans CJK SC"));
}

void tst_PrintPreview::doubleClickOnThePaperCloses()
{
    TestEnvironment env(false);
    QPointer<fPrint> window = openPreview(env);
    child<UpDown>(window, "UpDown4")->stepBy(1);
    // The double click closes the window and, like any close, stores the changed left margin 11.
    QTest::mouseDClick(paperOf(window), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QCOMPARE(stored(env, formSetting(0, "sngLeft")), QStringLiteral("11"));
    // So does Esc, from the keyboard.
    window = openPreview(env);
    // Escape is sent to the window itself, not to a child.
    QTest::keyClick(window.data(), Qt::Key_Escape);
    QTRY_VERIFY(!window);
}

void tst_PrintPreview::printerAndPaperPerStyle()
{
    TestEnvironment env(false);
    // Each named printer writes to its own PDF file, found through pathFor.
    PdfPrinters printers(env.printedPdf(), { QStringLiteral("PDF"), QStringLiteral("小票机") });
    env.ctx.printers = &printers;
    // Style 10 is stored before opening, so the printer choice lands in that style's form.
    SettingKeys::printStyle.write(env.settings, QStringLiteral("10"));
    QPointer<fPrint> window = openPreview(env);

    // 设置 chooses the small receipt printer and the form's own paper.
    QTest::mouseClick(child<QPushButton>(window, "cmdSetup"), Qt::LeftButton);
    // The printer setup dialog is a child of the preview window.
    auto* setup = window->findChild<sPrinterSetup*>();
    QVERIFY(setup && setup->isVisible());
    auto* printer = child<QComboBox>(setup, "cboPrinter");
    QCOMPARE(printer->currentText(), QStringLiteral("PDF")); // the default so far
    printer->setCurrentIndex(printer->findText(QStringLiteral("小票机")));
    auto* paper = child<QComboBox>(setup, "cboPaper");
    QCOMPARE(paper->itemText(1), QStringLiteral("A4"));
    // The last entry is the custom size, whose width and height come from the two spin boxes.
    paper->setCurrentIndex(paper->count() - 1); // the form's own size
    child<QDoubleSpinBox>(setup, "txtPaperWidth")->setValue(80);
    child<QDoubleSpinBox>(setup, "txtPaperHeight")->setValue(120);
    QTest::mouseClick(child<QPushButton>(setup, "cmdOK"), Qt::LeftButton);

    QCOMPARE(env.printState.printer.printerName, QStringLiteral("小票机"));
    QCOMPARE(stored(env, formSetting(10, "Printer")), QStringLiteral("小票机"));
    // Stored in the same width x height form that LoadPrintSet parses.
    QCOMPARE(stored(env, formSetting(10, "Paper")), QStringLiteral("80x120"));
    // The preview paper is two thirds of the new paper.
    const double mmPerPixel = 25.4 / paperOf(window)->logicalDpiX();
    QVERIFY(qAbs(paperOf(window)->width() * mmPerPixel - 80 / 1.5) <= mmPerPixel);
    QTest::mouseClick(child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
    const QString small = printers.pathFor(QStringLiteral("小票机"));
    QVERIFY(QFileInfo::exists(small));
    // Nothing went to the default printer's file.
    QVERIFY(!QFileInfo::exists(env.printedPdf()));
    const QSizeF page = pdfPageSize(small);
    QVERIFY2(qAbs(page.width() - 80) < 0.5 && qAbs(page.height() - 120) < 0.5,
        qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    window->close();
    // Removed so the check after the next job proves that job wrote it.
    QFile::remove(small);

    // Kept in the settings: the next receipt of this style goes to the same printer and
    // paper; another style still prints on the default printer.
    TblPrint job(env.ctx);
    job.iPrintMode = 1;
    job.bWithPrinter = true;
    job.doPrint(0);
    QVERIFY(QFileInfo::exists(small));
    // Style 0 has no printer of its own, so the job falls back to the default printer and its 210
    // mm wide paper.
    SettingKeys::printStyle.write(env.settings, QStringLiteral("0"));
    job.doPrint(0);
    QVERIFY(QFileInfo::exists(env.printedPdf()));
    QVERIFY(qAbs(pdfPageSize(env.printedPdf()).width() - 210) < 0.5);
}

void tst_PrintPreview::calibrationPage()
{
    TestEnvironment env(false);
    SettingKeys::printStyle.write(env.settings, QStringLiteral("2"));
    QPointer<fPrint> window = openPreview(env);
    // Left margin 10 + 3 = 13; the top stays at 10.
    child<UpDown>(window, "UpDown4")->stepBy(3); // left margin 13
    QTest::mouseClick(child<QPushButton>(window, "cmdCalibrate"), Qt::LeftButton);
    QVERIFY(env.prompter.prompts.empty());
    const auto words = readPdfWords(env.printedPdf());
    // The Guangdong frame from (0, 14) to (156, 79): its corners at the margins 13 and 10.
    for (const char* word : { "A", "B", "C", "13.0,", "169.0,", "24.0", "89.0" })
        QVERIFY2(findWord(words, QString::fromLatin1(word)), word);
    const PdfWord* a = findWord(words, QStringLiteral("A"));
    // The corner label A stands 1 mm right of and below the frame's corner at (13, 24).
    QVERIFY(qAbs(a->left - (13 + 1)) < 0.5 && qAbs(a->top - (24 + 1)) < 0.5);
    // The ruler's centimetre numbers stand over their ticks along the top edge.
    const PdfWord* hundred = findWord(words, QStringLiteral("100"));
    // The label "100" is centred on the 100 mm tick.
    QVERIFY(hundred && qAbs((hundred->left + hundred->right) / 2 - 100) < 0.5);
    QVERIFY(!findWord(words, QStringLiteral("803151"))); // no receipt on it
    window->close();
}

void tst_PrintPreview::xinjiangPages_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("said"); // empty: nothing said
    // Five item pairs fill two pages; the preview shows the first.
    QTest::newRow("Xinjiang, five items") << 14 << 5 << "本单据共 2 页，预览显示第 1 页。";
    QTest::newRow("Xinjiang, no items") << 14 << 0 << "本单据没有收费项目，新疆区格式不打印。";
    QTest::newRow("default") << 0 << 5 << QString();
}

void tst_PrintPreview::xinjiangPages()
{
    QFETCH(int, style);
    QFETCH(int, pairs);
    QFETCH(QString, said);
    TestEnvironment env(false);
    SettingKeys::printStyle.write(env.settings, QString::number(style));
    TblPrint job(env.ctx);
    for (const char* head : { "803151", "张小明", "", "王会计", "", "" })
        job.cContent.append(QString::fromUtf8(head));
    for (int i = 0; i < pairs; ++i)
        job.cContent.addItemPair(QStringLiteral("项%1").arg(i), Money::fromYuan(i + 1));
    job.iPrintMode = 1;
    job.doSetup(0);
    // Finds the preview that doSetup opened.
    QPointer<fPrint> window = fPrint::openWindow();
    QVERIFY(window);
    auto* pages = child<QLabel>(window, "lblPages");
    // The page label is shown only when there is something to say.
    QCOMPARE(pages->isVisibleTo(window), !said.isEmpty());
    if (!said.isEmpty())
        QCOMPARE(pages->text(), said);
    QVERIFY(window->grab().width() > 0);
    // A receipt without a page to print sends nothing: a blank sheet would waste a
    // numbered pre-printed form.
    const bool blank = style == 14 && pairs == 0;
    QMetaObject::invokeMethod(child<QPushButton>(window, "cmdPrint"), "click");
    QCOMPARE(QFileInfo::exists(env.printedPdf()), !blank);
    // With nothing to print, the same text comes back as an information prompt.
    if (blank) {
        QCOMPARE(env.prompter.last().text, said);
        QCOMPARE(env.prompter.last().icon, PromptIcon::Information);
    }
    window->close();
    // Nor does printing at once after a save.
    QFile::remove(env.printedPdf());
    env.prompter.clear();
    job.bWithPrinter = true;
    // Printing straight away follows the same rule: no items in style 14, no output and one
    // prompt.
    job.doPrint(0);
    QCOMPARE(QFileInfo::exists(env.printedPdf()), !blank);
    QCOMPARE(env.prompter.prompts.empty(), !blank);
}

QTEST_MAIN(tst_PrintPreview)
#include "tst_PrintPreview.moc"
