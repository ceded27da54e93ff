// The cash windows as the operator meets them: 操作记录 and 日结单 from the main menu, the
// close printed, reprinted, previewed and exported, and the charge window naming its
// operator.
#include "CashDesk.h"
#include "ListExport.h"
#include "ListPageModel.h"
#include "ListPrinter.h"
#include "ListWindows.h"
#include "ModelTester.h"
#include "PdfText.h"
#include "ProgramWindows.h"
#include "fCaoZuoJiLu.h"
#include "fJM.h"
#include "fMain.h"
#include "fPView.h"
#include "fRiJie.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// The logged-in operator in most tests, and the owner of the first receipt in several of them.
const QString jia = QStringLiteral("甲");
// Both quote characters and the long run of 长 put this operator's name through any quoting and
// width limits in the SQL, the combo boxes, the printed close and the trail.
const QString yi = QStringLiteral("乙'\"") + QStringLiteral("长").repeated(37); // 40 characters

// The program's frame with an operator logged in, its lists printed to PDF files.
struct Frame {
    // Both operators go into Sysuser with no password. 甲 is logged in before refreshCommands, so
    // the menu is built for a known operator. Every printer the list printer asks for is then
    // redirected to a PDF file in the environment's folder.
    explicit Frame(CashDesk& desk)
        : windows(desk.env.ctx)
        , main(desk.env.ctx)
        , folder(desk.env.folder())
    {
        // Each name serves as both the ID and the Name.
        for (const QString& name : { jia, yi })
            desk.env.sql(QStringLiteral("INSERT INTO Sysuser (ID, Name, Pwd) VALUES (?, ?, NULL)"),
                { name, name });
        desk.env.ctx.sOperator = jia;
        main.refreshCommands();
        ListPrinter& printer = windows.lists().printer();
        // Printing needs no device, and lastPdf always names the file that the test reads back.
        printer.makePrinter = [this] { return pdfPrinter(); };
        // The preview draws as the preview window does; its print button, when the test
        // presses it, prints to a PDF file.
        printer.showPreview
            = [this](QPrinter& target, const std::function<void(QPrinter&)>& paint) {
                  // The preview is painted through the caller's paint function, so previewPages
                  // counts the pages that the print would produce.
                  QPrintPreviewWidget preview(&target);
                  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                      [&](QPrinter* printer) { paint(*printer); });
                  preview.updatePreview();
                  previewPages = preview.pageCount();
                  // Without printFromPreview, a preview changes only previewPages and leaves
                  // lastPdf pointing at the earlier file.
                  if (printFromPreview) {
                      target.setOutputFormat(QPrinter::PdfFormat);
                      // This shares the pages counter with pdfPrinter, so each output gets a new
                      // file: after two prints, this one is preview-3.pdf.
                      lastPdf = QStringLiteral("%1/preview-%2.pdf").arg(folder).arg(++pages);
                      target.setOutputFileName(lastPdf);
                      preview.print();
                  }
                  return true;
              };
    }

    // The counter is raised before it is used, so the first file is print-1.pdf. lastPdf is set
    // when the printer is created, not when anything is written to it.
    std::unique_ptr<QPrinter> pdfPrinter(const QString& kind = QStringLiteral("print"))
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        lastPdf = QStringLiteral("%1/%2-%3.pdf").arg(folder, kind).arg(++pages);
        printer->setOutputFileName(lastPdf);
        return printer;
    }

    // The words of the last page printed or previewed, in reading order.
    QString lastPdfText() const
    {
        // Words are joined with single spaces, so a phrase in an assertion matches only if the PDF
        // reader returns its words in that order.
        QStringList words;
        for (const PdfWord& word : readPdfWords(lastPdf))
            words << word.text;
        return words.join(u' ');
    }

    // Looks the action up by object name among the main window's children and triggers it as a
    // menu click would.
    void trigger(const char* action) { main.findChild<QAction*>(QLatin1String(action))->trigger(); }

    ProgramWindows windows;
    fMain main;
    QString folder;
    QString lastPdf;
    // Numbers every PDF file, whether it came from a print or from a preview.
    int pages = 0;
    int previewPages = 0;
    // Set by a test to make the next preview also print.
    bool printFromPreview = false;
};

