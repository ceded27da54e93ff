/*
 * Builds the main window: an MDI workspace as the central widget, a menu bar of direct actions
 * plus a 【系统】 menu, and a status bar of seven labels and a database label. Most menu handlers only
 * call the callbacks the application stores in m_ctx.windows, and refreshCommands enables each
 * action by its object name according to the login, whether that callback is set and the
 * operator's rights. A one-second timer and an application-wide event filter keep the clock and
 * lock panels current. Closing asks every sub-window to close first, and a sub-window that stays
 * open keeps the program running.
 */
#include "fMain.h"

#include "AboutBox.h"
#include "AppContext.h"
#include "Database.h"
#include "KeyLockState.h"
#include "RightsGuard.h"
#include "SettingKeys.h"
#include "fCaoZuoYuan.h"
#include "sAddUser.h"
#include "sChangePassword.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

fMain::fMain(AppContext& ctx)
    : m_ctx(ctx)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(SettingKeys::mainWindowTitle(m_ctx.settings));
    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    // The dark palette brush sets the empty workspace apart from the sub-windows placed on it.
    m_workspace->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_workspace);
    buildMenu();
    buildStatusBar();
    // Registers this window in the shared context.
    m_ctx.mainWindow = this;
    // The notice callback holds the first panel through a QPointer, so a notice that arrives after
    // that label has been destroyed does nothing instead of writing to a deleted widget. The tool
    // tip repeats the text, because the panel may be too narrow to show all of it.
    m_ctx.windows.notice = [panel = QPointer<QLabel>(m_panels[0])](const QString& text) {
        if (!panel)
            return;
        panel->setText(text);
        panel->setToolTip(text);
    };
    // Installed on the application rather than on this window, so that key events in any window,
    // dialogs included, pass through eventFilter.
    qApp->installEventFilter(this);
}

void fMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    // Actions added straight to the bar work like menu titles that run at once. The object names
    // given here are what refreshCommands looks up with findChild, so they must match the names in
    // its table.
    auto topLevel = [&](const char* name, const QString& caption, void (fMain::*handler)()) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    topLevel("mnuSystem", QStringLiteral("【收费录入】"), &fMain::mnuSystem_Click);
    topLevel("mnuFind", QStringLiteral("【单据查询】"), &fMain::mnuFind_Click);
    topLevel("mnuList", QStringLiteral("【列表查看】"), &fMain::mnuList_Click);
    topLevel("mnutongJi", QStringLiteral("【收费统计】"), &fMain::mnutongJi_Click);

    QMenu* system = bar->addMenu(QStringLiteral("【系统】"));
    system->setObjectName(QStringLiteral("mnuSys"));
    // Both the menu and its title action carry the name; refreshCommands lists neither, so the
    // 【系统】 menu itself is never disabled.
    system->menuAction()->setObjectName(QStringLiteral("mnuSys"));
    auto entry = [&](const char* name, const QString& caption, void (fMain::*handler)()) {
        QAction* action = system->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    entry("mnuMiMa", QStringLiteral("系统操作员(&C)"), &fMain::mnuMiMa_Click);
    entry("mnuCZY", QStringLiteral("操作员管理(&M)"), &fMain::mnuCZY_Click);
    entry("mnuPwd", QStringLiteral("修改密码(&P)"), &fMain::mnuPwd_Click);
    entry("mnuOptions", QStringLiteral("选项(&O)..."), &fMain::mnuOptions_Click);
    system->addSeparator()->setObjectName(QStringLiteral("b"));
    entry("mnuJiLu", QStringLiteral("操作记录(&L)"), &fMain::mnuJiLu_Click);
    entry("mnuRiJie", QStringLiteral("日结单(&R)"), &fMain::mnuRiJie_Click);
    entry("mnuDaoRu", QStringLiteral("导入旧数据(&I)..."), &fMain::mnuDaoRu_Click);
    QAction* handover = entry("mnuHuanBan", QStringLiteral("换班(&H)"), &fMain::mnuHuanBan_Click);
    handover->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // ApplicationShortcut makes Ctrl+L work from any window of the program, not only while the
    // main window is active; Ctrl+Q below works the same way.
    handover->setShortcutContext(Qt::ApplicationShortcut);
    system->addSeparator()->setObjectName(QStringLiteral("a"));
    entry("mnuAbout", QStringLiteral("关于系统(&A)"), &fMain::mnuAbout_Click);
    QAction* exit = entry("mnuExit", QStringLiteral("退出系统(&E)"), &fMain::mnuExit_Click);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setShortcutContext(Qt::ApplicationShortcut);
    // Runs once the actions exist, because it finds them by name; an action added after this call
    // keeps its default enabled state until the next refresh.
    refreshCommands();
}

