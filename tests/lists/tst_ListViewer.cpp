/*
 * Drives the list viewer end to end and checks what it shows, writes and prints. Most tests build
 * a fresh ListViewerFixture, seed charges into the jimian table, open the charge list, click the
 * viewer's buttons by object name, and inspect the page model, the recorded prompts, the settings,
 * the exported CSV or xlsx files and the words of printed or previewed PDFs. Answers the viewer
 * will ask for, such as save paths in saveFiles or an input via answerInput, must be queued on the
 * fixture's prompter before the click that asks. The remaining tests call ListPageModel,
 * ColumnFitter, PageTotals and ColumnSets directly, with no viewer.
 */
#include "ColumnFitter.h"
#include "ColumnSets.h"
#include "HiddenColumns.h"
#include "ListPageModel.h"
#include "ListViewerFixture.h"
#include "PageTotals.h"
#include "PdfText.h"
#include "SettingKeys.h"
#include "fToList.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <sys/stat.h>

// The export says what it wrote after the file was chosen: the choice is the last of its kind.
const ScriptedPrompter::Prompt& lastSaveChoice(const ScriptedPrompter& prompter)
{
    // Walks the prompts from newest to oldest, so a message shown after the save dialog does not
    // hide the dialog that came before it.
    for (auto it = prompter.prompts.rbegin(); it != prompter.prompts.rend(); ++it)
        if (it->kind == ScriptedPrompter::Prompt::Kind::SaveFile)
            return *it;
    // With no SaveFile prompt recorded, the newest prompt of any kind is returned, so at least one
    // prompt must have been recorded before this is called.
    return prompter.prompts.back();
}

// QTEST_MAIN runs these slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class tst_ListViewer : public QObject {
    Q_OBJECT

private slots:
    void chargeListWithItsCountAndTotals();
    void emptyChargeList();
    void pageSizeAnswers_data();
    void pageSizeAnswers();
    void everythingUpTo5000Rows();
    void headerClickSortsThePageByTheClickedColumn();
    void aSortHoldsForLaterPagesPrintingAndExport();
    void rowDetail();
    void columnChooser();
    void totalsOfTheColumnsShown_data();
    void totalsOfTheColumnsShown();
    void cellsThatReadAsNumbers_data();
    void cellsThatReadAsNumbers();
    void openListOfNothingSaysNothing();
    void exportWorkbookAndText();
    void exportToAFolderThatCannotBeWritten();
    void printAndPreview();
    void chosenRowsAndAWholeRecord();
    void awkwardValues();
    void widestTextsOfAColumn_data();
    void widestTextsOfAColumn();
    void fittedWidthsFollowTheFontAndTheSortMark();
    void closingRowComesAndGoesAsARow();
    void formulaLikeTextStaysText_data();
    void formulaLikeTextStaysText();
};

namespace {

// Runs the external unzip tool with -p, which prints one archive member to standard output, and
// waits up to ten seconds. Whatever was printed comes back, which is empty when the tool cannot
// start or the member is absent, so the callers' contains checks then fail.
QString unzip(const QString& file, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), file, member });
    unzip.waitForFinished(10000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

void tst_ListViewer::chargeListWithItsCountAndTotals()
{
    ListViewerFixture f;
    f.addCharges(37);
    // Emptying 其它 on the row shown first is what the totals rule keys on: a column is summed only
    // when its first row holds a number.
    f.env.sql(QStringLiteral("UPDATE jimian SET 其它 = NULL WHERE 单号 = 37")); // the newest
    f.lists.showChargeList();
    QCOMPARE(f.viewer().title(), QStringLiteral("门诊计免凭证列表"));
    QCOMPARE(f.countLabel(), QStringLiteral("门诊计免凭证列表  总数: 37"));
    QVERIFY(f.viewer().isVisible());
    // Newest first; the columns of the list and the enabled categories under their names.
    QCOMPARE(f.model().headers(),
        (QStringList { "单号", "姓名", "父亲姓名", "母亲姓名", "性别", "出生日期", "收费日期",
            "疫苗款", "计免金", "妇幼金", "接种证", "出生证明", "其它", "挂号费", "材料费",
            "体检费", "合计" }));
    QCOMPARE(f.cell(0, 0), QStringLiteral("37"));
    QCOMPARE(f.cell(0, 6), QStringLiteral("2008-03-15 08:37:00"));
    QCOMPARE(f.cell(36, 0), QStringLiteral("1"));
    // 37 charge rows plus the trailing totals row.
    QCOMPARE(f.rows(), 38);
    // The totals row: 单号 and the second column are never summed; a column whose first
    // row is empty (其它 of the newest charge) gets no sum however many numbers follow.
    const QStringList totals = f.model().rowTexts(37);
    QCOMPARE(totals.at(0), QStringLiteral("小计:"));
    QCOMPARE(totals.at(1), QString());
    QCOMPARE(totals.at(7), QStringLiteral("703")); // 1 + 2 + … + 37
    QCOMPARE(totals.at(12), QString());
    QCOMPARE(totals.at(16), QStringLiteral("721.5")); // 703 and 37 × 0.5
    QCOMPARE(totals.at(6), QString()); // dates are no numbers
    // All 37 rows fit one page, since the default page holds 100 rows (see pageSizeAnswers), so
    // there is nothing to page to in either direction.
    QVERIFY(!f.button("cmdNext")->isEnabled());
    QVERIFY(!f.button("cmdPre")->isEnabled());
}

void tst_ListViewer::emptyChargeList()
{
    ListViewerFixture f;
    f.lists.showChargeList();
    // The empty list's label ends in a space that the non-empty label lacks, and the test pins
    // that exact text.
    QCOMPARE(f.countLabel(), QStringLiteral("门诊计免凭证列表  总数: 0 "));
    // Even with no charges, the page still carries its totals row.
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.model().rowTexts(0).value(0), QStringLiteral("小计:"));
}

