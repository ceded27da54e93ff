// The desk as a cashier meets it, every window in the program's frame: Enter presses the
// focused button, a print job is told in the status bar, every window fits a 1024×768
// screen and no list shows a number cut short, disabled boxes read like enabled ones, an
// export and an empty pricing search say what happened.
#include "../lists/ListViewerFixture.h"
#include "AboutBox.h"
#include "DeskBehaviour.h"
#include "DialogPrompter.h"
#include "FrozenColumns.h"
#include "ListPrinter.h"
#include "ProgramWindows.h"
#include "TakingsChart.h"
#include "UiFonts.h"
#include "fCaoZuoJiLu.h"
#include "fEnter.h"
#include "fFind.h"
#include "fJM.h"
#include "fJMHuaJia.h"
#include "fMain.h"
#include "fOptions.h"
#include "fPView.h"
#include "fPrint.h"
#include "fRiJie.h"
#include "fSplash.h"
#include "fToList.h"
#include "fTongJi.h"
#include "fTongJiChart.h"
#include "fXiangMu.h"
#include "sAddUser.h"
#include "sChangePassword.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

const QSize screen(1024, 768);
// What a desktop leaves of the screen to a window: a panel and the window's title bar.
const QSize windowRoom(1024, 768 - 64);

// The program's frame at 1024×768 with an operator logged in, receipts in the database and
// lists printed into PDF files.
struct Desk {
    Desk()
        : windows(f.env.ctx)
        , main(f.env.ctx)
    {
        f.env.ctx.sOperator = QStringLiteral("admin");
        f.addCharges(140);
        // A total too wide for its column unless the column is measured: 1234567.89.
        f.env.sql(QStringLiteral("UPDATE jimian SET 合计 = 12345678900 WHERE 单号 = 140"));
        f.env.ctx.lists = &windows.lists();
        windows.lists().printer().makePrinter = f.lists.printer().makePrinter;
        windows.lists().printer().showPreview = f.lists.printer().showPreview;
        main.refreshCommands();
        main.resize(screen);
        main.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&main), "the main window shows");
    }

    AppContext& ctx() { return f.env.ctx; }

    ListViewerFixture f;
    ProgramWindows windows;
    fMain main;
};

// Opens one window of the program by its name; the window is the frame's or the test's.
QWidget* openWindow(Desk& desk, const QString& name, std::vector<std::unique_ptr<QWidget>>& owned)
{
    AppContext& ctx = desk.ctx();
    auto own = [&](QWidget* w) {
        owned.emplace_back(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    };
    if (name == QStringLiteral("fEnter"))
        return own(new fEnter(ctx, &desk.main));
    if (name == QStringLiteral("fMain"))
        return &desk.main;
    if (name == QStringLiteral("fJM")) {
        desk.windows.showCharge();
        return desk.windows.chargeWindow();
    }
    if (name == QStringLiteral("fXiangMu")) {
        desk.windows.showCatalogue({});
        return desk.windows.catalogueWindow();
    }
    if (name == QStringLiteral("fJMHuaJia"))
        return own(new fJMHuaJia(ctx, &desk.main));
    if (name == QStringLiteral("fPrint"))
        return own(new fPrint(ctx, &desk.main));
    if (name == QStringLiteral("fPView")) {
        desk.windows.lists().showChargeList();
        return &desk.windows.lists().viewer();
    }
    if (name == QStringLiteral("fToList")) {
        desk.windows.lists().showChargeList();
        return own(new fToList(
            ctx, desk.windows.lists().viewer(), desk.windows.lists().hiddenColumns(), &desk.main));
    }
    if (name == QStringLiteral("fFind")) {
        desk.windows.showQuery();
        return desk.windows.queryWindow();
    }
    if (name == QStringLiteral("fTongJi")) {
        desk.windows.showSummary();
        return desk.windows.summaryDialog();
    }
    if (name == QStringLiteral("fTongJiChart")) {
        QList<PeriodTotals::Day> days;
        for (int d = 1; d <= 29; ++d)
            days << PeriodTotals::Day { QDate(2008, 2, d), 3, Money::fromYuan(1000 + 1000 * d) };
        return own(new fTongJiChart(ctx, desk.windows.lists().printer(),
            QDateTime(QDate(2008, 2, 1), QTime(0, 0)), QDateTime(QDate(2008, 2, 29), QTime(23, 59)),
            days, &desk.main));
    }
    if (name.startsWith(QStringLiteral("fOptions"))) {
        desk.windows.showOptions();
        fOptions* options = desk.windows.optionsDialog();
        if (auto* tabs = options ? options->findChild<QTabWidget*>() : nullptr)
            tabs->setCurrentIndex(name.back().digitValue());
        return options;
    }
    if (name == QStringLiteral("sAddUser"))
        return own(new sAddUser(ctx, &desk.main));
    if (name == QStringLiteral("sChangePassword"))
        return own(new sChangePassword(ctx, &desk.main));
    if (name == QStringLiteral("fCaoZuoJiLu")) {
        desk.windows.showTrail();
        return desk.windows.trailDialog();
    }
    if (name == QStringLiteral("fRiJie")) {
        desk.windows.showDayClose();
        return desk.windows.dayCloseDialog();
    }
    if (name == QStringLiteral("AboutBox"))
        return own(new AboutBox(ctx.sound, ctx.db.location().displayText(), &desk.main));
    return nullptr;
}

bool looksLikeANumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    return number.match(text.trimmed()).hasMatch();
}

