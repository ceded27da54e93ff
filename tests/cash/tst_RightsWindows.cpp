// Rights, 换班 and the counted close as the operators meet them: what each role finds
// enabled and what is refused where it is reached anyway, the desk changing hands with a
// charge on screen, a closed shift's receipt refused to its cashier and changed by a
// 管理员, and 结账 with the drawer counted.
#include "CashDesk.h"
#include "CoreTestEnvironment.h"
#include "DayCloseReader.h"
#include "ListPrinter.h"
#include "ListWindows.h"
#include "OperatorTable.h"
#include "PdfText.h"
#include "ProgramWindows.h"
#include "ShiftBook.h"
#include "ShiftClose.h"
#include "TextArrival.h"
#include "fCaoZuoYuan.h"
#include "fEnter.h"
#include "fJM.h"
#include "fMain.h"
#include "fOptions.h"
#include "fRiJie.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// 甲 is the cashier in every test. The constructor of Frame adds 甲 to the operator table when the
// name is missing, so each fresh CashDesk database gets the name exactly once.
const QString jia = QStringLiteral("甲");
const QString admin = QStringLiteral("admin");
const QString password = QStringLiteral("pw");

// Looks up a child by its objectName and casts it to T. A missing or mistyped name calls qFatal,
// which stops the whole test program instead of failing only the current test.
template <typename T> T* child(QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// The program's frame, with 甲 (a 收费员) among the operators and someone logged in.
struct Frame {
    // The windows registry and the main frame are both built on the desk's one context. The role
    // and operator set through logIn are therefore what every window reads.
    Frame(CashDesk& desk, const QString& who, OperatorRole role)
        : desk(desk)
        , windows(desk.env.ctx)
        , main(desk.env.ctx)
    {
        // findByName yields an optional, so the add runs only when 甲 is absent. A failed add
        // aborts the run, since every test below relies on 甲 being an operator.
        if (!OperatorTable(desk.env.db).findByName(jia).value()
            && OperatorTable(desk.env.db).add(jia, jia, password).failed())
            qFatal("no operator");
        // Logging in here already refreshes the menu's enabled states, so the tests can read them
        // without showing the frame first.
        logIn(who, role);
        ListPrinter& printer = windows.lists().printer();
        // Each print the list printer makes goes to a new high-resolution PDF in the environment's
        // folder, numbered by pages. The first print becomes close-1.pdf, the second close-2.pdf,
        // and lastPdf always names the latest one.
        printer.makePrinter = [this] {
            auto made = std::make_unique<QPrinter>(QPrinter::HighResolution);
            made->setOutputFormat(QPrinter::PdfFormat);
            lastPdf = QStringLiteral("%1/close-%2.pdf").arg(this->desk.env.folder()).arg(++pages);
            made->setOutputFileName(lastPdf);
            return made;
        };
    }

    // Sets the operator name and role on the shared context, then refreshes the frame's commands.
    // Without the refresh, the menu would keep the enabled states of the previous operator.
    void logIn(const QString& who, OperatorRole role)
    {
        desk.env.ctx.sOperator = who;
        desk.env.ctx.operatorRole = role;
        main.refreshCommands();
    }

    // Menu actions are children of the frame, found by object name such as mnuSystem or mnuRiJie.
    QAction* action(const char* name) { return child<QAction>(&main, name); }

    // Reads the words of the most recent PDF only. A test that prints twice sees the second print.
    QString pdfText() const
    {
        QStringList words;
        for (const PdfWord& word : readPdfWords(lastPdf))
            words << word.text;
        // Words are joined with single spaces, so a multi-word check such as "第 1 班" matches only
        // if the PDF splits those words the same way.
        return words.join(u' ');
    }

    // Counts the rows of the operation trail whose action is 拒绝. Tests compare this count before
    // and after an attempt to see whether one refusal was written.
    qint64 refusals()
    {
        return desk.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '拒绝'"))
            .toLongLong();
    }

    CashDesk& desk;
    ProgramWindows windows;
    fMain main;
    // Path of the PDF the printer factory made last. It stays empty until something is printed.
    QString lastPdf;
    // Raised before each file name is built, so the numbering starts at 1.
    int pages = 0;
};

} // namespace