void tst_ListViewer::pageSizeAnswers_data()
{
    // A QVariant rather than a QString, so that an invalid value can stand for a cancelled input
    // dialog.
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("rowsShown");
    QTest::addColumn<QString>("message");
    const QVariant cancelled;
    QTest::newRow("cancelled") << cancelled << 100 << "";
    // Answers below 2, or ones that are not numbers, are dropped without a word and the page keeps
    // its default of 100 rows.
    QTest::newRow("one") << QVariant("1") << 100 << "";
    QTest::newRow("zero") << QVariant("0") << 100 << "";
    QTest::newRow("negative") << QVariant("-5") << 100 << "";
    QTest::newRow("text") << QVariant("abc") << 100 << "";
    QTest::newRow("five") << QVariant("5") << 5 << "";
    // A fractional answer is cut down to its whole part: 2.5 gives 2 rows.
    QTest::newRow("fraction") << QVariant("2.5") << 2 << "";
    // 5000 is accepted, but only 300 charges exist, so the page shows all 300.
    QTest::newRow("5000") << QVariant("5000") << 300 << "";
    QTest::newRow("5001") << QVariant("5001") << 100 << "数值太大";
    QTest::newRow("huge") << QVariant("99999999999999999999") << 100 << "数值太大";
}

void tst_ListViewer::pageSizeAnswers()
{
    QFETCH(QVariant, answer);
    QFETCH(int, rowsShown);
    QFETCH(QString, message);
    ListViewerFixture f;
    f.addCharges(300);
    f.lists.showChargeList();
    // An invalid answer becomes nullopt, which the prompter hands back as a cancelled dialog.
    f.env.prompter.answerInput(answer.isValid() ? std::optional(answer.toString()) : std::nullopt);
    f.button("cmdListCount")->click();
    // When a warning follows the input dialog, the input is the next-to-last prompt, otherwise it
    // is the last one. Either way its text must be the page-size question.
    QCOMPARE(f.env.prompter.prompts.back().kind == ScriptedPrompter::Prompt::Kind::Input
            ? f.env.prompter.prompts.back().text
            : f.env.prompter.prompts.at(f.env.prompter.prompts.size() - 2).text,
        QStringLiteral("请输入列表数目:"));
    QCOMPARE(f.model().pageRowCount(), rowsShown);
    if (message.isEmpty()) {
        // Accepted and silently ignored answers alike raise no message box.
        QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 0);
    } else {
        QCOMPARE(f.env.prompter.last().text, message);
        QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    }
}

void tst_ListViewer::everythingUpTo5000Rows()
{
    ListViewerFixture f;
    // Exactly 5000 rows is the largest list that 全部 will show whole.
    f.addCharges(5000);
    f.lists.showChargeList();
    f.button("cmdAll")->click();
    QCOMPARE(f.model().pageRowCount(), 5000);
    QVERIFY(!f.button("cmdNext")->isEnabled());
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 0);

    // One more row pushes the list past that limit.
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (5001, '多')")); // 5001 rows
    // Reopening the list refreshes its count, so cmdAll sees 5001 rows.
    f.lists.showChargeList();
    // Clears the recorded prompts so that last() can only be the warning raised by this click.
    f.env.prompter.clear();
    f.button("cmdAll")->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("列表内容太多"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.model().pageRowCount(), 5000); // the page size of before (全部 set it)
}

