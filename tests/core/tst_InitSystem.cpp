/*
 * Runs InitSystem, the start-up routine, against a CoreTestEnvironment that holds settings, a
 * context with the receipt counter and database, and a prompter that records each message instead
 * of showing it. Each test first arranges settings or files, then calls InitSystem with
 * closeSplash and, in one test, a database maker. It then checks the returned flag, whether the
 * database ended up open, and the last prompt's text and icon. Tests of the embedded file skip
 * when the environment runs against a server, and the server test skips otherwise. Files that
 * start-up refuses are checked to be left exactly as they were.
 */
#include "CoreTestEnvironment.h"
#include "DatabaseCreator.h"
#include "InitSystem.h"
#include "SettingKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Start-up checks: the receipt counter's date guard, the database file and its version.
class tst_InitSystem : public QObject {
    Q_OBJECT

private slots:
    void dateGuard_data();
    void dateGuard();
    void unreadableCounterStartsAtZero();
    void missingDatabaseNamesThePath();
    void firstRunOnlyWithoutAnyDatabase_data();
    void firstRunOnlyWithoutAnyDatabase();
    void fileThatIsNotOursIsRefused_data();
    void fileThatIsNotOursIsRefused();
    void unreachableServerEndsTheProgram();
    void mistypedEngineEndsTheProgram();
    void serverDatabaseNotOursEndsTheProgram();
    void oldDatabase_data();
    void oldDatabase();
    void databasePathHasNoDoubledSeparator_data();
    void databasePathHasNoDoubledSeparator();
};

namespace {

// Counts calls of closeSplash; the variable is shared by all tests, so each test that checks it
// resets it first.
int splashClosings = 0;
const auto closeSplash = [] { ++splashClosings; };

} // namespace

void tst_InitSystem::dateGuard_data()
{
    QTest::addColumn<QString>("storedDate"); // empty: none stored
    QTest::addColumn<qint64>("expectedCounter");
    QTest::addColumn<bool>("expectMessage");
    QTest::addColumn<QString>("expectedStoredDate");
    // Today in this environment is 2008-03-15, as the workDate check below shows. The stored
    // counter of 17 survives a first run and the same day, is reset to 0 after an earlier date,
    // and a later date resets it, warns, and rewrites the stored date to today.
    QTest::newRow("first run") << QString() << qint64(17) << false << QString();
    QTest::newRow("same day") << "2008-03-15" << qint64(17) << false << "2008-03-15";
    QTest::newRow("yesterday") << "2008-03-14" << qint64(0) << false << "2008-03-14";
    QTest::newRow("tomorrow") << "2008-03-16" << qint64(0) << true << "2008-03-15";
}

void tst_InitSystem::dateGuard()
{
    QFETCH(QString, storedDate);
    QFETCH(qint64, expectedCounter);
    QFETCH(bool, expectMessage);
    QFETCH(QString, expectedStoredDate);
    CoreTestEnvironment env(false);
    // The counter's stored value is written as text, the form an unreadable value also takes in
    // the next test.
    SettingKeys::danHao.write(env.settings, QStringLiteral("17"));
    if (!storedDate.isEmpty())
        SettingKeys::workDate({}).write(env.settings, storedDate);
    splashClosings = 0;

    QVERIFY(InitSystem(env.ctx, closeSplash));

    QCOMPARE(env.ctx.counter.value(), expectedCounter);
    QCOMPARE(env.ctx.counter.workDate(), QDate(2008, 3, 15));
    QCOMPARE(env.prompter.texts().contains(
                 QStringLiteral("系统记录的上次日期大于现在的日期!可能引起单号重复！")),
        expectMessage);
    if (expectMessage) {
        QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
        // When the date warning appears, the splash is closed exactly once.
        QCOMPARE(splashClosings, 1);
    }
    QCOMPARE(SettingKeys::workDate({}).read(env.settings), expectedStoredDate);
    // The future-date warning does not stop start-up: the database still opens.
    QVERIFY(env.db.isOpen());
}

void tst_InitSystem::unreadableCounterStartsAtZero()
{
    CoreTestEnvironment env(false);
    // A counter that is not a number is read as 0, with exactly one warning that quotes the bad
    // text, and start-up goes on.
    SettingKeys::danHao.write(env.settings, QStringLiteral("abc"));
    QVERIFY(InitSystem(env.ctx, closeSplash));
    QCOMPARE(env.ctx.counter.value(), 0);
    QCOMPARE(env.prompter.prompts.size(), size_t(1));
    QVERIFY(env.prompter.last().text.contains(QStringLiteral("abc")));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
}