// The cells of a list that show a number cut short: part of the cell out of sight and the
// visible part too narrow for the text, drawn as Qt draws a cell (no "…" for it).
QStringList cutNumbers(QAbstractItemView* view)
{
    QStringList cut;
    QAbstractItemModel* model = view->model();
    if (!model || !view->isVisible())
        return cut;
    const bool drawnWhole = qobject_cast<WholeCellDelegate*>(view->itemDelegate()) != nullptr;
    const QRect viewport = view->viewport()->rect();
    const QFontMetrics metrics(view->font());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QRect cell = view->visualRect(index);
            if (cell.isEmpty() || !cell.intersects(viewport))
                continue;
            const QString text = index.data().toString();
            if (!looksLikeANumber(text))
                continue;
            const int needed = metrics.horizontalAdvance(text) + 8;
            const QRect shown = cell.intersected(viewport);
            // A cell narrower than its text is elided whole ("12…"); one cut by the
            // viewport's edge is not, unless it is drawn within what shows.
            if (shown.width() < cell.width() && shown.width() < needed && !drawnWhole)
                cut << QStringLiteral("%1 (%2,%3)").arg(text).arg(row).arg(column);
            if (view->textElideMode() == Qt::ElideNone && cell.width() < needed)
                cut << QStringLiteral("%1 (%2,%3)").arg(text).arg(row).arg(column);
        }
    }
    return cut;
}

} // namespace

class tst_DeskWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowFitsTheSmallScreen_data();
    void everyWindowFitsTheSmallScreen();
    void listKeepsNumberAndNameInViewAndOpensAtItsLeftEdge();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void chargeWindowKeepsItsEnterWalk();
    void queryWindowOpensReadyForANumber();
    void printJobsAreToldInTheStatusBar();
    void secondPressWhileSendingPrintsNothingMore();
    void disabledBoxesReadLikeEnabledOnes();
    void exportSaysWhatItWrote();
    void pricingSearchThatFindsNothingSaysSo();
    void messageBoxesShowTheirTitleWhole_data();
    void messageBoxesShowTheirTitleWhole();
    void splashNamesTheDesktop_data();
    void splashNamesTheDesktop();
    void summaryShowsOneChartUpdatedInPlace();
    void dayLabelsWholeInTheProgramsFont();
};

void tst_DeskWindows::initTestCase()
{
    DeskBehaviour::install(*qApp);
}

