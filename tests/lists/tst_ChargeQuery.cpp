/*
 * Runs the charge query window and the summary dialog against seeded charges and checks what each
 * shows, both in its own list and in the shared list viewer. QueryWindow wraps one query window
 * that stays shown for the test's lifetime and reads its result table by row and column. The
 * viewer, its page model and the PDF files come from ListViewerFixture. A search either fills the
 * window's own list or, past 1000 hits or through View, hands its rows to the viewer in pages of
 * 100. Summaries fill the viewer and can open a chart window, which each test closes itself.
 */
#include "ListViewerFixture.h"
#include "PdfText.h"
#include "fFind.h"
#include "fTongJi.h"
#include "fTongJiChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <sqlite3.h>
#include <thread>

// The charge query and the summary as the operator uses them.
class tst_ChargeQuery : public QObject {
    Q_OBJECT

private slots:
    void upTo1000HitsHereMoreInTheViewer();
    void noHitAndView();
    void eachSearchShowsTheColumnsShownNow();
    void viewShowsTheLastSearchAsFound();
    void enterSearchesByNumberOrName();
    void clearAndDoubleClick();
    void dateSwitchesAndBackwardsPeriods();
    void aLockedDatabaseIsSaidAndTheWindowStaysUsable();
    void summaryOfToday();
    void summaryOfALongPeriodClosesWithItsTotals();
    void summaryPeriodSurvivesTheBackwardsWarning();
};