void fMain::refreshCommands()
{
    // Until an operator has logged in, only the about box and leaving are offered: nothing
    // may be charged or changed without a login.
    // What the operator's role does not allow is disabled too.
    const bool loggedIn = !m_ctx.sOperator.isEmpty();
    const WindowCommands& commands = m_ctx.windows;
    // Checked once here and shared by mnuMiMa and mnuCZY.
    const bool managesOperators = RightsGuard::allows(m_ctx, Rights::Action::ManageOperators);
    // A std::function converts to true only when a callback is set. For example, with an operator
    // logged in but showCharge unset, mnuSystem is disabled. mnuPwd needs only the login. mnuAbout
    // and mnuExit are not listed, so they stay enabled even before a login.
    const std::pair<const char*, bool> entries[] = {
        { "mnuSystem", bool(commands.showCharge) },
        { "mnuFind", bool(commands.showQuery) },
        { "mnuList", bool(commands.showList) },
        { "mnutongJi", bool(commands.showSummary) },
        { "mnuOptions",
            bool(commands.showOptions) && RightsGuard::allows(m_ctx, Rights::Action::Options) },
        { "mnuJiLu", bool(commands.showTrail) },
        { "mnuRiJie", bool(commands.showDayClose) },
        { "mnuDaoRu", bool(commands.importOldData) },
        { "mnuMiMa", managesOperators },
        { "mnuCZY", managesOperators },
        { "mnuHuanBan", bool(commands.changeShift) },
        { "mnuPwd", true },
    };
    for (const auto& [name, available] : entries) {
        // A name with no matching action is skipped without notice.
        if (QAction* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(loggedIn && available);
    }
}

void fMain::buildStatusBar()
{
    // Panel 0 shows the ready text and notices, panel 1 a caption, panel 2 the operator's name
    // (setOperatorName), 3 the date, 4 the time, 5 and 6 the lock keys.
    const QString texts[] = { QStringLiteral("就绪"), QStringLiteral("当前操作员:"), QString(),
        QString(), QString(), QStringLiteral("CAPS"), QStringLiteral("NUM") };
    // The first three panels go on the left, and panel 0 alone has a stretch of 1; panels 3 to 6
    // are permanent widgets on the right.
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(texts[i], this);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 160 : 64);
        panel->setAlignment(Qt::AlignCenter);
        m_panels[i] = panel;
        if (i < 3)
            statusBar()->addWidget(panel, i == 0 ? 1 : 0);
        else
            statusBar()->addPermanentWidget(panel);
    }
    // Replaces the centring the loop gave every panel.
    m_panels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The database in use, beside 就绪: which file (or server) this desk writes to. It gives
    // way to the other panels on a narrow screen; the tool tip keeps the whole text.
    m_database = new QLabel(this);
    m_database->setObjectName(QStringLiteral("panelDatabase"));
    m_database->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_database->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Index 1 puts it just after panel 0. Its stretch of 2 against panel 0's 1 gives it two thirds
    // of the spare width.
    statusBar()->insertWidget(1, m_database, 2);
    showDatabase();
    m_panels[2]->setMinimumWidth(100);
    m_panels[3]->setMinimumWidth(90);
    // One update before the timer starts, so the date and time show at once instead of after the
    // first tick.
    refreshStatus();
    connect(&m_statusTimer, &QTimer::timeout, this, &fMain::refreshStatus);
    m_statusTimer.start(1000);
}

void fMain::refreshStatus()
{
    // The status bar shows the real clock of the machine, like the system tray does.
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[3]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_panels[4]->setText(now.toString(QStringLiteral("HH:mm:ss")));
    // When the lock state cannot be read, both panels show as disabled, the same as when the locks
    // are off.
    const auto locks = readKeyLocks();
    m_panels[5]->setEnabled(locks && locks->capsLock);
    m_panels[6]->setEnabled(locks && locks->numLock);
}