void tst_DeskWindows::everyWindowFitsTheSmallScreen_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : { "fEnter", "fMain", "fJM", "fXiangMu", "fJMHuaJia", "fPrint", "fPView",
             "fToList", "fFind", "fTongJi", "fTongJiChart", "fOptions0", "fOptions1", "fOptions2",
             "sAddUser", "sChangePassword", "fCaoZuoJiLu", "fRiJie", "AboutBox" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_DeskWindows::everyWindowFitsTheSmallScreen()
{
    QFETCH(QString, window);
    Desk desk;
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget* w = openWindow(desk, window, owned);
    QVERIFY(w);
    QApplication::processEvents();
    const bool inFrame = desk.main.isAncestorOf(w) && w != &desk.main && !w->isWindow();
    if (inFrame) {
        // Inside the main window: it fits the frame's workspace without its scroll bars.
        const QSize workspace = desk.main.findChild<QMdiArea*>()->viewport()->size();
        const QSize needs = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(needs.width() <= workspace.width() && needs.height() <= workspace.height(),
            qPrintable(QStringLiteral("needs %1×%2 of %3×%4")
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(workspace.width())
                           .arg(workspace.height())));
    } else {
        const QSize needs = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(needs.width() <= windowRoom.width() && needs.height() <= windowRoom.height(),
            qPrintable(QStringLiteral("needs %1×%2").arg(needs.width()).arg(needs.height())));
        // The frame itself opens maximised; every other window opens within the screen.
        if (w != &desk.main)
            QVERIFY2(w->width() <= windowRoom.width() && w->height() <= windowRoom.height(),
                qPrintable(QStringLiteral("opens %1×%2").arg(w->width()).arg(w->height())));
    }
    // Every button can be reached: inside the window, not squeezed below its own size.
    const QRect inside = w->rect();
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(w) || button->window() != w->window())
            continue;
        const QRect at(button->mapTo(w, QPoint(0, 0)), button->size());
        QVERIFY2(inside.contains(at),
            qPrintable(button->objectName() + QStringLiteral(" lies outside")));
        const bool fixedWidth = button->minimumWidth() == button->maximumWidth();
        QVERIFY2(fixedWidth
                || button->width()
                    >= qMin(button->minimumSizeHint().width(), button->sizeHint().width()),
            qPrintable(button->objectName() + QStringLiteral(" is squeezed")));
    }
    // No list shows a number cut short, and every list starts at its left edge.
    for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(w) || view->window() != w->window())
            continue;
        const QStringList cut = cutNumbers(view);
        QVERIFY2(
            cut.isEmpty(), qPrintable(view->objectName() + QStringLiteral(": ") + cut.join(u' ')));
        QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
    }
}

void tst_DeskWindows::listKeepsNumberAndNameInViewAndOpensAtItsLeftEdge()
{
    Desk desk;
    desk.windows.lists().showChargeList();
    fPView& viewer = desk.windows.lists().viewer();
    QApplication::processEvents();
    auto* table = viewer.findChild<QTableView*>(QStringLiteral("Lvw"));
    auto* frozen = viewer.findChild<QTableView*>(QStringLiteral("LvwFrozen"));
    QVERIFY(table && frozen);
    QScrollBar* across = table->horizontalScrollBar();
    QVERIFY2(across->maximum() > 0, "at 1024×768 the charge list is wider than its window");
    across->setValue(across->maximum());
    QApplication::processEvents();
    // 单号 and 姓名 (and the totals row's label below them) stay at the left edge.
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->geometry().left(), table->viewport()->geometry().left());
    const QStringList headers { table->model()->headerData(0, Qt::Horizontal).toString(),
        table->model()->headerData(1, Qt::Horizontal).toString() };
    QCOMPARE(headers, QStringList({ QStringLiteral("单号"), QStringLiteral("姓名") }));
    QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1));
    QVERIFY(frozen->isColumnHidden(2));
    QCOMPARE(frozen->width(), table->columnWidth(0) + table->columnWidth(1));
    table->setColumnWidth(1, table->columnWidth(1) + 40); // 姓名 widened by hand
    QCOMPARE(frozen->columnWidth(1), table->columnWidth(1));
    QCOMPARE(frozen->width(), table->columnWidth(0) + table->columnWidth(1));
    // The other columns narrowed by hand until the list fits: the scroll bar goes, and the
    // frozen pair reaches down to the table's bottom again.
    QCOMPARE(frozen->geometry().bottom(), table->viewport()->geometry().bottom());
    for (int c = 2; c < table->model()->columnCount(); ++c)
        table->setColumnWidth(c, 20);
    QTRY_VERIFY(!across->isVisible());
    QCOMPARE(frozen->geometry().bottom(), table->viewport()->geometry().bottom());
    QCOMPARE(frozen->visualRect(frozen->model()->index(0, 0)).left(), 0);
    // Cells scrolled under the frozen pair are drawn only where they show.
    QCOMPARE(WholeCellDelegate::visiblePart(QRect(50, 0, 100, 20), QRect(0, 0, 800, 400), 120),
        QRect(120, 0, 30, 20));
    // The next list opens at its left edge.
    desk.windows.showTrail();
    desk.windows.lists().showChargeList();
    QApplication::processEvents();
    QCOMPARE(across->value(), 0);
}