void tst_ListViewer::headerClickSortsThePageByTheClickedColumn()
{
    ListViewerFixture f;
    f.addCharges(12);
    f.lists.showChargeList();
    QHeaderView* header = f.table()->horizontalHeader();
    // 姓名 (the second column): 名1, 名10, 名11, 名12, 名2 … as texts.
    emit header->sectionClicked(1);
    QCOMPARE(f.cell(0, 1), QStringLiteral("名1"));
    QCOMPARE(f.cell(1, 1), QStringLiteral("名10"));
    QCOMPARE(f.cell(11, 1), QStringLiteral("名9"));
    emit header->sectionClicked(1); // the order flips
    QCOMPARE(f.cell(0, 1), QStringLiteral("名9"));
    QCOMPARE(f.model().rowTexts(12).value(0), QStringLiteral("小计:")); // stays at the foot
}

void tst_ListViewer::aSortHoldsForLaterPagesPrintingAndExport()
{
    ListViewerFixture f;
    f.addCharges(150);
    // Charges 141 to 150 get a date earlier than every other charge, so newest first begins at 140
    // and these ten tie with one another.
    f.env.sql(
        QStringLiteral("UPDATE jimian SET 收费日期 = '2008-03-15 08:00:00' WHERE 单号 > 140"));
    f.lists.showChargeList(); // newest first: 140, 139 …
    QCOMPARE(f.cell(0, 0), QStringLiteral("140"));
    QHeaderView* header = f.table()->horizontalHeader();
    // The sort covers the whole list, not just the page on screen: page one becomes charges 1 to
    // 100, not a reordering of 140 down to 41.
    emit header->sectionClicked(0); // 单号, ascending
    QCOMPARE(f.model().pageRowCount(), 100);
    QCOMPARE(f.cell(0, 0), QStringLiteral("1"));
    QCOMPARE(f.cell(99, 0), QStringLiteral("100"));
    QCOMPARE(f.model().rowTexts(100).value(0), QStringLiteral("小计:"));
    f.button("cmdNext")->click();
    // 150 rows at 100 a page leave 50 on the second page, and the header keeps showing the same
    // sort column and order.
    QCOMPARE(f.model().pageRowCount(), 50);
    QCOMPARE(f.cell(0, 0), QStringLiteral("101"));
    QCOMPARE(f.cell(49, 0), QStringLiteral("150"));
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    f.button("cmdPre")->click();
    QCOMPARE(f.cell(0, 0), QStringLiteral("1"));
    // Paging back and forth does not change the list's count.
    QCOMPARE(f.viewer().count(), 150);

    emit header->sectionClicked(6); // 收费日期, descending: ten charges share a minute
    QCOMPARE(f.cell(0, 6), QStringLiteral("2008-03-15 10:20:00"));
    f.button("cmdNext")->click();
    QCOMPARE(f.cell(49, 6), QStringLiteral("2008-03-15 08:00:00"));
    // The last two rows of the second page both carry the tied time.
    QCOMPARE(f.cell(48, 6), QStringLiteral("2008-03-15 08:00:00"));
    QStringList lastNumbers;
    for (int row = 0; row < 50; ++row)
        lastNumbers << f.cell(row, 0);
    QCOMPARE(lastNumbers.size(), 50);
    // removeDuplicates returns how many entries it dropped; zero means the 50 rows are 50
    // different charges despite the tied dates.
    QCOMPARE(lastNumbers.removeDuplicates(), 0);

    const QString text = f.env.folder() + QStringLiteral("/排序.csv");
    f.env.prompter.saveFiles.push_back(text);
    f.button("CmdToOut")->click();
    QFile csv(text);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"));
    // The export holds the current page in its on-screen order: the first data line is the first
    // row shown, and the fiftieth is the last.
    QVERIFY(lines.at(1).startsWith(lastNumbers.first() + u','));
    QVERIFY(lines.at(50).startsWith(lastNumbers.last() + u','));

    f.button("cmdPrV")->click();
    const auto words = readPdfWords(f.previewPdf());
    const PdfWord* first = findWord(words, lastNumbers.first());
    const PdfWord* last = findWord(words, lastNumbers.last());
    QVERIFY(first && last);
    // The preview keeps the same order: the first number sits on an earlier PDF page, or higher up
    // on the same one.
    QVERIFY(first->page < last->page || (first->page == last->page && first->top < last->top));
}

