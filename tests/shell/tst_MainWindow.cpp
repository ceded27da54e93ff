/*
 * Checks the main window on its own and the start-up sequence that shows it: menu captions and
 * order, which commands are enabled before and after login, the status bar panels, the about box,
 * the delayed login window, the stop when no database exists, closing everything through Ctrl+Q,
 * and the translated standard buttons. Most tests build fMain directly on a TestEnvironment and
 * set the logged-in operator in the shared context by hand; the start-up tests run StartupSequence
 * and watch its windows and its signal.
 */
#include <QDialog>
#include <QTimer>
#include "AboutBox.h"
#include "StartupSequence.h"
#include "TestEnvironment.h"
#include "UiTranslations.h"
#include "fEnter.h"
#include "fMain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_MainWindow : public QObject {
    Q_OBJECT

private slots:
    void menuCaptionsAndOrder();
    void commandsWaitForLogin();
    void statusBarPanels();
    void aboutBoxShowsVersionAndClosesOnClick();
    void startupShowsMainThenLogin();
    void startupStopsOnMissingDatabase();
    void closingMainClosesEveryWindow();
    void standardButtonsSpeakChinese();
};

void tst_MainWindow::menuCaptionsAndOrder()
{
    TestEnvironment env;
    fMain main(env.ctx);
    QCOMPARE(main.windowTitle(), QStringLiteral("Morvane"));
    QStringList top;
    for (QAction* action : main.menuBar()->actions())
        top << action->text();
    QCOMPARE(top,
        (QStringList {
            "【收费录入】", "【单据查询】", "【列表查看】", "【收费统计】", "【系统】" }));
    // The system menu is the last top-level action; separators are written as - so their positions
    // are compared too.
    QMenu* system = main.menuBar()->actions().last()->menu();
    QVERIFY(system);
    QStringList entries;
    for (QAction* action : system->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries,
        (QStringList { "系统操作员(&C)", "操作员管理(&M)", "修改密码(&P)", "选项(&O)...", "-",
            "操作记录(&L)", "日结单(&R)", "导入旧数据(&I)...", "换班(&H)", "-", "关于系统(&A)", "退出系统(&E)" }));
    auto* exit = main.findChild<QAction*>(QStringLiteral("mnuExit"));
    QCOMPARE(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

void tst_MainWindow::commandsWaitForLogin()
{
    TestEnvironment env;
    int chargeShown = 0;
    env.ctx.windows.showCharge = [&] { ++chargeShown; };
    fMain main(env.ctx);
    auto action = [&](const char* name) { return main.findChild<QAction*>(QLatin1String(name)); };
    QVERIFY(!action("mnuSystem")->isEnabled());
    QVERIFY(!action("mnuMiMa")->isEnabled());
    QVERIFY(!action("mnuPwd")->isEnabled());
    QVERIFY(action("mnuAbout")->isEnabled());
    QVERIFY(action("mnuExit")->isEnabled());

    // The operator is set directly rather than through a login, so refreshCommands is called for
    // the actions to follow it.
    env.ctx.sOperator = QStringLiteral("admin");
    main.refreshCommands();
    QVERIFY(action("mnuSystem")->isEnabled());
    QVERIFY(action("mnuMiMa")->isEnabled());
    // Windows that do not exist yet stay disabled.
    QVERIFY(!action("mnuFind")->isEnabled());
    // The first system entry opens the charge window, replaced here by a counter.
    action("mnuSystem")->trigger();
    QCOMPARE(chargeShown, 1);
}

void tst_MainWindow::statusBarPanels()
{
    TestEnvironment env;
    fMain main(env.ctx);
    // Panels are found by the object names panel1 to panel7; panel 5 only has to parse as a time,
    // since the clock keeps moving.
    auto panel = [&](int i) { return main.findChild<QLabel*>(QStringLiteral("panel%1").arg(i)); };
    QCOMPARE(panel(1)->text(), QStringLiteral("就绪"));
    QCOMPARE(panel(2)->text(), QStringLiteral("当前操作员:"));
    QCOMPARE(panel(3)->text(), QString());
    QCOMPARE(
        QDate::fromString(panel(4)->text(), QStringLiteral("yyyy-MM-dd")), QDate::currentDate());
    QVERIFY(QTime::fromString(panel(5)->text(), QStringLiteral("HH:mm:ss")).isValid());
    QCOMPARE(panel(6)->text(), QStringLiteral("CAPS"));
    QCOMPARE(panel(7)->text(), QStringLiteral("NUM"));
    main.setOperatorName(QStringLiteral("王会计"));
    QCOMPARE(panel(3)->text(), QStringLiteral("王会计"));
    // Which database this desk writes to: its file, or its server database.
    const QString database = main.findChild<QLabel*>(QStringLiteral("panelDatabase"))->text();
    // The label names the server database or the file, depending on the engine this test run uses.
    QVERIFY2(database.contains(env.onServer() ? env.server()->databaseName() : env.databasePath()),
        qPrintable(database));
}

void tst_MainWindow::aboutBoxShowsVersionAndClosesOnClick()
{
    QCOMPARE(AboutBox::versionLine(), QStringLiteral("版本:") + QStringLiteral(MORVANE_VERSION));
    // MORVANE_VERSION must have three dot-separated parts.
    QVERIFY(QStringLiteral(MORVANE_VERSION).count(u'.') == 2);
    TestEnvironment env;
    fMain main(env.ctx);
    main.findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    auto* about = main.findChild<AboutBox*>();
    QVERIFY(about && about->isVisible());
    QVERIFY(!about->isModal());
    // A click anywhere inside the box, here at 20,20, closes it; it is not modal, so the main
    // window stays usable meanwhile.
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!about->isVisible());
}

void tst_MainWindow::startupShowsMainThenLogin()
{
    TestEnvironment env(false);
    StartupSequence startup(env.ctx);
    QSignalSpy loginShown(&startup, &StartupSequence::loginWindowShown);
    QVERIFY(startup.start());
    QVERIFY(env.db.isOpen());
    QVERIFY(startup.mainWindow()->isVisible());
    QVERIFY(startup.mainWindow()->windowState() & Qt::WindowMaximized);
    // The login window is loaded with its operators but waits a moment before showing.
    QVERIFY(startup.loginWindow());
    QVERIFY(!startup.loginWindow()->isVisible());
    // Runs the event loop for up to 3000 ms until the delayed login window reports that it is
    // shown.
    QVERIFY(loginShown.wait(3000));
    QVERIFY(startup.loginWindow()->isVisible());
    QCOMPARE(startup.loginWindow()->windowTitle(), QStringLiteral("系统登录 admin初始密码为586"));
    QVERIFY(env.prompter.prompts.empty());
}

void tst_MainWindow::startupStopsOnMissingDatabase()
{
    TestEnvironment env(false);
    QFile::remove(env.databasePath());
    StartupSequence startup(env.ctx);
    // Without a database the first-run choices come instead; 退出 ends the start.
    bool offered = false;
    QTimer answer;
    // Any visible dialog is rejected, which ends start() with false and no main window.
    QObject::connect(&answer, &QTimer::timeout, [&offered] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                offered = true;
                dialog->reject();
            }
    });
    answer.start(20);
    QVERIFY(!startup.start());
    QVERIFY(offered);
    QVERIFY(!startup.mainWindow());
}

void tst_MainWindow::closingMainClosesEveryWindow()
{
    TestEnvironment env;
    env.ctx.sOperator = QStringLiteral("admin");
    fMain main(env.ctx);
    main.show();
    // A plain widget is added as an MDI child; the test waits for its destruction, not just its
    // hiding.
    auto* child = new QWidget;
    bool childClosed = false;
    connect(child, &QObject::destroyed, this, [&] { childClosed = true; });
    main.addChildWindow(child)->show();
    main.findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    auto* about = main.findChild<AboutBox*>();
    QVERIFY(about->isVisible());

    main.activateWindow();
    // Ctrl+Q is a window shortcut, so the main window must be active before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!main.isVisible());
    QVERIFY(!about->isVisible());
    // The child is destroyed only after the key event returns, hence QTRY_; the workspace then
    // holds no subwindows.
    QTRY_VERIFY(childClosed);
    QVERIFY(main.workspace()->subWindowList().isEmpty());
}

void tst_MainWindow::standardButtonsSpeakChinese()
{
    // The translations are installed before the button box is built, and install must report
    // success.
    QVERIFY(UiTranslations::install());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