// Each slot builds its own CashDesk, so no database state passes from one test to the next.
class tst_RightsWindows : public QObject {
    Q_OBJECT

private slots:
    void whatEachRoleMayDo_data();
    void whatEachRoleMayDo();
    void closedShiftRefusesItsCashier();
    void operatorsWindowKeepsAnAdministrator();
    void handoverWithAPendingCharge();
    void setPasswordIsChangedAtLogin();
    void closeWithTheCountedDrawer();
    void closeOfAShiftWithoutReceipts();
    void countedCashTakesAPlainAmount_data();
    void countedCashTakesAPlainAmount();
    void aCountFarFromTheFigureIsAskedAbout();
    void eachCloseHasItsFirstPrint();
};

// Produces two rows per action: one for a 收费员 with the expected permission, and one for a 管理员 that
// is always allowed. The table's twelve actions give twenty-four rows.
void tst_RightsWindows::whatEachRoleMayDo_data()
{
    QTest::addColumn<OperatorRole>("role");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("allowed");
    const auto cashier = OperatorRole::Cashier;
    const auto administrator = OperatorRole::Administrator;
    // Only the 收费员's permissions vary. The 管理员 row added in the loop is hard-coded to true.
    const std::pair<const char*, bool> cashierMay[] = {
        { "charge", true },
        { "lists", true },
        { "close own shift", true },
        { "edit own receipt", true },
        { "delete own receipt", true },
        { "edit another's receipt", false },
        { "delete another's receipt", false },
        { "operators", false },
        { "add operator", false },
        { "options", false },
        { "restore", false },
        { "reopen shift", false },
    };
    for (const auto& [action, allowed] : cashierMay) {
        QTest::addRow("收费员 %s", action) << cashier << QString::fromUtf8(action) << allowed;
        QTest::addRow("管理员 %s", action) << administrator << QString::fromUtf8(action) << true;
    }
}