void tst_ListViewer::rowDetail()
{
    ListViewerFixture f;
    f.addCharges(3);
    f.lists.showChargeList();
    // A double-click on any cell of row 0, here column 2, shows the whole record of that row,
    // which is charge 3 since the list is newest first.
    emit f.table()->doubleClicked(f.model().index(0, 2));
    const auto& shown = f.env.prompter.prompts.back();
    // The 单号 of the row becomes the box title, and the text lists the other columns as "name :
    // value" lines, empty values included.
    QCOMPARE(shown.title, QStringLiteral("3"));
    QCOMPARE(shown.icon, PromptIcon::Information);
    QVERIFY(shown.text.startsWith(QStringLiteral("\n姓名 :  名3\n父亲姓名 :  \n")));
    QVERIFY(shown.text.endsWith(QStringLiteral("\n合计 :  3.5")));
}

void tst_ListViewer::columnChooser()
{
    ListViewerFixture f;
    f.addCharges(3);
    f.lists.showChargeList();
    {
        // The chooser works on the fixture's HiddenColumns and applies to the viewer passed in.
        // The block scope destroys it before its saved settings are read back.
        fToList chooser(f.env.ctx, f.viewer(), f.lists.hiddenColumns(), nullptr);
        auto* entries = chooser.findChild<QListWidget*>(QStringLiteral("Lst"));
        // One entry per column of the list, the same 17 as the headers.
        QCOMPARE(entries->count(), 17);
        QCOMPARE(entries->item(1)->text(), QStringLiteral("姓名"));
        entries->item(1)->setCheckState(Qt::Unchecked);
        chooser.findChild<QPushButton*>(QStringLiteral("CmdList"))->click();
        QVERIFY(!f.model().headers().contains(QStringLiteral("姓名")));
        QCOMPARE(f.model().headers().at(1), QStringLiteral("父亲姓名"));
        // Applying reloads the first page with no totals row, which TongJi adds later (see
        // totalsOfTheColumnsShown).
        QCOMPARE(f.model().rowCount(), 3); // the first page again, without totals
        // cmdSave stores one "True" or "False" per column index under the list's title.
        chooser.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    }
    QCOMPARE(
        SettingKeys::listColumnShown(QStringLiteral("门诊计免凭证列表"), 1).read(f.env.settings),
        QStringLiteral("False"));
    QCOMPARE(
        SettingKeys::listColumnShown(QStringLiteral("门诊计免凭证列表"), 0).read(f.env.settings),
        QStringLiteral("True"));
    {
        // Reopened, it shows the choice applied; all, then Esc recalls the saved one.
        fToList chooser(f.env.ctx, f.viewer(), f.lists.hiddenColumns(), nullptr);
        auto* entries = chooser.findChild<QListWidget*>(QStringLiteral("Lst"));
        QCOMPARE(entries->item(1)->checkState(), Qt::Unchecked);
        chooser.findChild<QPushButton*>(QStringLiteral("cmdAllSel"))->click();
        QCOMPARE(entries->item(1)->checkState(), Qt::Checked);
        chooser.show();
        QTest::keyClick(&chooser, Qt::Key_Escape);
        QVERIFY(chooser.isVisible()); // Esc recalls, it does not close
        QCOMPARE(entries->item(1)->checkState(), Qt::Unchecked);
        chooser.findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
        chooser.findChild<QPushButton*>(QStringLiteral("CmdList"))->click();
        // After cmdClear, applying leaves no columns at all.
        QCOMPARE(f.model().columnCount(), 0); // no columns, no rows
    }
    // A list never saved recalls every column.
    QCOMPARE(ColumnSets::recall(f.env.settings, QStringLiteral("收费汇总表"), { false, false }),
        (QList<bool> { true, true }));
    // With these arguments, listName yields its first argument rather than the list title.
    QCOMPARE(ColumnSets::listName(QStringLiteral("XiangMu"), QStringLiteral("门诊收费项目")),
        QStringLiteral("XiangMu"));
}

void tst_ListViewer::totalsOfTheColumnsShown_data()
{
    // Entry indices in the chooser, which equal column positions: hiding 1 to 5 leaves 单号, 收费日期
    // and 疫苗款, so 疫苗款 is third and sums to 1 + 2 + 3 = 6.
    QTest::addColumn<QList<int>>("hidden"); // fields hidden with 列表项
    QTest::addColumn<QStringList>("totals"); // the first three cells of the 小计 row
    QTest::newRow("every column") << QList<int>() << QStringList { "小计:", "", "" };
    QTest::newRow("an amount third")
        << QList<int> { 1, 2, 3, 4, 5 } << QStringList { "小计:", "", "6" };
    // Hiding 收费日期 as well moves 疫苗款 into second place, and the second column is never summed.
    QTest::newRow("an amount second is never summed")
        << QList<int> { 1, 2, 3, 4, 5, 6 } << QStringList { "小计:", "", "" };
}