bool fMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The lock panels change within the same keystroke instead of up to a second later.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            refreshStatus();
    }
    // Every event is passed on; this filter only watches and never consumes one.
    return QMainWindow::eventFilter(watched, event);
}

void fMain::showDatabase()
{
    // With no open database the label and its tool tip are both emptied.
    const QString text = m_ctx.db.isOpen()
        ? QStringLiteral("数据库:") + m_ctx.db.location().displayText()
        : QString();
    m_database->setText(text);
    m_database->setToolTip(text);
}

void fMain::setOperatorName(const QString& name)
{
    m_panels[2]->setText(name);
}

QMdiSubWindow* fMain::addChildWindow(QWidget* child)
{
    QMdiSubWindow* sub = m_workspace->addSubWindow(child);
    // Closing a sub-window deletes it, so the workspace's list holds only windows that are still
    // open.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

void fMain::closeEvent(QCloseEvent* event)
{
    // Every window closes with the main window, each running its own closing steps.
    m_workspace->closeAllSubWindows();
    // A sub-window that ignores its own close event is still in the list, so the main window
    // refuses to close as well, and the program keeps running.
    if (!m_workspace->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Other visible top-level windows, such as the operator list or an about box, close with the
    // main window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    // Queued, so quit runs from the event loop after this close event has been handled.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void fMain::mnuSystem_Click()
{
    // The entry is disabled when the callback is empty, but the check is repeated here because
    // calling an empty std::function throws std::bad_function_call.
    if (m_ctx.windows.showCharge)
        m_ctx.windows.showCharge();
}

void fMain::mnuFind_Click()
{
    if (m_ctx.windows.showQuery)
        m_ctx.windows.showQuery();
}

void fMain::mnuList_Click()
{
    if (m_ctx.windows.showList)
        m_ctx.windows.showList();
}

void fMain::mnutongJi_Click()
{
    if (m_ctx.windows.showSummary)
        m_ctx.windows.showSummary();
}

void fMain::mnuMiMa_Click()
{
    // The entry is disabled without this right, and the check is repeated when it is chosen; if
    // permit returns false, no dialog opens.
    if (!RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    sAddUser dialog(m_ctx, this);
    dialog.exec();
}

void fMain::mnuCZY_Click()
{
    if (!RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    // One list of operators at a time, beside the main window.
    fCaoZuoYuan* list = findChild<fCaoZuoYuan*>();
    if (!list) {
        list = new fCaoZuoYuan(m_ctx, this);
        list->setAttribute(Qt::WA_DeleteOnClose);
    }
    list->show();
    list->raise();
    list->activateWindow();
}

void fMain::mnuHuanBan_Click()
{
    // The login is checked here as well as in refreshCommands before the shift change runs.
    if (!m_ctx.sOperator.isEmpty() && m_ctx.windows.changeShift)
        m_ctx.windows.changeShift();
}

void fMain::mnuPwd_Click()
{
    // No rights check: any logged-in operator may change their own password.
    sChangePassword dialog(m_ctx, this);
    dialog.exec();
}

void fMain::mnuOptions_Click()
{
    if (m_ctx.windows.showOptions)
        m_ctx.windows.showOptions();
}

void fMain::mnuJiLu_Click()
{
    if (m_ctx.windows.showTrail)
        m_ctx.windows.showTrail();
}

void fMain::mnuRiJie_Click()
{
    if (m_ctx.windows.showDayClose)
        m_ctx.windows.showDayClose();
}

void fMain::mnuDaoRu_Click()
{
    if (m_ctx.windows.importOldData)
        m_ctx.windows.importOldData();
}

void fMain::mnuAbout_Click()
{
    // Shown without blocking, parented to the main window, with the database location it displays.
    auto* about = new AboutBox(m_ctx.sound, m_ctx.db.location().displayText(), this);
    about->show();
}

void fMain::mnuExit_Click()
{
    // close() goes through closeEvent, so leaving by the menu or Ctrl+Q takes the same steps as
    // the close box.
    close();
}