namespace {

struct QueryWindow {
    explicit QueryWindow(ListViewerFixture& f)
        : window(f.env.ctx, f.lists)
    {
        // Without this, closing would delete a window held on the stack; Esc closes it in one
        // test.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
    }
    template <typename T> T* find(const char* name)
    {
        return window.findChild<T*>(QLatin1String(name));
    }
    QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QTableView* list() { return find<QTableView>("LV"); }
    int rows() { return list()->model()->rowCount(); }
    int columns() { return list()->model()->columnCount(); }
    QString text(int row, int column)
    {
        return list()->model()->index(row, column).data().toString();
    }
    QString title(int column)
    {
        return list()->model()->headerData(column, Qt::Horizontal).toString();
    }
    // Clicks the row once before double-clicking it, as a user's first click would.
    void doubleClick(int row)
    {
        const QRect cell = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    fFind window;
};

} // namespace

void tst_ChargeQuery::upTo1000HitsHereMoreInTheViewer()
{
    ListViewerFixture f;
    f.addCharges(1001);
    QueryWindow q(f);
    q.box("txtBanHao")->setText(QStringLiteral("*"));
    // Runs after the number pattern is set but before any search. Only charge 1 keeps its own
    // name, so 甲 matches the other 1000.
    f.env.sql(QStringLiteral("UPDATE jimian SET 姓名 = '甲' WHERE 单号 > 1")); // 1000 of them
    q.box("txtName")->setText(QStringLiteral("甲"));
    q.button("cmdBeginFind")->click();
    QCOMPARE(q.rows(), 1000);
    QCOMPARE(q.text(0, 0), QStringLiteral("1001")); // newest first
    QVERIFY(!f.viewer().isVisible());

    q.box("txtName")->clear();
    q.button("cmdBeginFind")->click(); // 1001 hits
    QVERIFY(f.viewer().isVisible());
    QCOMPARE(f.viewer().title(), QStringLiteral("计免凭证单据查询"));
    QCOMPARE(f.countLabel(), QStringLiteral("计免凭证单据查询  总数: 1001"));
    // 1001 rows in pages of 100: the first page holds 1001 down to 902, so Next starts at 901.
    QCOMPARE(f.model().pageRowCount(), 100);
    QCOMPARE(f.model().rowTexts(0).value(0), QStringLiteral("1001"));
    QCOMPARE(q.rows(), 1000); // the window's own list as it was
    // The page the search looked at is the viewer's first; the walk goes on from it.
    f.button("cmdNext")->click();
    QCOMPARE(f.model().rowTexts(0).value(0), QStringLiteral("901"));
    QCOMPARE(f.model().pageRowCount(), 100);
}

void tst_ChargeQuery::noHitAndView()
{
    ListViewerFixture f;
    f.addCharges(5);
    QueryWindow q(f);
    q.box("txtName")->setText(QStringLiteral("名3"));
    q.button("cmdFind")->click();
    QCOMPARE(q.rows(), 1);
    q.box("txtName")->setText(QStringLiteral("无此人"));
    q.button("cmdFind")->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("没有找到资料!"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(q.rows(), 0);
    // View stays enabled after a search with no hits and disables itself once used.
    QVERIFY(q.button("cmdView")->isEnabled());
    q.button("cmdView")->click();
    QVERIFY(!q.button("cmdView")->isEnabled());
    QCOMPARE(f.viewer().title(), QStringLiteral("查询结果"));
    QCOMPARE(f.countLabel(), QStringLiteral("查询结果  总数: 0 "));
    // With no hits, the viewer still shows one row, the 小计 line.
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.model().rowTexts(0).value(0), QStringLiteral("小计:"));

    q.box("txtName")->setText(QStringLiteral("名"));
    q.button("cmdBeginFind")->click();
    q.button("cmdView")->click();
    QCOMPARE(f.countLabel(), QStringLiteral("查询结果  总数: 5"));
    // Five charges fill rows 0 to 4, and the 小计 line follows at row 5.
    QCOMPARE(f.model().rowTexts(5).value(0), QStringLiteral("小计:"));
}

void tst_ChargeQuery::eachSearchShowsTheColumnsShownNow()
{
    // A search keeps the titles of the one before only when they are the same columns.
    ListViewerFixture f;
    f.addCharges(3);
    QueryWindow q(f);
    const auto titles = [&] {
        QStringList shown;
        for (int c = 0; c < q.columns(); ++c)
            shown << q.title(c);
        return shown;
    };
    HiddenColumns& hidden = f.lists.hiddenColumns();
    // Hiding column 2 for the first search and column 3 for the second leaves both searches with
    // the same number of columns.
    hidden.reset(40);
    hidden.setHidden(2, true);
    q.box("txtName")->setText(QStringLiteral("名"));
    q.button("cmdBeginFind")->click();
    const QStringList before = titles();
    hidden.setHidden(2, false);
    hidden.setHidden(3, true); // as many columns, another one of them
    q.button("cmdBeginFind")->click();
    const QStringList after = titles();
    QCOMPARE(after.size(), before.size());
    QVERIFY(after.value(2) != before.value(2));
    // Neither list holds the other's swapped title, so the titles were rebuilt, not carried over.
    QVERIFY(!after.contains(before.value(2)) && !before.contains(after.value(2)));
    QCOMPARE(after.mid(3), before.mid(3));
    QCOMPARE(q.rows(), 3);
}

void tst_ChargeQuery::viewShowsTheLastSearchAsFound()
{
    ListViewerFixture f;
    f.addCharges(13);
    QueryWindow q(f);
    q.box("txtName")->setText(QStringLiteral("名"));
    q.button("cmdBeginFind")->click();
    QCOMPARE(q.rows(), 13);
    // Another desk takes a receipt that the search would find now.
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期, 合计) "
                             "VALUES (14, '名14', '2008-03-15 09:00:00', 10000)"));
    // View shows the rows of the last search, 13, not a fresh query that would now find 14; cmdAll
    // keeps that count.
    q.button("cmdView")->click();
    QCOMPARE(f.countLabel(), QStringLiteral("查询结果  总数: 13"));
    QCOMPARE(f.model().pageRowCount(), 13);
    f.button("cmdAll")->click();
    QCOMPARE(f.model().pageRowCount(), 13);
    QCOMPARE(f.cell(0, 0), QStringLiteral("13"));
}

