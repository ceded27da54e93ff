/*
 * Drives the first start of a desk that has no database: each test arms a polling timer that finds
 * the first-run dialog, clicks its buttons by object name, and then runs the real start-up
 * sequence, whose result, database file and settings are checked afterwards. The timer only fires
 * while an event loop runs, so the scripted clicks happen inside start() itself, and the timer
 * must be armed before start() is called. init and cleanup point PGPASSFILE at a file in the
 * test's temporary home and restore the variable afterwards, so the server tests write their
 * password file only there.
 */
#include "Database.h"
#include "DatabaseFile.h"
#include "FirstRunDialog.h"
#include "SettingKeys.h"
#include "StartupSequence.h"
#include "TestEnvironment.h"
#include "fEnter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The first start of a desk without a database: the choices of the first-run dialog, driven
// through the real start-up.
class tst_FirstRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newDatabaseMadeAndLoggedInto();
    void quitLeavesNothingBehind();
    void importIntoTheNewDatabase_data();
    void importIntoTheNewDatabase();
    void unreachableServerIsNotStored();
    void serverDetailsStoredWithoutPassword();

private:
    // Shared by every test of this object; cleanup removes the password file from it so each test
    // starts without one.
    QTemporaryDir m_home;
    // Null when PGPASSFILE was unset before the test, which cleanup tells apart from a variable
    // that was set to empty.
    QByteArray m_pgpassBefore;
};

namespace {

// A desk whose start-up finds no database: the test's file is gone, and the settings lead
// to the program folder whichever engine the test run uses.
struct EmptyDesk {
    EmptyDesk()
        : env(false)
    {
        // Removing the file after the environment is built means start-up finds no database and
        // offers the first-run choices.
        QFile::remove(env.databasePath());
        SettingKeys::databaseEngine.write(env.settings, QStringLiteral("SQLite"));
    }
    TestEnvironment env;
};

// Does `act` with the first-run dialog as soon as start-up shows it.
void whenFirstRunShows(const std::function<void(FirstRunDialog&)>& act)
{
    // Polls every 20 ms rather than looking once, since the dialog appears only after start-up
    // reaches it; the timer stops and deletes itself once it has acted, so only the first visible
    // dialog is handled.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<FirstRunDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*dialog);
                return;
            }
        }
    });
    timer->start();
}