void tst_InitSystem::missingDatabaseNamesThePath()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    CoreTestEnvironment env(false);
    // The environment made a database file, so removing it leaves start-up with nothing to open
    // and no maker to call.
    QVERIFY(QFile::remove(env.databasePath()));
    QVERIFY(!InitSystem(env.ctx, closeSplash));
    QVERIFY(!env.db.isOpen());
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY(env.prompter.last().text.contains(env.databasePath()));
    // No empty database appears in its place.
    QVERIFY(!QFile::exists(env.databasePath()));
}

void tst_InitSystem::firstRunOnlyWithoutAnyDatabase_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("no file anywhere") << "none" << true;
    // A file that is there but cannot be opened is the desk's: never a new one in its place.
    QTest::newRow("damaged file") << "damaged" << false;
    // A lost file with a backup: the backup is offered, as ever.
    QTest::newRow("backup beside it") << "backup" << false;
    // A file kept elsewhere on purpose (a disk not mounted today) is not replaced either.
    QTest::newRow("Path= names a missing file") << "configured" << false;
}

void tst_InitSystem::firstRunOnlyWithoutAnyDatabase()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    QFETCH(QString, situation);
    QFETCH(bool, firstRun);
    CoreTestEnvironment env(false);
    QVERIFY(QFile::remove(env.databasePath()));
    // Kept so the damaged file's bytes can be compared after start-up.
    QByteArray damaged("not a database at all");
    if (situation == u"damaged") {
        QFile file(env.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    } else if (situation == u"backup") {
        // An empty file is enough; only its name beside the database matters.
        QFile file(env.folder() + QStringLiteral("/BackUp.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (situation == u"configured") {
        // The configured file sits in a disk2 folder that does not exist.
        SettingKeys::databaseFile.write(
            env.settings, env.folder() + QStringLiteral("/disk2/JiMian.dat"));
    }

    QStringList asked;
    // The first run makes the file where start-up looks for it; start-up then opens it.
    const auto makeDatabase = [&](const QString& missing) {
        asked << missing;
        return DatabaseCreator::create(missing).isEmpty();
    };
    // Only the first-run row expects the maker to be called; every other situation must fail
    // without it.
    const bool started = InitSystem(env.ctx, closeSplash, {}, makeDatabase);
    if (firstRun) {
        // The maker is asked exactly once, for the default path, and start-up then opens the file
        // it made.
        QCOMPARE(asked, QStringList { env.databasePath() });
        QVERIFY(started);
        QCOMPARE(env.db.path(), env.databasePath());
        QVERIFY(env.prompter.prompts.empty());
    } else {
        QVERIFY(asked.isEmpty());
        QVERIFY(!started);
        QVERIFY(!env.prompter.prompts.empty()); // today's message, or the offer of the backup
    }
    // The damaged file keeps its original bytes, so nothing was written over it.
    if (situation == u"damaged") {
        QFile file(env.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
    }
}

void tst_InitSystem::fileThatIsNotOursIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("saying");
    // Two kinds of foreign file: 8192 bytes of 'x' cannot be opened at all, while a zero-length
    // file gets its own, different message.
    QTest::newRow("garbage") << QByteArray(8192, 'x') << "无法打开数据库文件";
    QTest::newRow("empty") << QByteArray() << "不是本系统的数据库文件，未作任何改动。";
}

void tst_InitSystem::fileThatIsNotOursIsRefused()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    QFETCH(QByteArray, contents);
    QFETCH(QString, saying);
    CoreTestEnvironment env(false);
    QFile file(env.databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    QVERIFY(!InitSystem(env.ctx, closeSplash));
    QVERIFY(env.prompter.last().text.contains(env.databasePath()));
    QVERIFY(env.prompter.last().text.contains(saying));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY(!env.db.isOpen());
    // An unchanged size shows that start-up wrote nothing, and the empty file was not turned into
    // a new database.
    QCOMPARE(QFileInfo(env.databasePath()).size(), qint64(contents.size()));
}

void tst_InitSystem::unreachableServerEndsTheProgram()
{
    // A desk set to a server never falls back to the embedded file beside it, or the
    // receipts would be split between two databases.
    CoreTestEnvironment env(false);
    SettingKeys::databaseEngine.write(env.settings, QStringLiteral("PostgreSQL"));
    SettingKeys::databaseHost.write(env.settings, QStringLiteral("127.0.0.1"));
    // Port 1 on the local machine is expected to refuse the connection, so the server cannot be
    // reached.
    SettingKeys::databasePort.write(env.settings, QStringLiteral("1"));
    splashClosings = 0;
    QVERIFY(!InitSystem(env.ctx, closeSplash));
    QVERIFY(!env.db.isOpen());
    QCOMPARE(splashClosings, 1);
    QCOMPARE(env.prompter.prompts.size(), size_t(1));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    // The message names host and port together as host:port, and it ends with the notice that the
    // program will close.
    QVERIFY2(env.prompter.last().text.contains(QStringLiteral("127.0.0.1:1")),
        qPrintable(env.prompter.last().text));
    QVERIFY(env.prompter.last().text.endsWith(QStringLiteral("程序将退出。")));
}

void tst_InitSystem::mistypedEngineEndsTheProgram()
{
    // An engine name with a typing mistake must not lead the desk to the file beside it.
    CoreTestEnvironment env(false);
    // "Postgres" is not an engine name start-up knows, so the desk is refused rather than sent to
    // the file.
    SettingKeys::databaseEngine.write(env.settings, QStringLiteral("Postgres"));
    splashClosings = 0;
    QVERIFY(!InitSystem(env.ctx, closeSplash));
    QVERIFY(!env.db.isOpen());
    QCOMPARE(splashClosings, 1);
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY2(env.prompter.last().text.contains(QStringLiteral("“Postgres”无法识别")),
        qPrintable(env.prompter.last().text));
}

void tst_InitSystem::serverDatabaseNotOursEndsTheProgram()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server's own behaviour");
    CoreTestEnvironment env(false);
    // Schema with Contents::Empty supplies a server user whose database holds none of the system's
    // tables.
    TestServer::Schema empty(TestServer::Schema::Contents::Empty);
    SettingKeys::databaseUser.write(env.settings, empty.user());
    QVERIFY(!InitSystem(env.ctx, closeSplash));
    QVERIFY(!env.db.isOpen());
    QVERIFY(env.prompter.last().text.contains(QStringLiteral("不是本系统的数据库")));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
}

void tst_InitSystem::oldDatabase_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("delivered") << QStringList() << true;
    // A null Ver is accepted, while a missing row, a missing Ver column or a missing System table
    // is rejected with the upgrade message.
    QTest::newRow("Ver null") << QStringList { "UPDATE System SET Ver = NULL" } << true;
    QTest::newRow("no row") << QStringList { "DELETE FROM System" } << false;
    QTest::newRow("no Ver field") << QStringList { "DROP TABLE System",
        "CREATE TABLE System (Other TEXT)", "INSERT INTO System VALUES ('x')" }
                                  << false;
    QTest::newRow("no System table") << QStringList { "DROP TABLE System" } << false;
}