void tst_ChargeQuery::enterSearchesByNumberOrName()
{
    ListViewerFixture f;
    f.addCharges(5);
    QueryWindow q(f);
    q.box("txtName")->setText(QStringLiteral("名2"));
    q.box("txtBanHao")->setText(QStringLiteral("4"));
    // Enter in the number box clears the name and searches by number alone, so charge 4 is found
    // even though the name said 名2.
    QTest::keyClick(q.box("txtBanHao"), Qt::Key_Return);
    QVERIFY(q.box("txtName")->text().isEmpty());
    QCOMPARE(q.rows(), 1);
    QCOMPARE(q.text(0, 1), QStringLiteral("名4"));
    q.box("txtName")->setText(QStringLiteral("名2"));
    QTest::keyClick(q.box("txtName"), Qt::Key_Return);
    QVERIFY(q.box("txtBanHao")->text().isEmpty());
    QCOMPARE(q.text(0, 0), QStringLiteral("2"));
    // A name of 200 characters and one pasted with a line break find nothing, and say so.
    for (const QString& typed : { QString(200, QChar(0x738B)), QStringLiteral("名2\n名3") }) {
        q.box("txtName")->setText(typed);
        QTest::keyClick(q.box("txtName"), Qt::Key_Return);
        QCOMPARE(f.env.prompter.last().text, QStringLiteral("没有找到资料!"));
    }
    // Esc in a box closes the window. Since WA_DeleteOnClose was cleared, the window is only
    // hidden.
    QTest::keyClick(q.box("txtName"), Qt::Key_Escape);
    QVERIFY(!q.window.isVisible());
}

void tst_ChargeQuery::clearAndDoubleClick()
{
    ListViewerFixture f;
    f.addCharges(3);
    QStringList located;
    // Collects every number handed to locateCharge, so the double click's target can be checked.
    f.env.ctx.windows.locateCharge = [&](const QString& number) { located << number; };
    QueryWindow q(f);
    q.box("txtFaName")->setText(QStringLiteral("父"));
    q.button("cmdBeginFind")->click(); // nothing: no father's names
    q.box("txtFaName")->clear();
    q.button("cmdBeginFind")->click();
    QCOMPARE(q.rows(), 3);
    // Rows run newest first, so row 1 of three is charge 2.
    q.doubleClick(1);
    QCOMPARE(located, QStringList { "2" });
    q.box("txtName")->setText(QStringLiteral("x"));
    // cmdKong empties the input boxes and the result list.
    q.button("cmdKong")->click();
    QVERIFY(q.box("txtName")->text().isEmpty());
    QCOMPARE(q.rows(), 0);
}

void tst_ChargeQuery::dateSwitchesAndBackwardsPeriods()
{
    ListViewerFixture f;
    f.addCharges(3);
    QueryWindow q(f);
    auto* from = q.find<QDateTimeEdit>("dtp1");
    auto* to = q.find<QDateTimeEdit>("dtp2");
    // The end picker starts at midnight of the environment's current day.
    QCOMPARE(to->dateTime(), QDateTime(QDate(2008, 3, 15), QTime(0, 0)));
    QVERIFY(!from->isEnabled());
    // Check1 enables both pickers. Choosing tab 0 disables them again, yet the box stays ticked.
    q.find<QCheckBox>("Check1")->click();
    QVERIFY(from->isEnabled() && to->isEnabled());
    emit q.find<QTabBar>("tbsOptions")->tabBarClicked(0);
    QVERIFY(!from->isEnabled() && !to->isEnabled());
    // Still checked: the range takes part, whatever the pickers' state.
    from->setDateTime(QDateTime(QDate(2008, 3, 15), QTime(8, 1)));
    to->setDateTime(QDateTime(QDate(2008, 3, 15), QTime(8, 2)));
    q.button("cmdBeginFind")->click();
    // Charges 1 and 2, one and two minutes after the start, sit on both ends of the range, so both
    // ends count.
    QCOMPARE(q.rows(), 2);
    // A start after the end only warns; the list from the previous search stays.
    from->setDateTime(QDateTime(QDate(2008, 3, 15), QTime(9, 0)));
    q.button("cmdBeginFind")->click();
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(q.rows(), 2); // nothing searched
}