void tst_RightsWindows::whatEachRoleMayDo()
{
    QFETCH(OperatorRole, role);
    QFETCH(QString, action);
    QFETCH(bool, allowed);
    CashDesk desk;
    // The cashier rows act as 甲 and the administrator rows as admin. The receipt of "another"
    // below is therefore always the other one's.
    const QString me = role == OperatorRole::Cashier ? jia : admin;
    // One receipt of the operator's own, one of another's, and a close of 甲's to reopen
    // (at 8:00, before the receipts).
    Frame frame(desk, me, role);
    const QDate day = desk.env.clock.today();
    const QDateTime early(day, QTime(8, 0));
    // Closes 甲's first shift at 8:00 with zero counted and expected, before any receipt exists.
    // The receipts taken below then fall into a later shift, and 甲 has a past close for the dialog
    // to list.
    const Shift first = ShiftBook(desk.env.db).nextShift(jia, early).value();
    QVERIFY(!ShiftClose::close(desk.env.db, first, Money(), Money(), jia, early).error.failed());
    // Picks the operator who is not me, so 别人的 always belongs to someone other than the logged-in
    // operator.
    desk.take(admin == me ? jia : admin, QTime(9, 0), 20, 0, QStringLiteral("别人的"));
    desk.take(me, QTime(9, 10), 35, 0, QStringLiteral("自己的"));
    // Moves the desk clock past both receipts, to 9:30, so the windows opened below see the state
    // after them.
    desk.env.clock.set(QDateTime(day, QTime(9, 30)));
    const qint64 refusalsBefore = frame.refusals();

    // The charge-window cases only check the enabled state of one button, then return. They never
    // reach the refusal check at the end.
    if (action == u"charge" || action == u"edit own receipt" || action == u"delete own receipt"
        || action == u"edit another's receipt" || action == u"delete another's receipt") {
        QVERIFY(frame.action("mnuSystem")->isEnabled());
        frame.action("mnuSystem")->trigger();
        fJM* window = frame.windows.chargeWindow();
        QVERIFY(window);
        const bool own = action.contains(u"own");
        // The receipt must be current in the window before the edit and delete buttons are judged,
        // because those buttons depend on whose receipt is shown.
        QVERIFY(window->bFind(own ? QStringLiteral("自己的") : QStringLiteral("别人的")) == true);
        if (action == u"charge") {
            QCOMPARE(child<QPushButton>(window, "cmdNew")->isEnabled(), allowed);
            return;
        }
        auto* button
            = child<QPushButton>(window, action.startsWith(u"edit") ? "cmdEdit" : "cmdDelete");
        QCOMPARE(button->isEnabled(), allowed);
        return;
    }
    if (action == u"lists") {
        QCOMPARE(frame.action("mnuList")->isEnabled(), allowed);
        QCOMPARE(frame.action("mnuFind")->isEnabled(), allowed);
        QCOMPARE(frame.action("mnutongJi")->isEnabled(), allowed);
        QCOMPARE(frame.action("mnuRiJie")->isEnabled(), allowed);
        return;
    }
    // For an allowed operator, triggering the menu must actually create the operators window under
    // the frame.
    if (action == u"operators") {
        QCOMPARE(frame.action("mnuCZY")->isEnabled(), allowed);
        if (allowed) {
            frame.action("mnuCZY")->trigger();
            QVERIFY(frame.main.findChild<fCaoZuoYuan*>());
        }
        return;
    }
    if (action == u"add operator") {
        QCOMPARE(frame.action("mnuMiMa")->isEnabled(), allowed);
        return;
    }
    if (action == u"options") {
        QCOMPARE(frame.action("mnuOptions")->isEnabled(), allowed);
        // Reached some other way all the same.
        desk.env.ctx.windows.showOptions();
        QCOMPARE(frame.windows.optionsDialog() != nullptr, allowed);
    } else if (action == u"restore") {
        // On a server database the options window has no restore button to press, so the row is
        // skipped rather than failed.
        if (CoreTestEnvironment::onServer())
            QSKIP("a server's own backup serves instead: the options offer no restore there");
        fOptions options(desk.env.ctx, nullptr);
        // A cashier pressing restore gets no file chooser. Only an allowed press puts exactly one
        // OpenFile prompt into the scripted prompter.
        child<QPushButton>(&options, "cmdRestore")->click();
        // Allowed: the choice of a backup comes (and is cancelled).
        QCOMPARE(
            desk.env.prompter.count(ScriptedPrompter::Prompt::Kind::OpenFile), allowed ? 1 : 0);
    } else if (action == u"close own shift" || action == u"reopen shift") {
        // 甲's last close may be reopened while 甲 has no shift open.
        const bool reopen = action == u"reopen shift";
        // Reopening needs 甲's latest close to have no newer shift begun. The open shift holding
        // the receipts is closed here with counted equal to expected.
        if (reopen) {
            const Shift open = ShiftBook(desk.env.db).openShift(jia).value().value();
            const Money held = DayCloseReader(desk.env.db).readShift(open).value().netTotal();
            QVERIFY(!ShiftClose::close(desk.env.db, open, held, held, jia, desk.env.clock.now())
                         .error.failed());
        }
        // Both shift cases go through the day-close dialog with 甲 chosen as the operator, then
        // return before the refusal check.
        frame.action("mnuRiJie")->trigger();
        fRiJie* dialog = frame.windows.dayCloseDialog();
        auto* operators = child<QComboBox>(dialog, "cboCZY");
        operators->setCurrentIndex(operators->findData(jia));
        auto* shifts = child<QComboBox>(dialog, "cboBanCi");
        // Without the reopen case, 甲 has the 8:00 close and the open shift, so the list holds two
        // entries. Once the second shift is closed too, three entries are expected.
        QCOMPARE(shifts->count(), reopen ? 3 : 2);
        if (!reopen) {
            // With the open shift, index 1 (the second entry) is selected by default. The close
            // button's state then shows whether this role may close 甲's shift.
            QCOMPARE(shifts->currentIndex(), 1);
            QCOMPARE(child<QPushButton>(dialog, "cmdJieZhang")->isEnabled(), allowed);
            return;
        }
        // Index 1 is now the shift just closed. The reopen button is enabled only for a role
        // allowed to reopen it.
        shifts->setCurrentIndex(1);
        QCOMPARE(child<QPushButton>(dialog, "cmdChongKai")->isEnabled(), allowed);
        return;
    }
    // A refusal is told with the warning icon and kept in the trail.
    if (!allowed) {
        // Only the options and restore cases get here. A refused attempt must warn with a text
        // starting 只有管理员 and add exactly one 拒绝 row to the trail. An allowed one adds none.
        QCOMPARE(desk.env.prompter.last().icon, PromptIcon::Warning);
        QVERIFY(desk.env.prompter.last().text.startsWith(QStringLiteral("只有管理员")));
    }
    QCOMPARE(frame.refusals(), refusalsBefore + (allowed ? 0 : 1));
}