void tst_ListViewer::totalsOfTheColumnsShown()
{
    QFETCH(QList<int>, hidden);
    QFETCH(QStringList, totals);
    ListViewerFixture f;
    f.addCharges(3); // 疫苗款 1, 2 and 3
    f.lists.showChargeList();
    fToList chooser(f.env.ctx, f.viewer(), f.lists.hiddenColumns(), nullptr);
    auto* entries = chooser.findChild<QListWidget*>(QStringLiteral("Lst"));
    for (int field : hidden)
        entries->item(field)->setCheckState(Qt::Unchecked);
    chooser.findChild<QPushButton*>(QStringLiteral("CmdList"))->click();
    f.viewer().TongJi(); // as the summary closes its list
    // Row 3 follows the three charge rows, so it is the totals row.
    QCOMPARE(f.model().rowTexts(3).mid(0, 3), totals);
}

void tst_ListViewer::cellsThatReadAsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    // A number is an optional sign, digits with at most one point, and optional ASCII whitespace
    // around them. Exponents, full-width digits, the ideographic space and text left empty after
    // trimming are all rejected.
    const std::pair<const char*, bool> cases[] = { { "12.5", true }, { "-3", true }, { "+2", true },
        { "803150", true }, { " 7 ", true }, { "5.", true }, { ".5", true }, { "0.0001", true },
        { "", false }, { " ", false }, { ".", false }, { "-", false }, { "2008-03-15", false },
        { "1e5", false }, { "12a", false }, { "1.2.3", false }, { "--1", false },
        { "共2张", false }, { "１２", false },
        { "\u3000"
          "5",
            false },
        { "\t42\n", true } };
    for (const auto& [text, number] : cases)
        QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << number;
}

void tst_ListViewer::cellsThatReadAsNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    // This check decides whether a cell counts toward its column's total.
    QCOMPARE(PageTotals::readsAsNumber(text), number);
}

void tst_ListViewer::openListOfNothingSaysNothing()
{
    ListViewerFixture f;
    ListSource source;
    source.table = QStringLiteral("jimian");
    source.columns = { { QStringLiteral("单号"), QStringLiteral("单号"), ListValueKind::Integer } };
    // The empty jimian table yields no rows, and the viewer then neither prompts nor opens.
    f.lists.openList(source, QStringLiteral("查询结果"));
    QVERIFY(f.env.prompter.prompts.empty());
    QVERIFY(!f.viewer().isVisible());
}