template <typename T> T* child(QWidget& parent, const char* name)
{
    // A missing child aborts the whole test process through qFatal, with the object name in the
    // message.
    auto* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

void click(QWidget& parent, const char* name)
{
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}

// Every settings file's text, to prove a password is in none of them.
QString allSettings(const QString& folder)
{
    QString text;
    // Walks all subfolders; a file that cannot be opened is skipped, so an empty result can also
    // mean nothing was readable.
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace

void tst_FirstRun::init()
{
    // The password file goes to the test's own home.
    m_pgpassBefore = qgetenv("PGPASSFILE");
    // From here on each test sees .pgpass inside the temporary home, and
    // serverDetailsStoredWithoutPassword reads that very path back.
    qputenv("PGPASSFILE", m_home.filePath(QStringLiteral(".pgpass")).toUtf8());
}

void tst_FirstRun::cleanup()
{
    if (m_pgpassBefore.isNull())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", m_pgpassBefore);
    // Removed so the next test again starts with no password file; the temporary home itself lives
    // as long as the test object.
    QFile::remove(m_home.filePath(QStringLiteral(".pgpass")));
}

void tst_FirstRun::newDatabaseMadeAndLoggedInto()
{
    // Two different passwords first, then matching ones: the first click must be refused and leave
    // no file, the second creates the database that start-up then opens.
    EmptyDesk desk;
    TestEnvironment& env = desk.env;
    whenFirstRunShows([&](FirstRunDialog& dialog) {
        click(dialog, "cmdNew");
        child<QLineEdit>(dialog, "txtPwd")->setText(QStringLiteral("Wang-2008"));
        child<QLineEdit>(dialog, "txtPwd2")->setText(QStringLiteral("Wang-2009"));
        click(dialog, "cmdCreate");
        // A mistyped confirmation makes nothing.
        QCOMPARE(env.prompter.last().text, QStringLiteral("不能确认密码!"));
        QVERIFY(!QFile::exists(env.databasePath()));
        child<QLineEdit>(dialog, "txtPwd2")->setText(QStringLiteral("Wang-2008"));
        click(dialog, "cmdCreate");
    });
    StartupSequence startup(env.ctx);
    // By the time start() returns, the new database is the desk's own file and holds exactly one
    // operator.
    QVERIFY(startup.start());
    QVERIFY(env.db.isOpen());
    QCOMPARE(env.db.path(), env.databasePath());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Sysuser")).toInt(), 1);

    // The login window is shown after a delay, not during start(), so it is waited for.
    QTRY_VERIFY(startup.loginWindow() && startup.loginWindow()->isVisible());
    fEnter& login = *startup.loginWindow();
    // admin's password was chosen: no hint of the delivered one.
    QCOMPARE(login.windowTitle(), QStringLiteral("系统登录"));
    child<QComboBox>(login, "cboCZY")->setCurrentText(QStringLiteral("admin"));
    auto* password = child<QLineEdit>(login, "txtId");
    // 586 is rejected here because admin's password is the one typed into the dialog, not the
    // initial one.
    password->setText(QStringLiteral("586"));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(env.prompter.last().text, QStringLiteral("密码错误!"));
    password->setText(QStringLiteral("Wang-2008"));
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_COMPARE(env.ctx.sOperator, QStringLiteral("admin"));
}

void tst_FirstRun::quitLeavesNothingBehind()
{
    EmptyDesk desk;
    // Starts true so the check fails if the callback never ran; the other flags in these tests
    // start the same way, opposite to the expected result.
    bool importOffered = true;
    whenFirstRunShows([&](FirstRunDialog& dialog) {
        // Without an importer the import is not offered.
        importOffered = child<QPushButton>(dialog, "cmdImport")->isEnabled();
        click(dialog, "cmdQuit");
    });
    // No import hook is set, so cmdImport is disabled; quitting makes start() return false without
    // creating a database or a main window.
    StartupSequence startup(desk.env.ctx);
    QVERIFY(!startup.start());
    QVERIFY(!importOffered);
    QVERIFY(!desk.env.db.isOpen());
    QVERIFY(!QFile::exists(desk.env.databasePath()));
    QVERIFY(startup.mainWindow() == nullptr);
}

void tst_FirstRun::importIntoTheNewDatabase_data()
{
    // Each row runs a whole first start: true has the hook commit the import, false has it refuse,
    // after which the dialog must still be up for a quit.
    QTest::addColumn<bool>("committed");
    QTest::newRow("committed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_FirstRun::importIntoTheNewDatabase()
{
    QFETCH(bool, committed);
    EmptyDesk desk;
    TestEnvironment& env = desk.env;
    QString targetPath;
    bool deskDatabaseDuringImport = true;
    StartupSequence startup(env.ctx);
    // Runs when cmdImport is clicked; it records where the target lives and whether the desk's
    // file already existed, adds one operator, and reports success only for the committed row. An
    // unopened target or a parent other than the first-run dialog also returns false, which the
    // committed row would see through start()'s result.
    startup.setImportHook([&](Database& target, QWidget* parent) {
        // The new database, open, beside the dialog that asked for it, built under another
        // name: a program killed now leaves no database to pass for the desk's.
        targetPath = target.path();
        deskDatabaseDuringImport = QFile::exists(env.databasePath());
        if (!target.isOpen() || !qobject_cast<FirstRunDialog*>(parent))
            return false;
        const DbError error
            = target.run(QStringLiteral("INSERT INTO Sysuser (ID, Name, Pwd) VALUES (?, ?, ?)"),
                { QStringLiteral("9"), QStringLiteral("李出纳"), QStringLiteral("x") });
        return committed && !error.failed();
    });
    bool fileLeftAfterFailure = true;
    bool stillOpen = false;
    whenFirstRunShows([&](FirstRunDialog& dialog) {
        click(dialog, "cmdImport");
        // After a refused import the dialog's state is read before quitting, while start() is
        // still running.
        if (!committed) {
            fileLeftAfterFailure = QFile::exists(env.databasePath());
            stillOpen = dialog.isVisible();
            click(dialog, "cmdQuit");
        }
    });
    QCOMPARE(startup.start(), committed);
    // The import worked on the building name derived from the desk's path; that file is gone in
    // both rows, while on commit the desk's own path holds the imported operator.
    QCOMPARE(targetPath, DatabaseFile::buildingName(env.databasePath()));
    QVERIFY(!deskDatabaseDuringImport);
    QVERIFY(!QFile::exists(targetPath));
    if (committed) {
        QCOMPARE(env.db.path(), env.databasePath());
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Sysuser WHERE Name = ?"),
                        { QStringLiteral("李出纳") })
                     .toInt(),
            1);
    } else {
        // A failed import leaves no half-made database to be taken for the desk's.
        QVERIFY(!fileLeftAfterFailure);
        QVERIFY(stillOpen);
        QVERIFY(!QFile::exists(env.databasePath()));
    }
}

void tst_FirstRun::unreachableServerIsNotStored()
{
    EmptyDesk desk;
    TestEnvironment& env = desk.env;
    const QString port = QStringLiteral("1"); // nothing listens there

    // Built directly, without start-up, so the test drives it step by step and needs no timer.
    FirstRunDialog dialog(env.ctx, env.databasePath(), {});
    dialog.show();
    click(dialog, "cmdServer");
    child<QLineEdit>(dialog, "txtHost")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(dialog, "txtPort")->setText(port);
    child<QLineEdit>(dialog, "txtPassword")->setText(QStringLiteral("Ma-Yi-Sheng"));
    // The connection attempt finishes within the click, so the prompter already holds a critical
    // message, which must name the port tried.
    click(dialog, "cmdConnect");
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY2(env.prompter.last().text.contains(port), qPrintable(env.prompter.last().text));
    QVERIFY(dialog.isVisible());
    // A failed connection changes nothing: the engine stays SQLite, no password file is written
    // and PGPASSWORD stays unset.
    QCOMPARE(SettingKeys::databaseEngine.read(env.settings), QStringLiteral("SQLite"));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral(".pgpass"))));
    QVERIFY(qgetenv("PGPASSWORD").isNull());
}