// A cashier who opened an edit-capable view is refused once the shift closes behind them. The
// refusal disables the button, and a 管理员 can still change the receipt.
void tst_RightsWindows::closedShiftRefusesItsCashier()
{
    CashDesk desk;
    ChargeRecord receipt = desk.take(jia, QTime(9, 0), 35, 0, QStringLiteral("王小明"));
    Frame frame(desk, jia, OperatorRole::Cashier);
    desk.env.clock.set(QDateTime(desk.env.clock.today(), QTime(9, 30)));
    frame.action("mnuSystem")->trigger();
    fJM* window = frame.windows.chargeWindow();
    QVERIFY(window->bFind(QStringLiteral("王小明")) == true);
    auto* edit = child<QPushButton>(window, "cmdEdit");
    QVERIFY(edit->isEnabled());

    // The shift is closed meanwhile (at another desk): the button still looks usable until
    // the window looks again, and pressing it is refused.
    const Shift shift = ShiftBook(desk.env.db).openShift(jia).value().value();
    // Closes 甲's shift directly through ShiftClose, as another desk would, with 35 counted and
    // expected. The open window is not told.
    QVERIFY(!ShiftClose::close(desk.env.db, shift, Money::fromYuan(35), Money::fromYuan(35), jia,
        QDateTime(desk.env.clock.today(), QTime(9, 20)))
                 .error.failed());
    // The window still shows the stale enabled button. The click must be refused, stay in Browse
    // mode, and write the trail row with this receipt's number.
    edit->click();
    QCOMPARE(window->mode(), fJM::Mode::Browse);
    QCOMPARE(desk.env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY(desk.env.prompter.last().text.startsWith(QStringLiteral("收费员只能修改")));
    QCOMPARE(desk.env
                 .value(QStringLiteral("SELECT 单号 FROM CaoZuoJiLu WHERE 操作 = '拒绝' "
                                       "AND 操作员 = ?"),
                     { jia })
                 .toLongLong(),
        receipt.number);
    // After the refusal the window has looked again, so the button is now disabled.
    QVERIFY(!edit->isEnabled());

    // A 管理员 changes it; the edit is in the trail under the 管理员's name.
    window->close();
    // Logging in as 管理员 on the same frame changes the rights, but the charge window is reopened so
    // it reads them afresh.
    frame.logIn(admin, OperatorRole::Administrator);
    frame.action("mnuSystem")->trigger();
    window = frame.windows.chargeWindow();
    QVERIFY(window->bFind(QStringLiteral("王小明")) == true);
    edit = child<QPushButton>(window, "cmdEdit");
    QVERIFY(edit->isEnabled());
    edit->click();
    QCOMPARE(window->mode(), fJM::Mode::Editing);
    // Only the amount field is set, so the receipt's total goes from 35 to 30, stored as Money
    // units in jimian.
    child<QLineEdit>(window, "txtYiMiao")->setText(QStringLiteral("30"));
    // The No is queued before the save, for the question about printing a receipt that the save
    // asks.
    desk.env.prompter.answerNo(); // no receipt printed
    child<QPushButton>(window, "cmdSave")->click();
    QCOMPARE(window->mode(), fJM::Mode::Browse);
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(),
        Money::fromYuan(30).units());
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 操作员 FROM CaoZuoJiLu WHERE 操作 = '修改'"))
                 .toString(),
        admin);
}

// The database holds only admin and 甲, so row 0 is admin and row 1 is 甲. Column 1 is the name,
// column 2 the role and column 3 the enabled flag.
void tst_RightsWindows::operatorsWindowKeepsAnAdministrator()
{
    CashDesk desk;
    Frame frame(desk, admin, OperatorRole::Administrator);
    frame.action("mnuCZY")->trigger();
    auto* window = frame.main.findChild<fCaoZuoYuan*>();
    QVERIFY(window && window->isVisible());
    auto* list = child<QTreeWidget>(window, "lvwCZY");
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("管理员"));
    QCOMPARE(list->topLevelItem(1)->text(1), jia);
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("收费员"));

    // admin alone cannot be demoted nor disabled.
    list->setCurrentItem(list->topLevelItem(0));
    // With admin the only enabled 管理员, both the role change and the disable are refused with the
    // same message, and admin stays enabled.
    child<QPushButton>(window, "cmdRole")->click();
    QCOMPARE(desk.env.prompter.last().text, QStringLiteral("至少要保留一个启用的管理员！"));
    child<QPushButton>(window, "cmdEnable")->click();
    QCOMPARE(desk.env.prompter.last().text, QStringLiteral("至少要保留一个启用的管理员！"));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("是"));

    // 甲 made a 管理员, then admin may become a 收费员.
    list->setCurrentItem(list->topLevelItem(1));
    // Promoting 甲 first leaves another enabled 管理员, which is why the second role press on admin is
    // accepted. That makes two 设定角色 rows in the trail.
    child<QPushButton>(window, "cmdRole")->click();
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("管理员"));
    list->setCurrentItem(list->topLevelItem(0));
    child<QPushButton>(window, "cmdRole")->click();
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("收费员"));
    QCOMPARE(
        desk.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '设定角色'"))
            .toLongLong(),
        qint64(2));

    // A new password for 甲, who must change it at the next login.
    list->setCurrentItem(list->topLevelItem(1));
    // The new password is queued as the answer to the input prompt that the reset button raises.
    desk.env.prompter.answerInput(QStringLiteral("temp"));
    child<QPushButton>(window, "cmdPwd")->click();
    QVERIFY(OperatorTable(desk.env.db).findByName(jia).value()->mustChangePassword);
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 操作员 FROM CaoZuoJiLu WHERE 操作 = '重设密码'"))
                 .toString(),
        admin);
}