void tst_DeskWindows::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("query: 开始查找") << "fFind"
                                     << "cmdBeginFind";
    QTest::newRow("query: 清空") << "fFind"
                                 << "cmdKong";
    QTest::newRow("list: 行数") << "fPView"
                                << "cmdListCount";
    QTest::newRow("summary: 取消") << "fTongJi"
                                   << "cmdCanCel";
    QTest::newRow("password: 取消") << "sChangePassword"
                                    << "cmdCancel";
    QTest::newRow("operators: 取消") << "sAddUser"
                                     << "CmdCanCel";
    QTest::newRow("pricing: 取消") << "fJMHuaJia"
                                   << "cmdCancel";
    QTest::newRow("charge: 新增") << "fJM"
                                  << "cmdNew";
    QTest::newRow("print: 设置") << "fPrint"
                                 << "cmdSetup";
    QTest::newRow("trail: 确定") << "fCaoZuoJiLu"
                                 << "cmdOk";
}

void tst_DeskWindows::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    Desk desk;
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget* w = openWindow(desk, window, owned);
    QVERIFY(w);
    auto* target = w->findChild<QPushButton*>(button);
    QVERIFY2(target, qPrintable(button));
    QVERIFY(target->isEnabled());
    QApplication::setActiveWindow(w->window());
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    QSignalSpy pressed(target, &QPushButton::clicked);
    // A dialog's own buttons (a preview, a question) must not stay open over the test.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
}