void tst_ListViewer::exportWorkbookAndText()
{
    // Under umask 022 new files would normally be readable by everyone, so finding owner-only
    // modes shows the export sets them itself.
    const mode_t umaskBefore = ::umask(022); // the usual one, which leaves files readable by all
    // The guard restores the process umask even when a QCOMPARE returns from the test early.
    const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
    ListViewerFixture f;
    f.addCharges(3);
    f.lists.showChargeList();
    // The page as shown: its columns, its order, its totals row.
    f.lists.hiddenColumns().setHidden(2, true);
    f.lists.hiddenColumns().setHidden(3, true);
    f.viewer().doListFill();
    f.viewer().TongJi();
    const QString workbook = f.env.folder() + QStringLiteral("/列表.xlsx");
    f.env.prompter.saveFiles.push_back(workbook);
    f.button("CmdToOut")->click();
    // The first export is proposed in the documents folder, the next where the last went.
    QCOMPARE(lastSaveChoice(f.env.prompter).defaultText,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/门诊计免凭证列表20080315.xlsx"));
    QVERIFY(QFile::exists(workbook));
    // For the desk's user alone, whatever the umask: it holds patients' names.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // ReadUser and WriteUser are masked out because Qt sets them from the owner bits when the
    // current user owns the file. Only owner read and write may remain.
    QCOMPARE(
        QFileInfo(workbook).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
        ownerOnly);
    // Cell texts in an xlsx are stored in the sharedStrings part, so titles and the 小计 label show
    // up there.
    const QString strings = unzip(workbook, QStringLiteral("xl/sharedStrings.xml"));
    QVERIFY(strings.contains(QStringLiteral("门诊计免凭证列表")));
    QVERIFY(strings.contains(QStringLiteral("小计:")));
    // A hidden column's title is never written.
    QVERIFY(!strings.contains(QStringLiteral("父亲姓名")));
    const QString sheet = unzip(workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
    // A pane split of two rows keeps the title row and the column titles frozen.
    QVERIFY(sheet.contains(QStringLiteral("<pane ySplit=\"2\"")));
    QVERIFY(sheet.contains(QStringLiteral("<v>3.5</v>"))); // an amount as a number
    QVERIFY(sheet.contains(QStringLiteral("<v>39522.335416"))); // 2008-03-15 08:03 as a date

    const QString text = f.env.folder() + QStringLiteral("/列表.csv");
    f.env.prompter.saveFiles.push_back(text);
    f.button("CmdToOut")->click();
    // The second export is proposed in the folder the first one was saved to.
    QCOMPARE(lastSaveChoice(f.env.prompter).defaultText,
        f.env.folder() + QStringLiteral("/门诊计免凭证列表20080315.xlsx"));
    QFile csv(text);
    QCOMPARE(
        csv.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The CSV begins with the UTF-8 byte-order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QVERIFY(lines.at(0).startsWith(QStringLiteral("单号,姓名,性别,出生日期,收费日期,疫苗款")));
    // The hidden columns are gone, and an empty 出生日期 leaves an empty field.
    QVERIFY(lines.at(1).startsWith(QStringLiteral("3,名3,男,,2008-03-15 08:03:00,3,")));
    QVERIFY(lines.at(4).startsWith(QStringLiteral("小计:,,,,,6,")));
}

void tst_ListViewer::exportToAFolderThatCannotBeWritten()
{
    ListViewerFixture f;
    f.addCharges(2);
    f.lists.showChargeList();
    // A folder nobody can write in (not even the administrator), and one that is not there.
    for (const char* target :
        { "/proc/清单.xlsx", "/proc/清单.csv", "/不存在的文件夹/清单.xlsx" }) {
        f.env.prompter.saveFiles.push_back(QString::fromUtf8(target));
        f.button("CmdToOut")->click();
        // Each failure raises a critical message naming the path and leaves no file behind.
        QCOMPARE(f.env.prompter.last().icon, PromptIcon::Critical);
        QVERIFY(f.env.prompter.last().text.contains(QString::fromUtf8(target)));
        QVERIFY(!QFile::exists(QString::fromUtf8(target)));
    }
    // For a missing folder, the message says the folder does not exist.
    QVERIFY(f.env.prompter.last().text.contains(QStringLiteral("不存在")));
}

void tst_ListViewer::printAndPreview()
{
    ListViewerFixture f;
    f.addCharges(150);
    f.lists.showChargeList();
    // A page of 150 rows puts every charge on screen, and the printout then needs several paper
    // pages.
    f.env.prompter.answerInput(QStringLiteral("150"));
    f.button("cmdListCount")->click();
    f.button("cmdPrint")->click();
    const auto words = readPdfWords(f.printedPdf());
    // The highest page number found on any word gives the number of printed pages.
    int pages = 0;
    for (const PdfWord& w : words)
        pages = qMax(pages, w.page);
    QVERIFY(pages >= 3);
    // Title, operator and date, and the column titles on every page, and the page count.
    for (int page = 1; page <= pages; ++page) {
        QStringList onPage;
        for (const PdfWord& w : words) {
            if (w.page == page)
                onPage << w.text;
        }
        QVERIFY(onPage.contains(QStringLiteral("门诊计免凭证列表")));
        QVERIFY(onPage.contains(QStringLiteral("操作员:收费员甲")));
        QVERIFY(onPage.contains(QStringLiteral("日期:2008-03-15")));
        QVERIFY(onPage.contains(QStringLiteral("单号")));
        QVERIFY(onPage.contains(QStringLiteral("合计")));
        QVERIFY(
            onPage.join(u' ').contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages)));
    }
    // The page set-up is kept under the list's title.
    QVERIFY(f.env
                .value(QStringLiteral("SELECT count(*) FROM PrintSetup WHERE Section = ?"),
                    { QStringLiteral("门诊计免凭证列表") })
                .toInt()
        > 0);

    f.button("cmdPrV")->click();
    QCOMPARE(f.previews, 1);
    QVERIFY(findWord(readPdfWords(f.previewPdf()), QStringLiteral("门诊计免凭证列表")));

    // No printer: printing says so; a preview still works.
    f.lists.printer().makePrinter = [] { return std::unique_ptr<QPrinter>(); };
    f.button("cmdPrint")->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("没有可用的打印机，单据未打印。"));
    f.button("cmdPrV")->click();
    // The preview count still rises without a printer.
    QCOMPARE(f.previews, 2);
}

void tst_ListViewer::chosenRowsAndAWholeRecord()
{
    ListViewerFixture f;
    f.addCharges(5);
    f.lists.showChargeList();
    // Row 1 is charge 4, since the list shows the newest first.
    f.table()->selectRow(1);
    // cmdSet previews only the selected rows.
    f.button("cmdSet")->click();
    const auto chosen = readPdfWords(f.previewPdf());
    QVERIFY(findWord(chosen, QStringLiteral("名4")));
    QVERIFY(!findWord(chosen, QStringLiteral("名5")));
    QVERIFY(!findWord(chosen, QStringLiteral("操作员:收费员甲"))); // chosen rows carry no operator

    // printRecord prints name and value pairs under the title given.
    f.lists.printRecord(false, { QStringLiteral("编号"), QStringLiteral("名称") },
        { QStringLiteral("YM001"), QStringLiteral("乙肝疫苗") }, QStringLiteral("门诊收费项目"));
    const auto record = readPdfWords(f.printedPdf());
    QVERIFY(findWord(record, QStringLiteral("YM001")));
    QVERIFY(findWord(record, QStringLiteral("门诊收费项目")));
}