// Handover with an unsaved charge asks whether to save it. No keeps the desk with the current
// operator, and Yes saves it under the old operator before the login for the next one.
void tst_RightsWindows::handoverWithAPendingCharge()
{
    CashDesk desk;
    Frame frame(desk, admin, OperatorRole::Administrator);
    frame.main.show();
    // The handover command is bound to Ctrl+L.
    QCOMPARE(frame.action("mnuHuanBan")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    frame.action("mnuSystem")->trigger();
    fJM* window = frame.windows.chargeWindow();
    child<QPushButton>(window, "cmdNew")->click();
    child<QLineEdit>(window, "txtMingCheng")->setText(QStringLiteral("王小明"));
    child<QLineEdit>(window, "txtYiMiao")->setText(QStringLiteral("35"));

    // Not saved: the desk does not change hands, the charge stays on screen.
    desk.env.prompter.answerNo();
    frame.action("mnuHuanBan")->trigger();
    QCOMPARE(desk.env.prompter.last().kind, ScriptedPrompter::Prompt::Kind::Question);
    QCOMPARE(frame.windows.chargeWindow(), window);
    QCOMPARE(window->mode(), fJM::Mode::Adding);
    QCOMPARE(desk.env.ctx.sOperator, admin);
    QVERIFY(!frame.windows.handoverLogin());

    // Saved (no receipt printed), then the login for the next operator.
    desk.env.prompter.answerYes();
    desk.env.prompter.answerNo();
    frame.action("mnuHuanBan")->trigger();
    // The saved charge carries admin, the operator at the time it was saved, not the one who logs
    // in next.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 收费员 FROM jimian")).toString(), admin);
    // Between operators the context has no operator. The status panel is blank and charging is
    // disabled until someone logs in.
    QVERIFY(desk.env.ctx.sOperator.isEmpty());
    QCOMPARE(child<QLabel>(&frame.main, "panel3")->text(), QString());
    QVERIFY(!frame.action("mnuSystem")->isEnabled());
    fEnter* login = frame.windows.handoverLogin();
    QVERIFY(login && login->isVisible());
    // QTRY_VERIFY processes events and retries until the MDI area has no sub-windows left.
    QTRY_VERIFY(frame.main.workspace()->subWindowList().isEmpty());

    auto* operators = child<QComboBox>(login, "cboCZY");
    // The handover login lists operators by name, so 甲 is picked by its text.
    operators->setCurrentIndex(operators->findText(jia));
    child<QLineEdit>(login, "txtId")->setText(password);
    child<QPushButton>(login, "cmdOk")->click();
    QCOMPARE(desk.env.ctx.sOperator, jia);
    QCOMPARE(desk.env.ctx.operatorRole, OperatorRole::Cashier);
    QCOMPARE(child<QLabel>(&frame.main, "panel3")->text(), jia);
    QVERIFY(!frame.action("mnuOptions")->isEnabled());
    // The trail records the handover with a note naming both operators.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT 说明 FROM CaoZuoJiLu WHERE 操作 = '换班'"))
                 .toString(),
        QStringLiteral("admin 交班给 甲"));
    QVERIFY(OperatorTable(desk.env.db).findByName(jia).value()->lastLogin.isValid());

    // The next receipt is the new operator's; the desk's takings since the start go on.
    window = frame.windows.chargeWindow();
    QVERIFY(window);
    // The total field keeps the desk's takings across operators. It shows 35 from admin's charge,
    // then 45 after 甲's charge of 10.
    QCOMPARE(child<QLineEdit>(window, "txtZongJi")->text(), QStringLiteral("35"));
    child<QPushButton>(window, "cmdNew")->click();
    child<QLineEdit>(window, "txtMingCheng")->setText(QStringLiteral("李四"));
    child<QLineEdit>(window, "txtYiMiao")->setText(QStringLiteral("10"));
    desk.env.prompter.answerNo();
    child<QPushButton>(window, "cmdSave")->click();
    QCOMPARE(child<QLineEdit>(window, "txtZongJi")->text(), QStringLiteral("45"));
    QCOMPARE(desk.env
                 .value(QStringLiteral("SELECT 收费员 FROM jimian WHERE 姓名 = ?"),
                     { QStringLiteral("李四") })
                 .toString(),
        jia);
}