void tst_DeskWindows::chargeWindowKeepsItsEnterWalk()
{
    Desk desk;
    desk.windows.showCharge();
    fJM* charge = desk.windows.chargeWindow();
    QVERIFY(charge);
    auto* name = charge->findChild<QLineEdit*>(QStringLiteral("txtMingCheng"));
    QApplication::setActiveWindow(&desk.main);
    QVERIFY(QTest::qWaitForWindowActive(&desk.main));
    auto* add = charge->findChild<QPushButton*>(QStringLiteral("cmdNew"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    QCOMPARE(charge->mode(), fJM::Mode::Adding);
    // Enter in a box walks on to the next box still empty.
    name->setFocus();
    name->setText(QStringLiteral("王小明"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtFuqing"));
}

void tst_DeskWindows::queryWindowOpensReadyForANumber()
{
    Desk desk;
    QApplication::setActiveWindow(&desk.main);
    QVERIFY(QTest::qWaitForWindowActive(&desk.main));
    // Opened, and opened again from another window: what is typed goes into 单号.
    for (int opening = 0; opening < 2; ++opening) {
        desk.windows.showCharge();
        desk.windows.showQuery();
        auto* number
            = desk.windows.queryWindow()->findChild<QLineEdit*>(QStringLiteral("txtBanHao"));
        number->clear();
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2612"));
        QCOMPARE(number->text(), QStringLiteral("2612"));
    }
}

void tst_DeskWindows::printJobsAreToldInTheStatusBar()
{
    Desk desk;
    auto* status = desk.main.findChild<QLabel*>(QStringLiteral("panel1"));
    QVERIFY(status);
    // A receipt from the charge window: saved, and printed when asked.
    desk.windows.showCharge();
    fJM* charge = desk.windows.chargeWindow();
    charge->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
    charge->findChild<QLineEdit*>(QStringLiteral("txtMingCheng"))
        ->setText(QStringLiteral("王小明"));
    desk.f.env.prompter.answerYes(); // print it
    charge->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    const QString number = charge->findChild<QLineEdit*>(QStringLiteral("txtBanHao"))->text();
    QCOMPARE(number, QStringLiteral("803150"));
    QCOMPARE(status->text(), QStringLiteral("已送打印机 printed.pdf：收据 %1").arg(number));
    // A list, from the list viewer.
    desk.windows.lists().showChargeList();
    desk.windows.lists().viewer().findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    QCOMPARE(status->text(),
        QStringLiteral("已送打印机 list.pdf：%1").arg(desk.windows.lists().viewer().title()));
    // The summary's chart.
    std::vector<std::unique_ptr<QWidget>> owned;
    auto* chart
        = static_cast<fTongJiChart*>(openWindow(desk, QStringLiteral("fTongJiChart"), owned));
    QVERIFY(chart->print());
    QCOMPARE(status->text(), QStringLiteral("已送打印机 list.pdf：每日收款图"));
}

void tst_DeskWindows::secondPressWhileSendingPrintsNothingMore()
{
    Desk desk;
    std::vector<std::unique_ptr<QWidget>> owned;
    auto* preview = openWindow(desk, QStringLiteral("fPrint"), owned);
    auto* print = preview->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    // The operator presses 打印 again while the first job is still being sent: the press
    // reaches the window while the job runs (it draws the receipt at that moment).
    int jobs = 0;
    desk.ctx().windows.notice = [&jobs](const QString&) { ++jobs; };
    desk.ctx().printState->cContent.append(QStringLiteral("803150"));
    bool pressedAgain = false;
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, print, [&] {
        pressedAgain = true;
        QTest::mouseClick(print, Qt::LeftButton);
    });
    again.setSingleShot(true);
    again.start(0);
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY(pressedAgain); // the second press came while the first job was on its way
    QApplication::processEvents();
    QCOMPARE(jobs, 1);
    QVERIFY(print->isEnabled());
    // A press after the job is a new job.
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(jobs, 2);
}

void tst_DeskWindows::disabledBoxesReadLikeEnabledOnes()
{
    Desk desk;
    desk.windows.showCharge();
    fJM* charge = desk.windows.chargeWindow();
    QVERIFY(charge);
    charge->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
    charge->findChild<QLineEdit*>(QStringLiteral("txtMingCheng"))
        ->setText(QStringLiteral("王小明"));
    desk.f.env.prompter.answerNo(); // no print
    charge->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    auto* name = charge->findChild<QLineEdit*>(QStringLiteral("txtMingCheng"));
    QVERIFY(!name->isEnabled()); // a saved receipt is shown, not edited
    const QPalette palette = name->palette();
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text),
        palette.color(QPalette::Active, QPalette::Text));
    // The text as drawn: its darkest pixel is as dark as an enabled box's.
    auto darkest = [](QWidget* box) {
        const QImage image = box->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = qMin(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    QLineEdit enabled(name->text(), charge);
    enabled.setGeometry(name->geometry());
    enabled.setFont(name->font());
    QVERIFY(qAbs(darkest(name) - darkest(&enabled)) < 40);
    // A box stays told apart: its background is not an editable box's.
    QVERIFY(palette.color(QPalette::Disabled, QPalette::Base)
        != palette.color(QPalette::Active, QPalette::Base));
}

void tst_DeskWindows::exportSaysWhatItWrote()
{
    Desk desk;
    desk.windows.lists().showChargeList();
    fPView& viewer = desk.windows.lists().viewer();
    const QString file = desk.f.env.folder() + QStringLiteral("/列表.csv");
    desk.f.env.prompter.saveFiles.push_back(file);
    viewer.findChild<QPushButton*>(QStringLiteral("CmdToOut"))->click();
    QVERIFY(QFile::exists(file));
    const int rows = viewer.model().rowCount();
    QCOMPARE(
        desk.f.env.prompter.last().text, QStringLiteral("已导出 %1 行到 %2").arg(rows).arg(file));
    QCOMPARE(desk.f.env.prompter.last().icon, PromptIcon::Information);
}

void tst_DeskWindows::pricingSearchThatFindsNothingSaysSo()
{
    Desk desk;
    fJMHuaJia pricing(desk.ctx(), &desk.main);
    pricing.show();
    auto* input = pricing.findChild<QLineEdit*>(QStringLiteral("txtEnter"));
    auto* found = pricing.findChild<QLabel*>(QStringLiteral("lblFound"));
    QVERIFY(input && found);
    const QString caption = found->text();
    input->setText(QStringLiteral("zzzq"));
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(
        found->text(), QStringLiteral("没有找到与“zzzq”相符的项目，请换个编号、名称或拼音码。"));
    // Changing the input takes the notice away.
    input->setText(QStringLiteral("zzz"));
    QCOMPARE(found->text(), caption);
}

void tst_DeskWindows::messageBoxesShowTheirTitleWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message") << "message";
    QTest::newRow("question") << "question";
    QTest::newRow("input") << "input";
}

void tst_DeskWindows::messageBoxesShowTheirTitleWhole()
{
    QFETCH(QString, kind);
    DialogPrompter prompter(QStringLiteral("城东社区卫生服务中心计免收费"));
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        width = box->width();
        title = box->windowTitle();
        box->close();
    });
    if (kind == QStringLiteral("message"))
        prompter.message(QStringLiteral("好"), PromptIcon::Information);
    else if (kind == QStringLiteral("question"))
        prompter.ask(QStringLiteral("好吗？"), PromptIcon::Question, false);
    else
        prompter.input(QStringLiteral("数:"), QString(), QStringLiteral("1"));
    QCOMPARE(title, QStringLiteral("城东社区卫生服务中心计免收费"));
    QVERIFY2(width >= DialogPrompter::titleWidth(title), qPrintable(QString::number(width)));
}

