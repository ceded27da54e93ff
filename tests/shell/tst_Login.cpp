/*
 * Tests the login window, the add-operator dialog and the change-password dialog against a fresh
 * TestEnvironment database in which admin is the only operator. Login tests build a main window
 * with its login child through LoginWindow, pick an operator in the combo box, type a password and
 * click OK or press Return, then read the logged-in name from the shared context and any message
 * from the scripted prompter. Dialog tests fill the line edits by object name, click the command
 * button, and check the message, which box holds focus, and the operator table afterwards.
 */
#include "OperatorTable.h"
#include "TestEnvironment.h"
#include "fEnter.h"
#include "fMain.h"
#include "sAddUser.h"
#include "sChangePassword.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_Login : public QObject {
    Q_OBJECT

private slots:
    void hintOnlyWithFewOperatorsAndInitialPassword_data();
    void hintOnlyWithFewOperatorsAndInitialPassword();
    void passwordIsCheckedExactly_data();
    void passwordIsCheckedExactly();
    void successfulLoginOpensChargeWindow();
    void cancelEndsTheProgram();
    void anOperatorRemovedMeanwhileIsNotFound();
    void addOperatorChecks_data();
    void addOperatorChecks();
    void addedOperatorIsHashedAndCanLogIn();
    void changePasswordChecks_data();
    void changePasswordChecks();
    void changedPasswordLogsInAndEndsTheHint();
    void lastOperatorIsProposed();
};

namespace {

// Holds the two windows as the program has them: the login window is a child of the main window.
struct LoginWindow {
    explicit LoginWindow(TestEnvironment& env)
        : main(env.ctx)
        , login(env.ctx, &main)
    {
        main.show();
        login.show();
    }
    QComboBox* operators() { return login.findChild<QComboBox*>(QStringLiteral("cboCZY")); }
    QLineEdit* password() { return login.findChild<QLineEdit*>(QStringLiteral("txtId")); }
    QPushButton* ok() { return login.findChild<QPushButton*>(QStringLiteral("cmdOk")); }
    QPushButton* cancel() { return login.findChild<QPushButton*>(QStringLiteral("cmdCancel")); }
    // Declared before login so it is built first and destroyed last; login, its child, is
    // destroyed first and is therefore not deleted a second time by main.
    fMain main;
    fEnter login;
};

void addOperator(TestEnvironment& env, const QString& id, const QString& name, const QString& pw)
{
    // Fails the current test if the database reports an error.
    QVERIFY(!OperatorTable(env.db).add(id, name, pw).failed());
}

} // namespace

void tst_Login::hintOnlyWithFewOperatorsAndInitialPassword_data()
{
    // Admin counts as one operator, so 0, 1 and 2 extra give one, two and three in all: the hint
    // shows for one or two, not for three, and not once admin's password has changed.
    QTest::addColumn<int>("extraOperators");
    QTest::addColumn<bool>("changeAdminPassword");
    QTest::addColumn<bool>("hint");
    QTest::newRow("admin alone") << 0 << false << true;
    QTest::newRow("two operators") << 1 << false << true;
    QTest::newRow("three operators") << 2 << false << false;
    QTest::newRow("admin password changed") << 0 << true << false;
}

void tst_Login::hintOnlyWithFewOperatorsAndInitialPassword()
{
    QFETCH(int, extraOperators);
    QFETCH(bool, changeAdminPassword);
    QFETCH(bool, hint);
    TestEnvironment env;
    for (int i = 0; i < extraOperators; ++i)
        addOperator(env, QString::number(i + 1), QStringLiteral("收费员%1").arg(i + 1),
            QStringLiteral("pw"));
    // The comma operator keeps both calls under the if, so this row also has one extra operator,
    // counted below.
    if (changeAdminPassword)
        env.sql(QStringLiteral(
            "UPDATE Sysuser SET Pwd = (SELECT Pwd FROM Sysuser WHERE Name = '收费员1') "
            "WHERE Name = 'admin'")),
            addOperator(env, QStringLiteral("9"), QStringLiteral("收费员1"), QStringLiteral("x"));
    LoginWindow window(env);
    window.login.addInitialPasswordHint();
    QCOMPARE(window.login.windowTitle(),
        hint ? QStringLiteral("系统登录 admin初始密码为586") : QStringLiteral("系统登录"));
    QCOMPARE(window.operators()->count(), 1 + extraOperators + (changeAdminPassword ? 1 : 0));
    QCOMPARE(window.operators()->itemText(0), QStringLiteral("admin"));
    // No operator is selected yet, so OK stays disabled.
    QVERIFY(!window.ok()->isEnabled());
}