// A password set by a 管理员 forces a change at login. Cancelling the change leaves nobody logged in,
// and completing it logs in and clears the flag.
void tst_RightsWindows::setPasswordIsChangedAtLogin()
{
    CashDesk desk;
    // The frame starts with no operator, so the login below is the only way one is set.
    Frame frame(desk, QString(), OperatorRole::Cashier);
    // The reset is done through the table directly, leaving 甲 with password temp and the
    // must-change flag.
    QVERIFY(!OperatorTable(desk.env.db)
                 .resetPassword(jia, QStringLiteral("temp"), admin, desk.env.clock.now())
                 .failed());
    fEnter login(desk.env.ctx, &frame.main);
    auto* operators = child<QComboBox>(&login, "cboCZY");
    operators->setCurrentIndex(operators->findText(jia));
    child<QLineEdit>(&login, "txtId")->setText(QStringLiteral("temp"));
    // The change of password comes up over the login; the first time it is cancelled.
    bool cancel = true;
    // The password-change dialog is modal, so the answer is deferred with a zero-delay timer. It
    // then runs inside the dialog's own event loop and finds it as the active modal widget.
    desk.env.prompter.onPrompt = [&](const ScriptedPrompter::Prompt&) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The first pass rejects the dialog. The login must then fail and leave the
            // must-change flag set.
            if (cancel) {
                dialog->reject();
                return;
            }
            child<QLineEdit>(dialog, "txtOldPwd")->setText(QStringLiteral("temp"));
            child<QLineEdit>(dialog, "txtNewPwd")->setText(QStringLiteral("mine"));
            child<QLineEdit>(dialog, "txtNewPwd2")->setText(QStringLiteral("mine"));
            child<QPushButton>(dialog, "cmdOk")->click();
        });
    };
    child<QPushButton>(&login, "cmdOk")->click();
    QVERIFY(desk.env.ctx.sOperator.isEmpty());
    QVERIFY(OperatorTable(desk.env.db).findByName(jia).value()->mustChangePassword);

    // The second pass fills the old password temp and the new one twice as mine, then confirms.
    cancel = false;
    child<QPushButton>(&login, "cmdOk")->click();
    QCOMPARE(desk.env.ctx.sOperator, jia);
    QVERIFY(!OperatorTable(desk.env.db).findByName(jia).value()->mustChangePassword);
}

// The close dialog's expected cash sums every change of money in the shift. Receipts of 40, 20 and
// 15 make 75, the edit of the first to 35 takes off 5, and the deleted 20 comes back, leaving 50.
void tst_RightsWindows::closeWithTheCountedDrawer()
{
    CashDesk desk;
    ChargeRecord first = desk.take(jia, QTime(9, 0), 35, 5);
    const ChargeRecord second = desk.take(jia, QTime(9, 10), 20);
    desk.take(jia, QTime(9, 30), 15);
    desk.edit(first, jia, QTime(10, 0), 30, 5); // 40 → 35
    desk.remove(second, jia, QTime(10, 30)); // 20 back
    Frame frame(desk, jia, OperatorRole::Cashier);
    desk.env.clock.set(QDateTime(desk.env.clock.today(), QTime(11, 0)));
    frame.action("mnuRiJie")->trigger();
    fRiJie* dialog = frame.windows.dayCloseDialog();
    QCOMPARE(
        child<QComboBox>(dialog, "cboBanCi")->currentText(), QStringLiteral("第 1 班（未结账）"));
    // Counting 48 against an expected 50 shows a shortfall (短款) of 2.00. The label updates as soon
    // as the text is set.
    child<QLineEdit>(dialog, "txtShiDian")->setText(QStringLiteral("48"));
    QCOMPARE(child<QLabel>(dialog, "lblJieZhang")->text(),
        QStringLiteral("应有现金 50.00　实点现金 48.00　短款 2.00"));

    // The Yes is queued for the confirmation asked when the close button is pressed.
    desk.env.prompter.answerYes();
    child<QPushButton>(dialog, "cmdJieZhang")->click();
    const auto closed = ShiftBook(desk.env.db).lastClose(jia).value();
    QVERIFY(closed);
    // The stored close keeps both figures, the 48 counted and the 50 expected.
    QCOMPARE(closed->counted, Money::fromYuan(48));
    QCOMPARE(closed->expected, Money::fromYuan(50));
    // Printed at once, saying which shift and what the drawer held.
    const QString printed = frame.pdfText();
    for (const QString& text : { QStringLiteral("第 1 班"), QStringLiteral("实点现金"),
             QStringLiteral("短款"), QStringLiteral("实收合计") })
        QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
    // Charging goes on in the next shift, whose count is still to be made.
    QCOMPARE(child<QComboBox>(dialog, "cboBanCi")->currentText(),
        QStringLiteral("第 2 班（未结账，尚无收费）"));
    // After a close the dialog moves to the next shift, with the count emptied and reopening
    // disabled because that shift has no close.
    QCOMPARE(child<QLineEdit>(dialog, "txtShiDian")->text(), QString());
    QVERIFY(!child<QPushButton>(dialog, "cmdChongKai")->isEnabled());
}