void tst_DeskWindows::splashNamesTheDesktop_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("windowSystem");
    QTest::addColumn<QString>("line");
    QTest::newRow("GNOME") << "GNOME"
                           << "wayland"
                           << "运行于 Linux GNOME 桌面";
    QTest::newRow("distribution's GNOME") << "ubuntu:GNOME"
                                          << "xcb"
                                          << "运行于 Linux GNOME 桌面";
    QTest::newRow("no desktop, X11") << ""
                                     << "xcb"
                                     << "运行于 Linux（X11）";
    QTest::newRow("nothing known") << ""
                                   << "offscreen"
                                   << "运行于 Linux 桌面";
}

void tst_DeskWindows::splashNamesTheDesktop()
{
    QFETCH(QString, desktop);
    QFETCH(QString, windowSystem);
    QFETCH(QString, line);
    QCOMPARE(fSplash::platformLine(desktop, windowSystem), line);
}

namespace {

// What the chart window says with the pointer at a point of the chart.
QString pointedAt(fTongJiChart* chart, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, chart->chart()->mapToGlobal(at), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart->chart(), &move);
    return chart->findChild<QLabel*>(QStringLiteral("lblDay"))->text();
}

// This month's summary asked for, and the chart window it opens.
fTongJiChart* monthChart(Desk& desk)
{
    desk.windows.showSummary();
    fTongJi* summary = desk.windows.summaryDialog();
    if (!summary)
        return nullptr;
    summary->Options_Click(1); // this month
    summary->cmdOk_Click();
    return summary->chartWindow();
}

} // namespace