void tst_FirstRun::serverDetailsStoredWithoutPassword()
{
    // Runs only where the test run has a PostgreSQL server.
    if (!CoreTestEnvironment::onServer())
        QSKIP("needs the test run's server");
    EmptyDesk desk;
    TestEnvironment& env = desk.env;
    const TestServer::Schema& server = *env.server();
    // The server settings are blanked first, so the values read back below can only come from the
    // dialog.
    for (const SettingKey* key : { &SettingKeys::databaseHost, &SettingKeys::databasePort,
             &SettingKeys::databaseName, &SettingKeys::databaseUser })
        key->write(env.settings, QString());
    // Another server's line stays as it was.
    const QString pgpass = m_home.filePath(QStringLiteral(".pgpass"));
    // A line for another server is written beforehand; the stored file must keep it and add the
    // new line after it.
    QFile other(pgpass);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("db.other:5432:jimian:li:old\n");
    other.close();

    // The colon and backslash test escaping: in the pgpass format both are escaped with a
    // backslash, so Ma:Yi\Sheng is stored as Ma\:Yi\\Sheng, as the expected line below shows.
    const QString password = QStringLiteral("Ma:Yi\\Sheng");
    whenFirstRunShows([&](FirstRunDialog& dialog) {
        click(dialog, "cmdServer");
        child<QLineEdit>(dialog, "txtHost")->setText(server.host());
        child<QLineEdit>(dialog, "txtPort")->setText(server.port());
        child<QLineEdit>(dialog, "txtName")->setText(server.databaseName());
        child<QLineEdit>(dialog, "txtUser")->setText(server.user());
        child<QLineEdit>(dialog, "txtPassword")->setText(password);
        click(dialog, "cmdConnect");
    });
    StartupSequence startup(env.ctx);
    QVERIFY(startup.start());
    QVERIFY(env.db.isServer());
    QCOMPARE(SettingKeys::databaseEngine.read(env.settings), QStringLiteral("PostgreSQL"));
    QCOMPARE(SettingKeys::databaseHost.read(env.settings), server.host());
    QCOMPARE(SettingKeys::databasePort.read(env.settings), server.port());
    QCOMPARE(SettingKeys::databaseName.read(env.settings), server.databaseName());
    QCOMPARE(SettingKeys::databaseUser.read(env.settings), server.user());
    // Sheng survives escaping unchanged, so searching for it finds the password in raw or escaped
    // form; the non-empty check keeps the search from passing on no files at all.
    const QString settingsText = allSettings(env.folder() + QStringLiteral("/settings"));
    QVERIFY(!settingsText.isEmpty());
    QVERIFY(!settingsText.contains(QStringLiteral("Sheng")));

    QFile file(pgpass);
    // 0x0077 masks the group and other permission bits; none may be set, as libpq ignores a
    // password file that others can read.
    QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, leaving exactly the old line
    // followed by the new one.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines,
        QStringList({ QStringLiteral("db.other:5432:jimian:li:old"),
            QStringLiteral("%1:%2:%3:%4:Ma\\:Yi\\\\Sheng")
                .arg(server.host(), server.port(), server.databaseName(), server.user()) }));
}

QTEST_MAIN(tst_FirstRun)
#include "tst_FirstRun.moc"