void tst_Login::passwordIsCheckedExactly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "Abc9"
                           << "Abc9" << true;
    QTest::newRow("letter case differs") << "Abc9"
                                         << "abc9" << false;
    QTest::newRow("extra space") << "Abc9"
                                 << "Abc9 " << false;
    QTest::newRow("null password never matches") << QString() << "x" << false;
}

void tst_Login::passwordIsCheckedExactly()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestEnvironment env;
    // For the null row a placeholder password is added and the column is then set to NULL by SQL,
    // so the row has no stored password at all.
    addOperator(env, QStringLiteral("7"), QStringLiteral("李出纳"),
        stored.isEmpty() ? QStringLiteral("x") : stored);
    if (stored.isEmpty())
        env.sql(QStringLiteral("UPDATE Sysuser SET Pwd = NULL WHERE Name = '李出纳'"));
    LoginWindow window(env);
    // Index 0 is admin, so index 1 is the operator just added; selecting it enables OK.
    window.operators()->setCurrentIndex(1);
    QVERIFY(window.ok()->isEnabled());
    window.password()->setText(typed);
    QTest::mouseClick(window.ok(), Qt::LeftButton);
    QCOMPARE(env.ctx.sOperator, accepted ? QStringLiteral("李出纳") : QString());
    QCOMPARE(window.login.isVisible(), !accepted);
    // A rejection beeps once, shows a critical message and selects the typed text, so the next
    // typing replaces it.
    if (!accepted) {
        QCOMPARE(env.prompter.last().text, QStringLiteral("密码错误!"));
        QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
        QCOMPARE(env.prompter.count(ScriptedPrompter::Prompt::Kind::Beep), 1);
        QCOMPARE(window.password()->selectedText(), typed);
    }
}

void tst_Login::successfulLoginOpensChargeWindow()
{
    TestEnvironment env;
    int chargeShown = 0;
    // The charge window is replaced by a counter, so the test sees it opened exactly once without
    // building it.
    env.ctx.windows.showCharge = [&] { ++chargeShown; };
    LoginWindow window(env);
    window.operators()->setCurrentIndex(0);
    // An empty password goes nowhere and says nothing.
    QTest::keyClick(window.password(), Qt::Key_Return);
    QVERIFY(window.login.isVisible());
    QVERIFY(env.prompter.prompts.empty());

    window.password()->setText(QStringLiteral("586"));
    QTest::keyClick(window.password(), Qt::Key_Return);
    // The Return path is awaited with QTRY_, while the OK clicks in other tests are checked at
    // once.
    QTRY_COMPARE(env.ctx.sOperator, QStringLiteral("admin"));
    QCOMPARE(chargeShown, 1);
    // The status bar's operator panel takes the logged-in name.
    QCOMPARE(
        window.main.findChild<QLabel*>(QStringLiteral("panel3"))->text(), QStringLiteral("admin"));
    QVERIFY(!window.login.isVisible());
    QVERIFY(window.main.isVisible());
}

void tst_Login::cancelEndsTheProgram()
{
    TestEnvironment env;
    LoginWindow window(env);
    // Escape cancels: the login hides at once, while the main window closes only later, hence
    // QTRY_.
    QTest::keyClick(window.password(), Qt::Key_Escape);
    QVERIFY(!window.login.isVisible());
    QTRY_VERIFY(!window.main.isVisible());
}