void tst_ListViewer::awkwardValues()
{
    ListViewerFixture f;
    // Forty copies of one wide character, far wider than any column.
    const QString longName = QString(40, QChar(0x738B));
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 父亲姓名, 收费日期) VALUES "
                             "(1, ?, ?, '2008-03-15 10:00:00')"),
        { longName, QStringLiteral("O'Brien, \"Jr\"\n第二行") });
    f.lists.showChargeList();
    QCOMPARE(f.cell(0, 1), longName);
    f.env.prompter.saveFiles.push_back(f.env.folder() + QStringLiteral("/a.csv"));
    f.button("CmdToOut")->click();
    QFile csv(f.env.folder() + QStringLiteral("/a.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The CSV field is wrapped in double quotes, with inner quotes doubled and the line break kept
    // inside.
    QVERIFY(QString::fromUtf8(csv.readAll())
                .contains(QStringLiteral(",\"O'Brien, \"\"Jr\"\"\n第二行\",")));
    f.button("cmdPrint")->click();
    const auto words = readPdfWords(f.printedPdf());
    QVERIFY(findWord(words, QStringLiteral("门诊计免凭证列表")));
    // The long name wraps inside its column instead of running off the paper.
    QVERIFY(!findWord(words, longName));
    for (const PdfWord& w : words)
        QVERIFY2(w.right <= 297, qPrintable(w.text));
}

void tst_ListViewer::widestTextsOfAColumn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("widest");
    const auto money = int(ListValueKind::Money);
    const auto text = int(ListValueKind::Text);
    QVariantList amounts;
    for (int i = 0; i < 2000; ++i)
        amounts << qint64(1000000 + i * 10000); // 100 … 2099 yuan
    // With four decimal places, 999999 reads as 99.9999, seven characters, against at most four
    // for the whole amounts.
    amounts[1500] = qint64(999999); // 99.9999: a smaller amount, a longer text
    QTest::newRow("amount with decimals") << money << amounts << "99.9999";
    // -12000 is six characters, still shorter than 99.9999, so the widest text is unchanged.
    amounts[1700] = qint64(-120000000); // -12000
    QTest::newRow("negative amount") << money << amounts << "99.9999";
    QVariantList names;
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("name%1").arg(i % 10);
    // The other names are name0 to name9, five narrow characters each. The wide name sits on the
    // last row and a null value on row 10.
    names[1999] = QStringLiteral("欧阳小明"); // four wide characters outweigh five narrow
    names[10] = QVariant();
    QTest::newRow("wide characters far down the page") << text << names << "欧阳小明";
}

void tst_ListViewer::widestTextsOfAColumn()
{
    // The viewer fits its columns to these texts: the widest must be among them, wherever
    // it stands on a page of thousands of rows.
    QFETCH(int, kind);
    QFETCH(QVariantList, values);
    QFETCH(QString, widest);
    ListPageModel model;
    HiddenColumns hidden;
    // One column, none hidden.
    hidden.reset(1);
    model.setColumns(
        { { QStringLiteral("列"), QStringLiteral("x"), ListValueKind(kind) } }, hidden);
    QList<ListRow> rows;
    for (const QVariant& value : values)
        rows << ListRow { { value }, {} };
    model.setRows(rows);
    model.appendTotalsRow({ QStringLiteral("小计:") });
    // Candidates keep a few row texts and the totals texts apart, so fitting need not measure
    // every row of the page.
    const ListPageModel::WidthCandidates candidates = model.widthCandidates(0);
    QVERIFY2(candidates.rows.contains(widest), qPrintable(candidates.rows.join(u' ')));
    // At most three row texts, however many rows the page has.
    QVERIFY(candidates.rows.size() <= 3);
    QCOMPARE(candidates.totals, QStringList { QStringLiteral("小计:") });
}