// A missing widget stops the whole test program with qFatal, not just the current test.
template <typename T> T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// A name selects the entry whose item data equals it. std::nullopt selects the first entry, which
// emptyCloseSaysSo prints as 全部. A name that isn't found gives index -1, which clears the box.
void choose(QComboBox* box, const std::optional<QString>& name)
{
    box->setCurrentIndex(name ? box->findData(*name) : 0);
}

} // namespace

class tst_CashWindows : public QObject {
    Q_OBJECT

private slots:
    void trailOpensInTheViewer();
    void dayClosePrintsThenReprints();
    void onlyPaperRecordsTheClose();
    void emptyCloseSaysSo();
    void closeExportsLikeAList();
    void chargeWindowNamesItsOperator();
    void boxesCarryTheirNames();
};

void tst_CashWindows::trailOpensInTheViewer()
{
    CashDesk desk;
    // The trail gets three rows: 甲 adds at 9:00, 乙 adds at 9:30, and 乙 edits 甲's receipt from 35
    // to 40 at 10:00.
    ChargeRecord receipt = desk.take(jia, QTime(9, 0), 35);
    desk.take(yi, QTime(9, 30), 20);
    desk.edit(receipt, yi, QTime(10, 0), 40);
    Frame frame(desk);
    watchModel(&frame.windows.lists().viewer().model());
    frame.trigger("mnuJiLu");
    fCaoZuoJiLu* dialog = frame.windows.trailDialog();
    QVERIFY(dialog && dialog->isVisible());
    // The start of the period defaults to midnight of the test clock's day.
    QCOMPARE(child<QDateTimeEdit>(dialog, "dtpTimeStart")->dateTime(),
        QDateTime(QDate(2008, 3, 15), QTime(0, 0)));
    choose(child<QComboBox>(dialog, "cboCZY"), yi);
    child<QPushButton>(dialog, "cmdOk")->click();

    fPView& viewer = frame.windows.lists().viewer();
    QCOMPARE(viewer.title(), QStringLiteral("操作记录"));
    // Filtering on 乙 drops 甲's 9:00 row and leaves 乙's add and edit.
    QCOMPARE(viewer.count(), 2);
    const QStringList headers = viewer.model().headers();
    QCOMPARE(headers.mid(0, 8),
        (QStringList { "时间", "操作员", "操作", "单号", "姓名", "说明", "原疫苗款", "疫苗款" }));
    QCOMPARE(headers.mid(headers.size() - 2), (QStringList { "原合计", "合计" }));
    // Newest first.
    QCOMPARE(
        viewer.model().rowTexts(0).mid(0, 3), (QStringList { "2008-03-15 10:00:00", yi, "修改" }));
    // Columns 6 and 7 are 原疫苗款 and 疫苗款: the edit's before and after amounts.
    QCOMPARE(viewer.model().rowTexts(0).mid(6, 2), (QStringList { "35", "40" }));
    QCOMPARE(
        viewer.model().rowTexts(1).mid(0, 3), (QStringList { "2008-03-15 09:30:00", yi, "新增" }));

    // A period without changes says so and leaves the viewer as it was.
    frame.trigger("mnuJiLu");
    // The dialog object is reused. The period here ends at 8:59, before the first receipt at 9:00,
    // so nothing matches.
    child<QDateTimeEdit>(dialog, "dtpTimeStart")
        ->setDateTime(QDateTime(QDate(2008, 3, 14), QTime(0, 0)));
    child<QDateTimeEdit>(dialog, "dtpEnd")
        ->setDateTime(QDateTime(QDate(2008, 3, 15), QTime(8, 59)));
    child<QPushButton>(dialog, "cmdOk")->click();
    QCOMPARE(desk.env.prompter.last().text, QStringLiteral("没有找到资料!"));
    QCOMPARE(desk.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(viewer.count(), 2);
}

void tst_CashWindows::dayClosePrintsThenReprints()
{
    CashDesk desk;
    // 甲's receipt is 35 + 5 = 40 yuan. 乙 deletes it at 9:20, so 乙's close carries one deletion.
    ChargeRecord receipt = desk.take(jia, QTime(9, 0), 35, 5, QStringLiteral("王小明"));
    desk.take(yi, QTime(9, 10), 20);
    desk.remove(receipt, yi, QTime(9, 20));
    Frame frame(desk);
    frame.trigger("mnuRiJie");
    fRiJie* dialog = frame.windows.dayCloseDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(child<QDateEdit>(dialog, "dtpDay")->date(), QDate(2008, 3, 15));
    choose(child<QComboBox>(dialog, "cboCZY"), yi);

    // The clock is fixed before printing so the 打印时间 line is predictable.
    desk.env.clock.set(QDateTime(QDate(2008, 3, 15), QTime(18, 0)));
    child<QPushButton>(dialog, "cmdPrint")->click();
    const QString first = frame.lastPdfText();
    for (const QString& text : { QStringLiteral("日结单"), QStringLiteral("操作员:") + yi,
             QStringLiteral("日期:2008-03-15"), QStringLiteral("打印时间:2008-03-15 18:00:00"),
             QStringLiteral("删除冲减 1 张"), QStringLiteral("实收合计") })
        QVERIFY2(first.contains(text), qPrintable(text + QStringLiteral(" in ") + first));
    QVERIFY(!first.contains(QStringLiteral("重打")));

    // The second print, ten minutes later, counts as a reprint and names both its own time and the
    // first print's time.
    desk.env.clock.set(QDateTime(QDate(2008, 3, 15), QTime(18, 10)));
    child<QPushButton>(dialog, "cmdPrint")->click();
    const QString again = frame.lastPdfText();
    QFile::remove("/tmp/close-reprint.pdf");
    QFile::copy(frame.lastPdf, "/tmp/close-reprint.pdf");
    QVERIFY2(again.contains(
                 QStringLiteral("打印时间:2008-03-15 18:10:00 重打(首次打印:2008-03-15 18:00:00)")),
        qPrintable(again));
    // The paper is A4 until the operator sets the page up otherwise.
    QProcess info;
    // Reads the page size from the pdfinfo tool's output, waiting up to 30 seconds.
    info.start(QStringLiteral("pdfinfo"), { frame.lastPdf });
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
}

void tst_CashWindows::onlyPaperRecordsTheClose()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    Frame frame(desk);
    frame.trigger("mnuRiJie");
    auto* preview = child<QPushButton>(frame.windows.dayCloseDialog(), "cmdPrV");
    // A preview that isn't printed shows one page and leaves no row in RiJie.
    preview->click();
    QCOMPARE(frame.previewPages, 1);
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM RiJie")).toInt(), 0);

    // Printed from the preview: on paper, so recorded, and the next paper is a reprint.
    frame.printFromPreview = true;
    preview->click();
    QVERIFY(frame.lastPdfText().contains(QStringLiteral("收费 1 张")));
    QVERIFY(!frame.lastPdfText().contains(QStringLiteral("重打")));
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 打印次数 FROM RiJie")).toInt(), 1);
    // Because printing from the preview was recorded, this print is the second: the count reaches
    // 2 and the page says 重打.
    child<QPushButton>(frame.windows.dayCloseDialog(), "cmdPrint")->click();
    QVERIFY(frame.lastPdfText().contains(QStringLiteral("重打")));
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 打印次数 FROM RiJie")).toInt(), 2);
}