void tst_ChargeQuery::aLockedDatabaseIsSaidAndTheWindowStaysUsable()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    ListViewerFixture f;
    f.addCharges(3);
    // A 100 ms busy timeout makes the blocked search fail quickly instead of waiting.
    f.env.sql(QStringLiteral("PRAGMA busy_timeout = 100"));
    f.env.db.close();
    // The database is reopened in rollback-journal mode, because in WAL mode SQLite lets readers
    // carry on during another connection's exclusive transaction. busy_timeout is per connection,
    // so it is set again.
    QVERIFY(!f.env.db.open(f.env.databasePath()).failed());
    QVERIFY(!f.env.db.run(QStringLiteral("PRAGMA journal_mode = DELETE")).failed());
    QVERIFY(!f.env.db.run(QStringLiteral("PRAGMA busy_timeout = 100")).failed());
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(f.env.databasePath()).constData(), &other);
    // A second, independent connection holds the exclusive lock until the COMMIT below.
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QueryWindow q(f);
    q.box("txtName")->setText(QStringLiteral("名"));
    q.button("cmdBeginFind")->click();
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY(f.env.prompter.last().text.contains(QStringLiteral("其他程序")));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock released, the same search now succeeds in the same window.
    q.button("cmdBeginFind")->click();
    QCOMPARE(q.rows(), 3);
}

void tst_ChargeQuery::summaryOfToday()
{
    ListViewerFixture f;
    // One charge falls on the day before and two on the current day, the later one in the current
    // minute.
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期, 疫苗款, 合计) VALUES "
                             "(1, '昨', '2008-03-14 23:00:00', 10000, 10000),"
                             "(2, '今', '2008-03-15 08:00:00', 20000, 20000),"
                             "(3, '刚', '2008-03-15 10:00:30', 30000, 30000)"));
    fTongJi dialog(f.env.ctx, f.lists, nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    // The dialog sets its period on activation, so the event is sent directly instead of waiting
    // for the window system.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    // Today 00:00 to now (10:00): the charge saved in this very minute is in.
    QCOMPARE(dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"))->dateTime(),
        QDateTime(QDate(2008, 3, 15), QTime(0, 0)));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(f.viewer().title(), QStringLiteral("收费汇总表"));
    QCOMPARE(f.countLabel(), QStringLiteral("收费汇总表  总数: 2"));
    // Rows 0 and 1 are the two charges and row 2 is 小计. Row 3 is 总计, whose last cell 5 is 20000 +
    // 30000 units.
    QCOMPARE(f.model().rowTexts(2).value(0), QStringLiteral("小计:"));
    const QStringList closing = f.model().rowTexts(3);
    QCOMPARE(closing.value(0), QStringLiteral("总计:"));
    QCOMPARE(closing.value(1), QStringLiteral("共2张"));
    QCOMPARE(closing.last(), QStringLiteral("5"));
    // The chart of the period's days.
    fTongJiChart* chart = nullptr;
    // The chart is a separate top-level window, and the last one found is kept.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* c = qobject_cast<fTongJiChart*>(w))
            chart = c;
    }
    QVERIFY(chart);
    // print() goes through the fixture's printer hook into list.pdf.
    QVERIFY(chart->print());
    // Across a landscape page, its texts at a chart's sizes: the title about 14 pt,
    // centred, and the day's label under its bar.
    const QList<PdfWord> words = readPdfWords(f.printedPdf());
    const PdfWord* title = findWord(words, QStringLiteral("每日收款"));
    const PdfWord* day = findWord(words, QStringLiteral("03-15"));
    QVERIFY(title && day);
    QVERIFY2(title->bottom - title->top > 3 && title->bottom - title->top < 9,
        qPrintable(QString::number(title->bottom - title->top)));
    QVERIFY(day->bottom - day->top > 2 && day->bottom - day->top < 7);
    const PdfWord* end = findWord(words, QStringLiteral("10:00"));
    // The midpoint between the title's left edge and the end time's right edge must lie within 15
    // of the middle of the 297-wide page.
    QVERIFY(end && qAbs((title->left + end->right) / 2 - 297.0 / 2) < 15);
    QVERIFY(day->right < 297 && day->top > 150);
    chart->close();
}