void tst_Login::anOperatorRemovedMeanwhileIsNotFound()
{
    TestEnvironment env;
    addOperator(env, QStringLiteral("7"), QStringLiteral("李出纳"), QStringLiteral("x"));
    LoginWindow window(env);
    // Admin is selected first so OK is enabled and its disabling below can be seen.
    window.operators()->setCurrentIndex(window.operators()->findText(QStringLiteral("admin")));
    QVERIFY(window.ok()->isEnabled());
    // Another desk removes the operator while this list shows the name.
    env.sql(QStringLiteral("DELETE FROM Sysuser WHERE Name = '李出纳'"));
    // Selecting the name looks the operator up again; finding no row gives one beep, a critical
    // message and a disabled OK, and Return then logs nobody in.
    window.operators()->setCurrentIndex(window.operators()->findText(QStringLiteral("李出纳")));
    QCOMPARE(env.prompter.last().text, QStringLiteral("没有找到操作员!"));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QCOMPARE(env.prompter.count(ScriptedPrompter::Prompt::Kind::Beep), 1);
    QVERIFY(!window.ok()->isEnabled());
    window.password()->setText(QStringLiteral("x"));
    QTest::keyClick(window.password(), Qt::Key_Return);
    QVERIFY(env.ctx.sOperator.isEmpty());
    QVERIFY(window.login.isVisible());
}

void tst_Login::addOperatorChecks_data()
{
    // Each row fills the four boxes and names the expected message, empty when none may appear,
    // and the box that must hold focus, empty when focus is not checked.
    QTest::addColumn<QStringList>("boxes"); // number, name, password, confirmation
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // An empty number is refused without any message, with focus moved to the number box.
    QTest::newRow("no number") << QStringList { "", "李四", "1", "1" } << ""
                               << "txtID";
    QTest::newRow("no name") << QStringList { "5", "", "1", "1" }
                             << "操作员名称不正确，第一个字不能为空！"
                             << "TxtUser";
    QTest::newRow("name starts with a space")
        << QStringList { "5", " 李四", "1", "1" } << "操作员名称不正确，第一个字不能为空！"
        << "TxtUser";
    QTest::newRow("no password") << QStringList { "5", "李四", "", "" } << "必须输入密码!"
                                 << "TxtPwd";
    QTest::newRow("not confirmed") << QStringList { "5", "李四", "1", "2" } << "不能确认密码!"
                                   << "TxtPwd2";
    // A name or number already in the table is refused, and the message names the operator being
    // added.
    QTest::newRow("repeated name")
        << QStringList { "5", "admin", "1", "1" } << "重复的操作员'admin' 取消增加!"
        << "";
    QTest::newRow("repeated number")
        << QStringList { "0", "李四", "1", "1" } << "重复的操作员'李四' 取消增加!"
        << "";
    QTest::newRow("added") << QStringList { "5", "李四", "1", "1" } << "成功新增操作员李四！"
                           << "";
}

void tst_Login::addOperatorChecks()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TestEnvironment env;
    fMain main(env.ctx);
    sAddUser dialog(env.ctx, &main);
    dialog.show();
    // The dialog is made the active window so QApplication::focusWidget reports the box it
    // focuses.
    QApplication::setActiveWindow(&dialog);
    const char* names[] = { "txtID", "TxtUser", "TxtPwd", "TxtPwd2" };
    for (int i = 0; i < 4; ++i)
        dialog.findChild<QLineEdit*>(QLatin1String(names[i]))->setText(boxes.at(i));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdAdd")), Qt::LeftButton);
    if (message.isEmpty())
        QVERIFY(env.prompter.prompts.empty());
    else
        QCOMPARE(env.prompter.last().text, message);
    if (!focused.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // Only the success message starts with this prefix; with admin alone the count is 1 otherwise.
    const bool added = message.startsWith(QStringLiteral("成功"));
    QCOMPARE(OperatorTable(env.db).names().value().size(), added ? 2 : 1);
    QVERIFY(dialog.isVisible());
}

void tst_Login::addedOperatorIsHashedAndCanLogIn()
{
    TestEnvironment env;
    addOperator(env, QStringLiteral("8"), QStringLiteral("赵收费"), QStringLiteral("s3cret"));
    // The stored column must not contain the typed password, yet login with that password still
    // succeeds below, so login compares against the stored form.
    QVERIFY(!env.value(QStringLiteral("SELECT Pwd FROM Sysuser WHERE Name='赵收费'"))
                 .toString()
                 .contains(QStringLiteral("s3cret")));
    LoginWindow window(env);
    window.operators()->setCurrentText(QStringLiteral("赵收费"));
    window.password()->setText(QStringLiteral("s3cret"));
    QTest::mouseClick(window.ok(), Qt::LeftButton);
    QCOMPARE(env.ctx.sOperator, QStringLiteral("赵收费"));
}