// A shift with no receipts can still be closed, but only after a question about there being no
// charge records.
void tst_RightsWindows::closeOfAShiftWithoutReceipts()
{
    CashDesk desk;
    Frame frame(desk, jia, OperatorRole::Cashier);
    frame.action("mnuRiJie")->trigger();
    fRiJie* dialog = frame.windows.dayCloseDialog();
    auto* shifts = child<QComboBox>(dialog, "cboBanCi");
    QCOMPARE(shifts->currentText(), QStringLiteral("第 1 班（未结账，尚无收费）"));
    child<QLineEdit>(dialog, "txtShiDian")->setText(QStringLiteral("100"));
    // Asked first; No closes nothing.
    child<QPushButton>(dialog, "cmdJieZhang")->click();
    QVERIFY(desk.env.prompter.last().text.contains(QStringLiteral("没有收费记录")));
    QVERIFY(!ShiftBook(desk.env.db).lastClose(jia).value());
    // Two Yes answers are queued, one for each question this press asks.
    desk.env.prompter.answerYes();
    desk.env.prompter.answerYes();
    child<QPushButton>(dialog, "cmdJieZhang")->click();
    const auto closed = ShiftBook(desk.env.db).lastClose(jia).value();
    QVERIFY(closed);
    // Nothing was taken, so expected is zero. Counting 100 is an overage (长款) of 100, and the
    // print must show it.
    QCOMPARE(closed->counted, std::optional(Money::fromYuan(100)));
    QCOMPARE(closed->expected, Money());
    // On paper like any close: the count and the difference under the empty takings.
    const QString printed = frame.pdfText();
    for (const QString& text : { QStringLiteral("本班没有收费记录"), QStringLiteral("实点现金"),
             QStringLiteral("长款"), QStringLiteral("100") })
        QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
    QCOMPARE(shifts->currentText(), QStringLiteral("第 2 班（未结账，尚无收费）"));
    QCOMPARE(child<QLineEdit>(dialog, "txtShiDian")->text(), QString());
}

// Each row gives how the text arrives, what is typed, what the field must show and whether a
// tooltip explains the rule. Full-width characters are converted silently; other characters are
// dropped with a tooltip.
void tst_RightsWindows::countedCashTakesAPlainAmount_data()
{
    QTest::addColumn<Arrives>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("told"); // the box said what it takes
    QTest::newRow("the input method's full stop") << Arrives::InputMethod << "57。5"
                                                  << "57.5" << false;
    QTest::newRow("full-width digits") << Arrives::InputMethod << "１２３．４"
                                       << "123.4" << false;
    // "1e9" drops the letter, leaving "19".
    QTest::newRow("a letter e") << Arrives::Keys << "1e9"
                                << "19" << true;
    // A third decimal is dropped, so "12.345" becomes "12.34".
    QTest::newRow("a third decimal") << Arrives::Keys << "12.345"
                                     << "12.34" << true;
    // The second point is dropped but its digit kept, so "12.5.3" becomes "12.53".
    QTest::newRow("a second point") << Arrives::Keys << "12.5.3"
                                    << "12.53" << true;
    QTest::newRow("a minus") << Arrives::Keys << "-5"
                             << "5" << true;
    // Pasted text with no digits leaves the field empty.
    QTest::newRow("pasted words") << Arrives::Paste << "五百元"
                                  << "" << true;
}