void tst_ChargeQuery::summaryOfALongPeriodClosesWithItsTotals()
{
    ListViewerFixture f;
    f.addCharges(250); // 08:01 … 12:10 on 15 March
    fTongJi dialog(f.env.ctx, f.lists, nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // Options(3) selects the current year, ending at its last minute.
    dialog.findChild<QRadioButton*>(QStringLiteral("Options(3)"))->click(); // this year
    QCOMPARE(dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"))->dateTime(),
        QDateTime(QDate(2008, 12, 31), QTime(23, 59)));
    // Called directly: the dialog is never shown here.
    dialog.cmdOk_Click();
    QCOMPARE(f.model().pageRowCount(), 100);
    // After the page of 100 rows, row 100 holds that page's totals and row 101 the period's.
    // Column 7 of the period row is 1 + … + 250 = 250 × 251 / 2 = 31375, which differs from the
    // first page's sum.
    const QStringList pageTotals = f.model().rowTexts(100);
    const QStringList yearTotals = f.model().rowTexts(101);
    QCOMPARE(yearTotals.value(0), QStringLiteral("总计:"));
    QCOMPARE(yearTotals.value(7), QStringLiteral("31375")); // 1 + … + 250
    QVERIFY(pageTotals.value(7) != yearTotals.value(7));
    // The year's totals stay below every page.
    f.button("cmdNext")->click();
    QCOMPARE(f.model().rowTexts(f.rows() - 1).value(0), QStringLiteral("总计:"));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<fTongJiChart*>(w))
            w->close();
    }
    // A period without charges shows nothing and says nothing.
    f.env.prompter.clear();
    dialog.findChild<QRadioButton*>(QStringLiteral("Options(0)"))->click();
    dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"))
        ->setDateTime(QDateTime(QDate(2007, 1, 1), QTime(0, 0)));
    dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"))
        ->setDateTime(QDateTime(QDate(2007, 2, 1), QTime(0, 0)));
    dialog.cmdOk_Click();
    QVERIFY(f.env.prompter.prompts.empty());
    // The viewer still carries the title of a summary.
    QCOMPARE(f.viewer().title(), QStringLiteral("收费汇总表"));
}

void tst_ChargeQuery::summaryPeriodSurvivesTheBackwardsWarning()
{
    ListViewerFixture f;
    f.addCharges(3);
    fTongJi dialog(f.env.ctx, f.lists, nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    // Options(1) selects the current month, starting at midnight on its first day.
    dialog.findChild<QRadioButton*>(QStringLiteral("Options(1)"))->click(); // this month
    auto* start = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"));
    auto* end = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"));
    end->setDateTime(QDateTime(QDate(2008, 2, 29), QTime(23, 59))); // before the start
    // Enter with the end before the start gives the warning instead of a summary.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("开始时间晚于结束时间，请重新选择！"));
    // The warning's box closes and the dialog is active again: nothing was reset.
    QApplication::sendEvent(&dialog, &activate);
    QCOMPARE(start->dateTime(), QDateTime(QDate(2008, 3, 1), QTime(0, 0)));
    QCOMPARE(end->dateTime(), QDateTime(QDate(2008, 2, 29), QTime(23, 59)));
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("Options(1)"))->isChecked());
    f.env.prompter.clear();
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    // The second attempt warns again, and nothing reaches the viewer.
    QVERIFY(!f.viewer().isVisible());
    // Put right, the month is totalled; a later activation starts from today again.
    end->setDateTime(QDateTime(QDate(2008, 3, 31), QTime(23, 59)));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(f.countLabel(), QStringLiteral("收费汇总表  总数: 3"));
    // Showing and activating again reset the start to midnight of the current day, leaving the
    // month choice behind.
    dialog.show();
    QApplication::sendEvent(&dialog, &activate);
    QCOMPARE(start->dateTime(), QDateTime(QDate(2008, 3, 15), QTime(0, 0)));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<fTongJiChart*>(w))
            w->close();
    }
}

QTEST_MAIN(tst_ChargeQuery)
#include "tst_ChargeQuery.moc"
