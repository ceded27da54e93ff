// Who may do what, and operators' roles kept with the one-enabled-管理员 rule.
#include "CashDesk.h"
#include "OperatorTable.h"
#include "Rights.h"

#include <QTest>

using Rights::Action;

namespace {

const QString jia = QStringLiteral("甲");
const QString yi = QStringLiteral("O'乙");

// The action text is bound as a parameter.
qint64 trailRows(CashDesk& desk, const QString& action)
{
    return desk.env
        .value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = ?"), { action })
        .toLongLong();
}

void addOperator(CashDesk& desk, const QString& name, OperatorRole role = OperatorRole::Cashier)
{
    // The name serves as both fields, with the password "pw". A failure stops the test program.
    const DbError error = OperatorTable(desk.env.db).add(name, name, QStringLiteral("pw"), role);
    if (error.failed())
        qFatal("%s", qPrintable(error.text));
}

} // namespace

class tst_Rights : public QObject {
    Q_OBJECT

private slots:
    void rolesAndActions_data();
    void rolesAndActions();
    void newDatabaseHasOneAdministrator();
    void lastAdministratorStays_data();
    void lastAdministratorStays();
    void administratorFoundWithoutOne();
    void disabledOperatorLeavesTheLoginList();
    void passwordResetAsksForAChange();
};

void tst_Rights::rolesAndActions_data()
{
    QTest::addColumn<OperatorRole>("role");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("owner"); // empty: no receipt or shift concerned
    QTest::addColumn<bool>("openShift");
    QTest::addColumn<bool>("allowed");

    // rolesAndActions always acts as 甲, so an owner of 甲 means the operator's own receipt or
    // shift.
    const auto admin = OperatorRole::Administrator;
    const auto cashier = OperatorRole::Cashier;
    const QString none;
    // Everybody's daily work.
    for (const Action action : { Action::Charge, Action::Print, Action::ViewLists }) {
        QTest::addRow("cashier %s", qPrintable(Rights::actionText(action)))
            << cashier << action << none << false << true;
        QTest::addRow("admin %s", qPrintable(Rights::actionText(action)))
            << admin << action << none << false << true;
    }
    // A 管理员's alone.
    for (const Action action : { Action::ManageOperators, Action::Options, Action::RestoreBackup,
             Action::ImportOldData, Action::ReopenShift }) {
        // A cashier is refused even on a subject 甲 owns. The administrator rows use 乙 to show that
        // ownership plays no part for them.
        QTest::addRow("cashier %s", qPrintable(Rights::actionText(action)))
            << cashier << action << jia << false << false;
        QTest::addRow("admin %s", qPrintable(Rights::actionText(action)))
            << admin << action << yi << false << true;
    }
    // Receipts: a 收费员's own of the open shift only.
    for (const Action action : { Action::EditReceipt, Action::DeleteReceipt }) {
        const QByteArray name = Rights::actionText(action).toUtf8();
        QTest::addRow("cashier own open %s", name.data())
            << cashier << action << jia << true << true;
        QTest::addRow("cashier own closed %s", name.data())
            << cashier << action << jia << false << false;
        QTest::addRow("cashier other's open %s", name.data())
            << cashier << action << yi << true << false;
        QTest::addRow("cashier no receipt %s", name.data())
            << cashier << action << none << true << false;
        QTest::addRow("admin other's closed %s", name.data())
            << admin << action << yi << false << true;
    }
    // For closing a shift, only ownership decides whether a cashier is allowed.
    QTest::newRow("cashier closes own shift")
        << cashier << Action::CloseShift << jia << true << true;
    QTest::newRow("cashier closes another's shift")
        << cashier << Action::CloseShift << yi << true << false;
    QTest::newRow("admin closes another's shift")
        << admin << Action::CloseShift << yi << true << true;
}

void tst_Rights::rolesAndActions()
{
    QFETCH(OperatorRole, role);
    QFETCH(Action, action);
    QFETCH(QString, owner);
    QFETCH(bool, openShift);
    QFETCH(bool, allowed);
    std::optional<Rights::Subject> subject;
    // An empty owner means there is no subject, and openShift is then ignored.
    if (!owner.isEmpty())
        subject = Rights::Subject { owner, openShift };
    QCOMPARE(Rights::allows(role, jia, action, subject), allowed);
    // Every refusal comes with a message for the operator.
    if (!allowed)
        QVERIFY(!Rights::refusal(action).isEmpty());
}

void tst_Rights::newDatabaseHasOneAdministrator()
{
    CashDesk desk;
    addOperator(desk, jia);
    // A new database has an enabled administrator named admin, and an added operator defaults to
    // the cashier role.
    const auto admin = OperatorTable(desk.env.db).findByName(QStringLiteral("admin")).value();
    QVERIFY(admin);
    QCOMPARE(admin->role, OperatorRole::Administrator);
    QVERIFY(admin->enabled);
    QCOMPARE(OperatorTable(desk.env.db).findByName(jia).value()->role, OperatorRole::Cashier);
}