void tst_ListViewer::fittedWidthsFollowTheFontAndTheSortMark()
{
    // Widths are remembered between pages; a larger font or a sort mark beside the titles
    // must not be fitted with widths measured before.
    QTableWidget table(1, 2);
    table.setHorizontalHeaderLabels({ QStringLiteral("单号"), QStringLiteral("父亲姓名父亲姓名") });
    ColumnFitter fitter(&table);
    const QStringList texts { QStringLiteral("1234567890") };
    // Asking twice for the same column and texts returns the remembered width.
    const int small = fitter.width(0, texts);
    QCOMPARE(fitter.width(0, texts), small);
    // The fitted width is wider than the bare text, which leaves room for padding.
    QVERIFY(small > QFontMetrics(table.font()).horizontalAdvance(texts.first()));
    const int title = fitter.width(1, {});
    table.horizontalHeader()->setSortIndicatorShown(true);
    // Showing the sort indicator must make the title measure again, wider than before.
    QVERIFY2(fitter.width(1, {}) > title, "the title measured with room for the mark");
    QFont larger = table.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table.setFont(larger);
    // Doubling the font size must give more than one and a half times the old width, which shows
    // the remembered width was measured again.
    QVERIFY2(fitter.width(0, texts) > small + small / 2, "the cell texts measured again");
    // Totals are bold: never narrower than the same text plain.
    QVERIFY(fitter.width(0, {}, texts) >= fitter.width(0, texts));
}

void tst_ListViewer::closingRowComesAndGoesAsARow()
{
    // A summary's closing row comes, changes and goes below the totals as a row of its own.
    // Resetting the model for it instead had the viewer lay out its page again: a quarter of
    // a summary's time.
    ListPageModel model;
    // The tester checks that every row insertion, removal and change is signalled consistently
    // with rowCount and data.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    HiddenColumns hidden;
    hidden.reset(2);
    model.setColumns({ { QStringLiteral("姓名"), QStringLiteral("a"), ListValueKind::Text },
                         { QStringLiteral("合计"), QStringLiteral("b"), ListValueKind::Money } },
        hidden);
    model.setRows({ ListRow { { QStringLiteral("张三"), qint64(100) }, {} },
        ListRow { { QStringLiteral("李四"), qint64(250) }, {} } });
    // The totals row is row 2, after the two rows of names.
    model.appendTotalsRow({ QStringLiteral("小计:"), QStringLiteral("0.035") });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The first pass inserts the closing row as row 3; the second replaces its texts in place.
    for (const QString& closing : { QStringLiteral("总计:"), QStringLiteral("共3张") }) {
        model.setClosingRow({ closing, QStringLiteral("9.99") });
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowTexts(3).value(0), closing);
    }
    QCOMPARE(changed.count(), 1); // the second closing row replaced the first in place
    // The single change is reported on row 3, the closing row.
    QCOMPARE(changed.first().first().toModelIndex().row(), 3);
    model.setClosingRow({});
    // Clearing the closing row removes row 3 alone and leaves the totals row last.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.rowTexts(2).value(0), QStringLiteral("小计:"));
    // Adding, changing and removing the closing row never resets the model.
    QCOMPARE(resets.count(), 0);
}

void tst_ListViewer::formulaLikeTextStaysText_data()
{
    QTest::addColumn<QString>("name");
    // The field as it should appear in the CSV. A leading =, +, -, @, tab or carriage return gets
    // an apostrophe first, and the field is quoted when it holds a quote, a comma or a carriage
    // return.
    QTest::addColumn<QString>("written");
    QTest::newRow("link") << QStringLiteral("=HYPERLINK(\"http://x\",\"y\")")
                          << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"");
    QTest::newRow("plus") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(1,2)") << QStringLiteral("\"'@SUM(1,2)\"");
    // A tab needs no quoting, so this field stays bare after its apostrophe.
    QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
    QTest::newRow("return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
    // An = anywhere but first leaves the text as it is.
    QTest::newRow("plain") << QStringLiteral("张=三") << QStringLiteral("张=三");
}

void tst_ListViewer::formulaLikeTextStaysText()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    ListViewerFixture f;
    // A refund-like negative amount stays a number.
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期, 疫苗款, 合计) VALUES "
                             "(1, ?, '2008-03-15 10:00:00', -20000, -20000)"),
        { name });
    f.lists.showChargeList();
    const QString path = f.env.folder() + QStringLiteral("/名单.csv");
    f.env.prompter.saveFiles.push_back(path);
    f.button("CmdToOut")->click();
    QFile csv(path);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll().mid(3));
    // Skips the header line: the row is everything after the first CRLF.
    const QString row = text.mid(text.indexOf(QStringLiteral("\r\n")) + 2);
    QVERIFY2(row.startsWith(QStringLiteral("1,") + written + u','), qPrintable(row));
    // -20000 in ten-thousandths is -2, written as a plain number with no apostrophe.
    QVERIFY2(row.contains(QStringLiteral(",-2,")), qPrintable(row));
}

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_ListViewer)
#include "tst_ListViewer.moc"