void tst_DeskWindows::summaryShowsOneChartUpdatedInPlace()
{
    Desk desk;
    fTongJiChart* chart = monthChart(desk);
    QVERIFY(chart);
    fTongJi* summary = desk.windows.summaryDialog();
    summary->cmdOk_Click();
    QCOMPARE(summary->chartWindow(), chart);
    int charts = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        charts += qobject_cast<fTongJiChart*>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(charts, 1);
    // The day's takings as the pointer rests on a bar: 15 March holds the 140 receipts.
    QVERIFY(chart->chart()->chartLayout().showsBars());
    QCOMPARE(chart->dayText(14).left(10), QStringLiteral("2008-03-15"));
    QVERIFY(chart->dayText(14).endsWith(QStringLiteral(" 元")));
    chart->resize(900, 520);
    QCOMPARE(pointedAt(chart, chart->chart()->chartLayout().dayPoint(14) + QPointF(0, 2)),
        chart->dayText(14));
    QCOMPARE(pointedAt(chart, QPointF(1, 1)), QString());
    // The arrow keys step from day to day.
    QTest::keyClick(chart->chart(), Qt::Key_Right);
    QCOMPARE(chart->findChild<QLabel*>(QStringLiteral("lblDay"))->text(), chart->dayText(0));
    QTest::keyClick(chart->chart(), Qt::Key_End);
    QVERIFY(chart->findChild<QLabel*>(QStringLiteral("lblDay"))
                ->text()
                .startsWith(QStringLiteral("2008-03-31")));
    // Thirty-one days on the window as it opens: every day labelled; on a narrow window
    // the labels are thinned, the first kept.
    QCOMPARE(chart->shownDayLabels().size(), 31);
    chart->resize(600, 400);
    const QStringList labels = chart->shownDayLabels();
    QCOMPARE(labels.first(), QStringLiteral("03-01"));
    QVERIFY(labels.size() < 31);
    // A year is drawn as a line with dates along it, and a month as bars again.
    summary->Options_Click(3); // this year
    summary->cmdOk_Click();
    QCOMPARE(summary->chartWindow(), chart);
    QVERIFY(!chart->chart()->chartLayout().showsBars());
    // The day marked on the month is forgotten, and no longer told.
    QCOMPARE(chart->chart()->shownDay(), -1);
    QCOMPARE(chart->findChild<QLabel*>(QStringLiteral("lblDay"))->text(), QString());
    QCOMPARE(chart->shownDayLabels().first(), QStringLiteral("2008-01-01"));
    QCOMPARE(chart->dayText(0).left(10), QStringLiteral("2008-03-15"));
    QCOMPARE(pointedAt(chart, chart->chart()->chartLayout().dayPoint(0)), chart->dayText(0));
    summary->Options_Click(1);
    summary->cmdOk_Click();
    QVERIFY(chart->chart()->chartLayout().showsBars());
    QCOMPARE(chart->chart()->chartLayout().bars().size(), 31);
    chart->close();
}

void tst_DeskWindows::dayLabelsWholeInTheProgramsFont()
{
    // The program's font has a taller line than the default one: the day labels, laid out
    // at the window's own size, are each drawn whole inside the chart, none on another.
    const QFont font = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(font); });
    UiFonts::install();
    Desk desk;
    fTongJiChart* chart = monthChart(desk);
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    const TakingsLayout& layout = chart->chart()->chartLayout();
    QCOMPARE(layout.size(), QSizeF(chart->chart()->size()));
    const QFontMetricsF metrics(chart->chart()->labelFont());
    const QList<TakingsLayout::Text>& labels = layout.dayLabels();
    QVERIFY(labels.size() > 1);
    for (int i = 0; i < labels.size(); ++i) {
        const TakingsLayout::Text& label = labels.at(i);
        QVERIFY(QRectF(chart->chart()->rect()).contains(label.box));
        QVERIFY((label.upright ? label.box.height() : label.box.width()) + 0.01
            >= metrics.horizontalAdvance(label.text));
        if (i > 0)
            QVERIFY(!label.box.intersects(labels.at(i - 1).box));
    }
    chart->close();
}

QTEST_MAIN(tst_DeskWindows)
#include "tst_DeskWindows.moc"