void tst_RightsWindows::countedCashTakesAPlainAmount()
{
    QFETCH(Arrives, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, told);
    CashDesk desk;
    Frame frame(desk, jia, OperatorRole::Cashier);
    frame.action("mnuRiJie")->trigger();
    auto* count = child<QLineEdit>(frame.windows.dayCloseDialog(), "txtShiDian");
    // Any tooltip left over from earlier is hidden, so only one raised by this input can satisfy
    // the check.
    QToolTip::hideText();
    count->setFocus();
    // deliver sends the text as key presses, input-method commits or a paste, according to the
    // row.
    deliver(count, how, typed);
    QCOMPARE(count->text(), shown);
    QCOMPARE(
        QToolTip::isVisible() && QToolTip::text().startsWith(QStringLiteral("实点现金只能输入")),
        told);
}

// A count above the amount limit is warned about. Without a Yes nothing is stored and focus
// returns to the count; with Yes the huge count is stored as given.
void tst_RightsWindows::aCountFarFromTheFigureIsAskedAbout()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    Frame frame(desk, jia, OperatorRole::Cashier);
    frame.action("mnuRiJie")->trigger();
    fRiJie* dialog = frame.windows.dayCloseDialog();
    auto* count = child<QLineEdit>(dialog, "txtShiDian");
    count->setText(QStringLiteral("1000000000"));
    // No answers are queued, and the checks below find no close stored and focus back on the count
    // field.
    child<QPushButton>(dialog, "cmdJieZhang")->click(); // No: back to the count
    QVERIFY(desk.env.prompter.last().text.contains(QStringLiteral("超过了金额上限")));
    QCOMPARE(desk.env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY(!ShiftBook(desk.env.db).lastClose(jia).value());
    QCOMPARE(dialog->focusWidget(), count);
    // Clearing the prompt history makes texts() hold only the second press's prompts. The limit
    // warning must appear there exactly once.
    desk.env.prompter.clear();
    desk.env.prompter.answerYes();
    desk.env.prompter.answerYes();
    child<QPushButton>(dialog, "cmdJieZhang")->click();
    QCOMPARE(desk.env.prompter.texts().filter(QStringLiteral("超过了金额上限")).size(), 1);
    QCOMPARE(ShiftBook(desk.env.db).lastClose(jia).value()->counted,
        std::optional(Money::fromYuan(1000000000)));
}

// The first print of each close is not marked 重打; printing an earlier close again is.
void tst_RightsWindows::eachCloseHasItsFirstPrint()
{
    CashDesk desk;
    desk.take(jia, QTime(9, 0), 35);
    Frame frame(desk, jia, OperatorRole::Cashier);
    frame.action("mnuRiJie")->trigger();
    fRiJie* dialog = frame.windows.dayCloseDialog();
    // Counts exactly the 35 expected and answers Yes to the confirmation, so each call closes the
    // current shift without a difference.
    const auto close = [&] {
        child<QLineEdit>(dialog, "txtShiDian")->setText(QStringLiteral("35"));
        desk.env.prompter.answerYes();
        child<QPushButton>(dialog, "cmdJieZhang")->click();
    };
    close();
    QVERIFY(!frame.pdfText().contains(QStringLiteral("重打")));
    auto* shifts = child<QComboBox>(dialog, "cboBanCi");
    // Index 0 is the first shift, already closed and printed. Printing it again must be marked as
    // a reprint.
    shifts->setCurrentIndex(0);
    child<QPushButton>(dialog, "cmdPrint")->click();
    QVERIFY(frame.pdfText().contains(QStringLiteral("重打")));
    // The second shift's close is a close of its own: its first print is no reprint.
    desk.take(jia, QTime(13, 0), 35);
    dialog->close();
    frame.action("mnuRiJie")->trigger();
    dialog = frame.windows.dayCloseDialog();
    QCOMPARE(shifts->currentText(), QStringLiteral("第 2 班（未结账）"));
    close();
    // The latest PDF is shift 2's first print. It must name 第 2 班 and carry no 重打 mark, even
    // though an earlier print was a reprint.
    const QString printed = frame.pdfText();
    QVERIFY2(
        printed.contains(QStringLiteral("第 2 班")) && !printed.contains(QStringLiteral("重打")),
        qPrintable(printed));
}

// QTEST_MAIN creates the application object that the windows need and runs every private slot in
// declaration order.
QTEST_MAIN(tst_RightsWindows)
#include "tst_RightsWindows.moc"