void tst_CashWindows::emptyCloseSaysSo()
{
    CashDesk desk;
    Frame frame(desk);
    frame.trigger("mnuRiJie");
    fRiJie* dialog = frame.windows.dayCloseDialog();
    // Index 0 is the all-operators entry. Even with no receipts, the printed page states so
    // instead of coming out blank.
    choose(child<QComboBox>(dialog, "cboCZY"), std::nullopt);
    child<QPushButton>(dialog, "cmdPrint")->click();
    const QString text = frame.lastPdfText();
    QVERIFY2(text.contains(QStringLiteral("当日没有收费记录")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("操作员:全部")));
}

void tst_CashWindows::closeExportsLikeAList()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35, 5);
    Frame frame(desk);
    frame.trigger("mnuRiJie");
    const QString path = desk.env.folder() + QStringLiteral("/close.csv");
    // The path is queued before the click, so the save dialog answers with it.
    desk.env.prompter.saveFiles.push_back(path);
    child<QPushButton>(frame.windows.dayCloseDialog(), "CmdToOut")->click();
    // The operator box is left untouched, so the proposed name carries the logged-in operator, 甲.
    QCOMPARE(desk.env.prompter.prompts.back().defaultText,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/'
            + ListExport::proposedName(QStringLiteral("日结单 2008-03-15 甲"), QDate(2008, 3, 15)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // After the label come four empty cells (单号, 时间, 操作员, 姓名), then the nine fee columns with 35
    // and 5 first and seven zeros, then the total: 35 + 5 = 40.
    QVERIFY2(
        text.contains(QStringLiteral("\n收费 1 张,,,,,35,5,0,0,0,0,0,0,0,40")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\n实收合计,,,,,35,5,0,0,0,0,0,0,0,40")));
    // Exporting doesn't count as a print.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM RiJie")).toInt(), 0);
}

void tst_CashWindows::chargeWindowNamesItsOperator()
{
    CashDesk desk;
    // The window reads the operator when it saves: 乙 saves, and 甲 later deletes through the same
    // window.
    desk.env.ctx.sOperator = yi;
    fJM window(desk.env.ctx);
    child<QPushButton>(&window, "cmdNew")->click();
    child<QLineEdit>(&window, "txtMingCheng")->setText(QStringLiteral("王小明"));
    child<QLineEdit>(&window, "txtYiMiao")->setText(QStringLiteral("35.5"));
    child<QPushButton>(&window, "cmdSave")->click();
    // 35.5 yuan is stored as 355000, which is 35.5 × 10000 units.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 收费员 FROM jimian")).toString(), yi);

    desk.env.ctx.sOperator = jia;
    // Answers the delete confirmation with yes.
    desk.env.prompter.answerYes();
    child<QPushButton>(&window, "cmdDelete")->click();
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 0);
    QStringList trail;
    // A deletion's row holds its amount in 原合计, so coalesce falls back to it when 合计 is empty.
    Query rows = desk.env.db.query(QStringLiteral(
        "SELECT 操作 || 操作员 || coalesce(合计, 原合计) FROM CaoZuoJiLu ORDER BY rowid"));
    while (rows.next())
        trail << rows.text(0);
    QCOMPARE(trail,
        (QStringList { QStringLiteral("新增") + yi + QStringLiteral("355000"),
            QStringLiteral("删除") + jia + QStringLiteral("355000") }));
}

void tst_CashWindows::boxesCarryTheirNames()
{
    CashDesk desk;
    Frame frame(desk);
    frame.trigger("mnuJiLu");
    frame.trigger("mnuRiJie");
    for (QDialog* dialog : std::initializer_list<QDialog*> {
             frame.windows.trailDialog(), frame.windows.dayCloseDialog() }) {
        // QDateEdit derives from QDateTimeEdit, so the date boxes are checked as well. A failure
        // reports the widget's object name.
        for (QWidget* box : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(box) || qobject_cast<QDateTimeEdit*>(box))
                QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
        }
    }
}

// QTEST_MAIN creates a full application object, which the windows need. tst_DayClose uses the
// GUI-less variant.
QTEST_MAIN(tst_CashWindows)
#include "tst_CashWindows.moc"