void tst_Rights::lastAdministratorStays_data()
{
    // True calls setRole to Cashier; false calls setEnabled with false.
    QTest::addColumn<bool>("demote"); // or disable
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<bool>("secondDisabled");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("demote the only one") << true << false << false << false;
    QTest::newRow("disable the only one") << false << false << false << false;
    QTest::newRow("demote with another") << true << true << false << true;
    QTest::newRow("disable with another") << false << true << false << true;
    // A second administrator who is disabled doesn't count, so the change is refused.
    QTest::newRow("the other one disabled") << true << true << true << false;
}

void tst_Rights::lastAdministratorStays()
{
    QFETCH(bool, demote);
    QFETCH(bool, secondAdministrator);
    QFETCH(bool, secondDisabled);
    QFETCH(bool, allowed);
    CashDesk desk;
    OperatorTable operators(desk.env.db);
    const QDateTime now = desk.env.clock.now();
    if (secondAdministrator) {
        addOperator(desk, yi, OperatorRole::Administrator);
        if (secondDisabled)
            QVERIFY(!operators.setEnabled(yi, false, QStringLiteral("admin"), now).failed());
    }
    // Counted after the setup, so the row left by disabling 乙 is excluded.
    const qint64 rowsBefore = desk.trailRows();
    const QString admin = QStringLiteral("admin");
    const DbError error = demote ? operators.setRole(admin, OperatorRole::Cashier, admin, now)
                                 : operators.setEnabled(admin, false, admin, now);
    QCOMPARE(!error.failed(), allowed);
    const Operator after = *operators.findByName(admin).value();
    // An allowed change leaves admin no longer an enabled administrator. A refused one leaves
    // admin as it was.
    QCOMPARE(after.role == OperatorRole::Administrator && after.enabled, !allowed);
    // A change leaves its row in the trail; a refused one changes nothing at all.
    QCOMPARE(desk.trailRows(), rowsBefore + (allowed ? 1 : 0));
    if (!allowed)
        QCOMPARE(error.text, QStringLiteral("至少要保留一个启用的管理员！"));
}

void tst_Rights::administratorFoundWithoutOne()
{
    CashDesk desk;
    addOperator(desk, jia);
    addOperator(desk, yi);
    // Operators brought from elsewhere, all 收费员 and admin disabled or gone.
    desk.env.sql(QStringLiteral("UPDATE Sysuser SET 角色 = '收费员'"));
    desk.env.sql(QStringLiteral("UPDATE Sysuser SET 启用 = 0 WHERE Name = 'admin'"));
    OperatorTable operators(desk.env.db);
    // If admin exists but is demoted and disabled, admin is restored as an enabled administrator.
    QVERIFY(!operators.ensureAdministrator().failed());
    QCOMPARE(operators.findByName(QStringLiteral("admin")).value()->role, OperatorRole::Administrator);
    QVERIFY(operators.findByName(QStringLiteral("admin")).value()->enabled);

    desk.env.sql(QStringLiteral("DELETE FROM Sysuser WHERE Name = 'admin'"));
    desk.env.sql(QStringLiteral("UPDATE Sysuser SET 角色 = '收费员'"));
    // With admin gone, one operator is promoted: here 甲, who was added before 乙.
    QVERIFY(!operators.ensureAdministrator().failed());
    QCOMPARE(operators.findByName(jia).value()->role, OperatorRole::Administrator);
    QCOMPARE(operators.findByName(yi).value()->role, OperatorRole::Cashier);
    // With one there, nobody else is promoted.
    QVERIFY(!operators.ensureAdministrator().failed());
    QCOMPARE(operators.findByName(yi).value()->role, OperatorRole::Cashier);
}

void tst_Rights::disabledOperatorLeavesTheLoginList()
{
    CashDesk desk;
    addOperator(desk, jia);
    addOperator(desk, yi);
    OperatorTable operators(desk.env.db);
    QVERIFY(
        !operators.setEnabled(jia, false, QStringLiteral("admin"), desk.env.clock.now()).failed());
    // loginNames leaves out disabled operators. Disabling leaves one 停用 row in the trail.
    QCOMPARE(operators.loginNames().value(), (QStringList { QStringLiteral("admin"), yi }));
    // Still named by the lists of receipts and closes.
    QCOMPARE(operators.names().value(), (QStringList { QStringLiteral("admin"), jia, yi }));
    QCOMPARE(trailRows(desk, QStringLiteral("停用")), qint64(1));
    QVERIFY(
        !operators.setEnabled(jia, true, QStringLiteral("admin"), desk.env.clock.now()).failed());
    QCOMPARE(operators.loginNames().value().size(), 3);
}

void tst_Rights::passwordResetAsksForAChange()
{
    CashDesk desk;
    addOperator(desk, jia);
    OperatorTable operators(desk.env.db);
    QVERIFY(!operators
                 .resetPassword(
                     jia, QStringLiteral("new"), QStringLiteral("admin"), desk.env.clock.now())
                 .failed());
    // A reset by admin flags the operator to change the password and leaves a 重设密码 row in the
    // trail. The operator's own change then clears the flag.
    QVERIFY(operators.findByName(jia).value()->mustChangePassword);
    QCOMPARE(trailRows(desk, QStringLiteral("重设密码")), qint64(1));
    QVERIFY(!operators.changePassword(jia, QStringLiteral("mine")).failed());
    QVERIFY(!operators.findByName(jia).value()->mustChangePassword);
}

QTEST_MAIN(tst_Rights)
#include "tst_Rights.moc"