void tst_InitSystem::oldDatabase()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, accepted);
    // The default environment has the database open so the changes can run, and it is closed
    // afterwards so InitSystem opens it itself.
    CoreTestEnvironment env;
    for (const QString& change : changes)
        env.sql(change);
    env.db.close();

    QCOMPARE(InitSystem(env.ctx, closeSplash), accepted);
    const QString message = QStringLiteral(
        "检测到您的数据库非2.0以上版本,"
        "系统要求升级您的数据库！请与程序开发商联系升级数据库或到网站下载最新版软件！");
    // The upgrade message appears only when the database is rejected, and it is a warning, not a
    // critical message.
    QCOMPARE(env.prompter.texts().contains(message), !accepted);
    if (!accepted)
        QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
}

void tst_InitSystem::databasePathHasNoDoubledSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    // databasePath is expected to join folder and file name with exactly one separator, including
    // for the root folder and for a folder with a trailing separator.
    QTest::newRow("folder") << "/opt/morvane"
                            << "/opt/morvane/JiMian.dat";
    QTest::newRow("root") << "/"
                          << "/JiMian.dat";
    QTest::newRow("trailing separator") << "/opt/morvane/"
                                        << "/opt/morvane/JiMian.dat";
}

void tst_InitSystem::databasePathHasNoDoubledSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(databasePath(folder), path);
}

QTEST_GUILESS_MAIN(tst_InitSystem)
#include "tst_InitSystem.moc"