void tst_Login::changePasswordChecks_data()
{
    // The icon column holds PromptIcon as an int and is compared through the same cast.
    QTest::addColumn<QStringList>("boxes"); // current, new, confirmation
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("focused");
    // 586 is admin's initial password, so 585 fails the current-password check.
    QTest::newRow("wrong current") << QStringList { "585", "新1", "新1" } << "密码错误!"
                                   << int(PromptIcon::Critical) << "txtOldPwd";
    QTest::newRow("no new password") << QStringList { "586", "", "" } << "必须输入密码!"
                                     << int(PromptIcon::Warning) << "txtNewPwd";
    QTest::newRow("not confirmed") << QStringList { "586", "新1", "新2" } << "不能确认密码!"
                                   << int(PromptIcon::Warning) << "txtNewPwd2";
    QTest::newRow("changed") << QStringList { "586", "新1", "新1" } << "成功修改操作员admin的密码！"
                             << int(PromptIcon::Information) << "";
}

void tst_Login::changePasswordChecks()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, focused);
    TestEnvironment env;
    // The dialog changes the password of the current operator, set here to admin.
    env.ctx.sOperator = QStringLiteral("admin");
    fMain main(env.ctx);
    sChangePassword dialog(env.ctx, &main);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const char* names[] = { "txtOldPwd", "txtNewPwd", "txtNewPwd2" };
    for (int i = 0; i < 3; ++i)
        dialog.findChild<QLineEdit*>(QLatin1String(names[i]))->setText(boxes.at(i));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    QCOMPARE(env.prompter.last().text, message);
    QCOMPARE(int(env.prompter.last().icon), icon);
    // Only the success row has no focus to check; on success the dialog closes and admin no longer
    // has the initial password, while every other row leaves both as they were.
    const bool changed = focused.isEmpty();
    if (!changed)
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(dialog.isVisible(), !changed);
    QCOMPARE(OperatorTable(env.db).adminHasInitialPassword(), !changed);
}

void tst_Login::changedPasswordLogsInAndEndsTheHint()
{
    TestEnvironment env;
    // Set only around the change and cleared again, so the login window starts with nobody logged
    // in.
    env.ctx.sOperator = QStringLiteral("admin");
    QVERIFY(!OperatorTable(env.db)
                 .changePassword(QStringLiteral("admin"), QStringLiteral("密码1"))
                 .failed());
    env.ctx.sOperator.clear();
    LoginWindow window(env);
    window.login.addInitialPasswordHint();
    QCOMPARE(window.login.windowTitle(), QStringLiteral("系统登录"));
    window.operators()->setCurrentText(QStringLiteral("admin"));
    // The initial password no longer works, and the title above already carries no hint.
    window.password()->setText(QStringLiteral("586"));
    QTest::mouseClick(window.ok(), Qt::LeftButton);
    QVERIFY(env.ctx.sOperator.isEmpty());
    window.password()->setText(QStringLiteral("密码1"));
    QTest::mouseClick(window.ok(), Qt::LeftButton);
    QCOMPARE(env.ctx.sOperator, QStringLiteral("admin"));
}

void tst_Login::lastOperatorIsProposed()
{
    TestEnvironment env;
    addOperator(env, QStringLiteral("7"), QStringLiteral("李出纳"), QStringLiteral("pw"));
    {
        // Lives in this block so it is destroyed before the next window is built, as on a new
        // start.
        LoginWindow first(env);
        QCOMPARE(first.operators()->currentIndex(), -1); // nobody has logged in here yet
        first.operators()->setCurrentText(QStringLiteral("李出纳"));
        first.password()->setText(QStringLiteral("pw"));
        QTest::mouseClick(first.ok(), Qt::LeftButton);
        QCOMPARE(env.ctx.sOperator, QStringLiteral("李出纳"));
    }
    env.ctx.sOperator.clear();
    LoginWindow next(env);
    // The next window proposes the operator who logged in last, so OK is enabled without choosing
    // anyone.
    QCOMPARE(next.operators()->currentText(), QStringLiteral("李出纳"));
    QVERIFY(next.ok()->isEnabled());
    next.password()->setText(QStringLiteral("pw"));
    QTest::keyClick(next.password(), Qt::Key_Return);
    QTRY_COMPARE(env.ctx.sOperator, QStringLiteral("李出纳"));
}

QTEST_MAIN(tst_Login)
#include "tst_Login.moc"
