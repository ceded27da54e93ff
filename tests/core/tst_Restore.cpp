/*
 * Checks DatabaseRestore from end to end against a live SQLite file set up by CoreTestEnvironment.
 * A backup is made with DatabaseBackup. prepare() validates a chosen file and fills a Summary
 * without touching the live one. replace() moves the live file and its -wal log aside under a
 * time-stamped name, puts the backup's copy in its place and leaves env.db open on it. Further
 * cases cover refusals, a file held by another SQLite connection, the start-up offer through
 * InitSystem with a scripted prompter, file modes under a permissive umask, and pruning of old
 * set-aside copies.
 */
#include "BackupFixture.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseCreator.h"
#include "DatabaseFile.h"
#include "DatabaseRestore.h"
#include "InitSystem.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace BackupFixture;

// Restoring a backup: the backup is checked before anything is touched, the live file
// with its log is kept aside whole, and the restored file opens.
class tst_Restore : public QObject {
    Q_OBJECT

private slots:
    void everyChargeOfTheBackupComesBack();
    void aStaleLogGoesWithTheReplacedFile();
    void aDamagedLiveFileIsReplaced();
    void unusableBackupsAreRefused_data();
    void unusableBackupsAreRefused();
    void refusedWhileAnotherProgramHasTheFile();
    void startupOffersTheNewestBackup_data();
    void startupOffersTheNewestBackup();
    void patientFilesAreForTheUserAlone();
    void onlyTheNewestSetAsideCopiesStay();
};

namespace {

// Fixed moment passed to replace(). asideName() spells it as the -yyyyMMdd-HHmmss part of the
// set-aside file's name, so the two must change together; onlyTheNewestSetAsideCopiesStay adds 60
// seconds and expects 103100 in the name.
const QDateTime restoredAt(QDate(2008, 3, 15), QTime(10, 30));

QString backUp(CoreTestEnvironment& env)
{
    // A failure here aborts the whole run with qFatal rather than failing one check, since every
    // caller needs the backup file to exist.
    const DbError error = DatabaseBackup::make(env.db, env.folder(), 10);
    if (error.failed())
        qFatal("backup: %s", qPrintable(error.text));
    // Callers rely on make() writing to this fixed name in the folder. A second backUp() leaves
    // one older copy behind, as patientFilesAreForTheUserAlone checks through olderCopies().
    return QDir(env.folder()).filePath(QStringLiteral("BackUp.dat"));
}

QString asideName(const CoreTestEnvironment& env)
{
    return QDir(env.folder()).filePath(QStringLiteral("JiMian-20080315-103000.dat"));
}

// Files of the folder but the backups and settings: the live file, what lies aside, leftovers.
QStringList databaseFiles(const CoreTestEnvironment& env)
{
    // Sorted by name so the result can be compared with a literal list. The pattern also matches
    // any -wal or -shm file beside each database file, which the closing checks rely on to see
    // where logs went.
    return QDir(env.folder()).entryList({ QStringLiteral("JiMian*") }, QDir::Files, QDir::Name);
}

// A page of the charges' name index, overwritten: the file opens, the check finds it.
void damageAnIndex(const QString& path)
{
    sqlite3* db = nullptr;
    // Opened directly through SQLite rather than env.db, so callers must close env.db before the
    // damage is done.
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* statement = nullptr;
    // sqlite_master stores each index's root page number, counted from 1.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'jimian_姓名'", -1,
        &statement, nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Pages are numbered from 1, so with 4096-byte pages page n starts at (n - 1) * 4096; root
    // page 5, for example, is overwritten from byte 16384 to 20479. An index root is never page 1,
    // so the header and schema survive and the file still opens.
    overwrite(path, (page - 1) * 4096, QByteArray(4096, '\x5a'));
}

} // namespace

void tst_Restore::everyChargeOfTheBackupComesBack()
{
    CoreTestEnvironment env;
    addCharges(env, 40);
    const QString backup = backUp(env);
    addCharges(env, 5, 41); // charged after the backup

    DatabaseRestore restore(env.db, env.databasePath());
    DatabaseRestore::Summary summary;
    // prepare() reads the chosen backup and reports what it holds: 40 receipts, and lastCharge as
    // the newest charge time among them.
    DbError error = restore.prepare(backup, &summary);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QCOMPARE(summary.receipts, 40);
    QCOMPARE(summary.lastCharge, QDateTime(QDate(2008, 3, 15), QTime(8, 40)));
    // Checked beside the live file, which nothing has touched yet.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 45);

    // The second argument is how many set-aside copies are kept, as
    // onlyTheNewestSetAsideCopiesStay shows with 3; here only one exists.
    error = restore.replace(restoredAt, DatabaseBackup::defaultKeep);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    // replace() leaves env.db open on the restored file, so callers keep using the same Database
    // object afterwards.
    QVERIFY(env.db.isOpen());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 40);
    QCOMPARE(restore.asidePath(), asideName(env));
    // 45 rows show that the whole live file, with the five later charges, went aside, not just
    // what the backup held.
    QCOMPARE(receiptsIn(asideName(env)), 45);
    QVERIFY(restore.doneMessage().contains(QDir::toNativeSeparators(asideName(env))));
    // The backup itself is left as it was, ready for another time.
    QCOMPARE(receiptsIn(backup), 40);
    env.db.close();
    // Once env.db is closed, only the aside copy and the restored file remain among the JiMian*
    // files: no log, shared-memory or .restoring file is left behind.
    QCOMPARE(databaseFiles(env), (QStringList { "JiMian-20080315-103000.dat", "JiMian.dat" }));
}

void tst_Restore::aStaleLogGoesWithTheReplacedFile()
{
    CoreTestEnvironment env;
    addCharges(env, 10);
    const QString backup = backUp(env);
    env.db.close();
    // A program ended without folding its log into the file: the log holds a committed
    // charge that the file itself does not.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(env.databasePath()).constData(), &other), SQLITE_OK);
    // With this option SQLite skips the checkpoint on close, so the inserted row lives only in the
    // -wal file. The next check proves that file exists.
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QCOMPARE(
        sqlite3_exec(other, "INSERT INTO jimian (单号, 姓名, 合计) VALUES (803159999, '迟到的', 0)",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(other);
    QVERIFY(QFile::exists(env.databasePath() + QStringLiteral("-wal")));

    DatabaseRestore restore(env.db, env.databasePath());
    QVERIFY(!restore.prepare(backup).failed());
    const DbError error = restore.replace(restoredAt, DatabaseBackup::defaultKeep);
    QVERIFY2(!error.failed(), qPrintable(error.text));

    // The restored file has the backup's charges and nothing replayed from the old log.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 10);
    // The log moved together with its file: the aside copy counts 11 only because its -wal,
    // holding the late row, came along with it.
    QVERIFY(QFile::exists(asideName(env) + QStringLiteral("-wal")));
    QCOMPARE(receiptsIn(asideName(env)), 11);
}

void tst_Restore::aDamagedLiveFileIsReplaced()
{
    CoreTestEnvironment env;
    addCharges(env, 300);
    const QString backup = backUp(env);
    env.db.close();
    // The page is overwritten while no connection has the file open. After reopening, open() still
    // succeeds while checkIntegrity() fails, which is the state the restore must cope with.
    damageAnIndex(env.databasePath());
    QVERIFY(!env.db.open(env.databasePath()).failed());
    QVERIFY(env.db.checkIntegrity().failed());

    DatabaseRestore restore(env.db, env.databasePath());
    QVERIFY(!restore.prepare(backup).failed());
    // A failed integrity check on the live file stops neither prepare() nor replace(); only the
    // chosen backup is checked.
    QVERIFY(!restore.replace(restoredAt, DatabaseBackup::defaultKeep).failed());
    QVERIFY(!env.db.checkIntegrity().failed());
    QCOMPARE(
        env.value(QStringLiteral("SELECT count(*) FROM jimian WHERE 姓名 LIKE '儿童%'")).toInt(),
        300);
}

void tst_Restore::unusableBackupsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each row pairs a way of spoiling the chosen file with a fragment that the error text must
    // contain.
    QTest::newRow("missing") << "missing"
                             << "备份文件不存在";
    QTest::newRow("not a database") << "text"
                                    << "备份文件无法打开";
    QTest::newRow("another program's database") << "foreign"
                                                << "不是本系统的数据库";
    QTest::newRow("damaged") << "damaged"
                             << "备份文件已损坏";
    QTest::newRow("before version 2.0") << "old"
                                        << "不是2.0以上版本";
    QTest::newRow("the live file itself") << "live"
                                          << "正在使用的数据库文件本身";
}

void tst_Restore::unusableBackupsAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    CoreTestEnvironment env;
    addCharges(env, 300);
    QString chosen = backUp(env);
    if (kind == QStringLiteral("missing")) {
        chosen = env.folder() + QStringLiteral("/none.dat");
    } else if (kind == QStringLiteral("text")) {
        // Text written over the start replaces the SQLite header, so the file cannot be opened as
        // a database at all.
        overwrite(chosen, 0, QByteArray("这不是数据库").repeated(400));
    } else if (kind == QStringLiteral("foreign")) {
        // Removed first so that sqlite3_open creates a fresh database holding only an unrelated
        // table.
        QFile::remove(chosen);
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(chosen).constData(), &other);
        sqlite3_exec(other, "CREATE TABLE photos (name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    } else if (kind == QStringLiteral("damaged")) {
        damageAnIndex(chosen);
    } else if (kind == QStringLiteral("old")) {
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(chosen).constData(), &other);
        // Emptying System removes the version row, so the backup is refused on its version
        // although its schema is otherwise intact.
        sqlite3_exec(other, "DELETE FROM System", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    } else if (kind == QStringLiteral("live")) {
        // The open live file chosen as its own backup must be refused rather than restored onto
        // itself.
        chosen = env.databasePath();
    }
    // Snapshot taken before prepare(), so the test can show that the chosen file is only read.
    const QByteArray chosenBefore = contents(chosen);

    DatabaseRestore restore(env.db, env.databasePath());
    const DbError error = restore.prepare(chosen);
    QVERIFY(error.failed());
    QVERIFY2(error.text.contains(reason), qPrintable(error.text));
    QVERIFY(restore.replace(restoredAt, DatabaseBackup::defaultKeep)
                .failed()); // nothing checked, nothing to put in place

    // Nothing touched: the database open with every charge, the chosen file as it was.
    QVERIFY(env.db.isOpen());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 300);
    // The live file's bytes can change while env.db has it open, so only the other kinds are
    // compared byte for byte.
    if (kind != QStringLiteral("live"))
        QCOMPARE(contents(chosen), chosenBefore);
    // No half-made .restoring file may remain beside the live one after a refusal.
    QVERIFY(!QFile::exists(env.databasePath() + QStringLiteral(".restoring")));
    QVERIFY(DatabaseRestore::failureMessage(error).contains(error.text));
}

void tst_Restore::refusedWhileAnotherProgramHasTheFile()
{
    CoreTestEnvironment env;
    addCharges(env, 10);
    const QString backup = backUp(env);
    addCharges(env, 2, 11);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(env.databasePath()).constData(), &other), SQLITE_OK);
    // sqlite3_open alone does not read the file. The query makes the second connection actually
    // use it before inUseElsewhere() is asked.
    QCOMPARE(
        sqlite3_exec(other, "SELECT count(*) FROM jimian", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY(DatabaseFile::inUseElsewhere(env.databasePath()));

    DatabaseRestore restore(env.db, env.databasePath());
    QVERIFY(!restore.prepare(backup).failed());
    // prepare() succeeds regardless of the other connection; only replace() detects it. The
    // refusal must leave the live file with its 12 rows, and create no aside copy.
    const DbError error = restore.replace(restoredAt, DatabaseBackup::defaultKeep);
    QVERIFY(error.failed());
    QVERIFY2(error.text.contains(QStringLiteral("正被其它程序使用")), qPrintable(error.text));
    QVERIFY(env.db.isOpen());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 12);
    QVERIFY(!QFile::exists(asideName(env)));

    // Once the other program has let go, the same checked backup goes in.
    sqlite3_close(other);
    // The same restore object, prepared once, is reused: a refused replace() leaves its checked
    // backup ready for another attempt.
    QVERIFY(!restore.replace(restoredAt, DatabaseBackup::defaultKeep).failed());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 10);
}

void tst_Restore::startupOffersTheNewestBackup_data()
{
    // Columns: whether a backup exists, whether the scripted prompter answers yes, and whether
    // InitSystem is expected to start. With no backup nothing can be offered, so start-up fails
    // whatever the answer.
    QTest::addColumn<bool>("haveBackup");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("restored") << true << true << true;
    QTest::newRow("declined") << true << false << false;
    QTest::newRow("no backup") << false << false << false;
}

void tst_Restore::startupOffersTheNewestBackup()
{
    QFETCH(bool, haveBackup);
    QFETCH(bool, answer);
    QFETCH(bool, started);
    CoreTestEnvironment env;
    addCharges(env, 25);
    if (haveBackup)
        backUp(env);
    env.db.close();
    // The disk lost the start of the file: it is no database any more.
    overwrite(env.databasePath(), 0, QByteArray(8192, '\0'));
    const QByteArray damaged = contents(env.databasePath());
    if (answer)
        env.prompter.answerYes();

    // True only when a backup existed and the offer was accepted.
    QCOMPARE(InitSystem(env.ctx, [] {}), started);
    const QString problem = env.prompter.prompts.front().text;
    QVERIFY2(problem.startsWith(QStringLiteral("无法打开数据库文件")), qPrintable(problem));
    if (started) {
        QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 25);
        // Start-up moves the damaged file aside at the moment the clock stands at.
        QCOMPARE(
            contents(QDir(env.folder()).filePath(QStringLiteral("JiMian-20080315-100000.dat"))),
            damaged);
        QCOMPARE(env.prompter.last().icon, PromptIcon::Information);
    } else {
        // When start-up gives up, exactly one prompt was shown. It is a Question offering the
        // backup only if one exists, and the damaged file stays where it was, byte for byte.
        QCOMPARE(env.prompter.prompts.size(), size_t(1));
        QCOMPARE(env.prompter.prompts.front().kind == ScriptedPrompter::Prompt::Kind::Question,
            haveBackup);
        QCOMPARE(contents(env.databasePath()), damaged);
    }
}

void tst_Restore::patientFilesAreForTheUserAlone()
{
    // The usual umask would leave every new file readable by all.
    const mode_t umaskBefore = ::umask(022);
    // Returns the permission bits, or -1 when stat fails, so a missing file never passes as 0600.
    const auto mode = [](const QString& path) {
        struct stat info { };
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777)
                                                                       : -1;
    };
    {
        CoreTestEnvironment env;
        addCharges(env, 20);
        const QString live = env.databasePath();
        // 0600 is expected despite umask 022, so creating the live file and its -wal and -shm must
        // set their modes explicitly.
        QCOMPARE(mode(live), 0600);
        QVERIFY(QFile::exists(live + QStringLiteral("-wal")));
        QCOMPARE(mode(live + QStringLiteral("-wal")), 0600);
        QCOMPARE(mode(live + QStringLiteral("-shm")), 0600);

        const QString backup = backUp(env);
        addCharges(env, 1, 21);
        // The second backup pushes the first aside as an older copy, and that copy must also be
        // 0600.
        backUp(env);
        QCOMPARE(mode(backup), 0600);
        const QStringList older = DatabaseBackup::olderCopies(env.folder());
        QCOMPARE(older.size(), 1);
        QCOMPARE(mode(QDir(env.folder()).filePath(older.first())), 0600);

        // A backup and a live file made before files were kept private.
        QVERIFY(::chmod(QFile::encodeName(backup).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(live).constData(), 0644) == 0);
        DatabaseRestore restore(env.db, live);
        QVERIFY(!restore.prepare(backup).failed());
        // Both files start at 0644; replace() is expected to leave the restored live file and the
        // set-aside copy at 0600.
        const DbError error = restore.replace(restoredAt, DatabaseBackup::defaultKeep);
        QVERIFY2(!error.failed(), qPrintable(error.text));
        QCOMPARE(mode(live), 0600);
        QCOMPARE(mode(restore.asidePath()), 0600);
        if (QFile::exists(restore.asidePath() + QStringLiteral("-wal")))
            QCOMPARE(mode(restore.asidePath() + QStringLiteral("-wal")), 0600);

        // A new database file, and folders made for the program.
        const QString made = QDir(env.folder()).filePath(QStringLiteral("新建/JiMian.dat"));
        const QString folder = QFileInfo(made).absolutePath();
        // makeFolder creates missing parents too, so both the new folder and the one inside it
        // must come out 0700.
        QVERIFY(PrivateFiles::makeFolder(folder + QStringLiteral("/下一层")));
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(folder + QStringLiteral("/下一层")), 0700);
        // An empty string from create() means success.
        QCOMPARE(DatabaseCreator::create(made), QString());
        QCOMPARE(mode(made), 0600);
    }
    ::umask(umaskBefore);
}

void tst_Restore::onlyTheNewestSetAsideCopiesStay()
{
    CoreTestEnvironment env;
    addCharges(env, 5);
    const QString backup = backUp(env);
    // An older copy of another day, and a file of the operator's own that only looks alike.
    const QString folder = env.folder();
    QVERIFY(
        QFile::copy(backup, QDir(folder).filePath(QStringLiteral("JiMian-20080301-090000.dat"))));
    QVERIFY(QFile::copy(backup, QDir(folder).filePath(QStringLiteral("JiMian-旧的.dat"))));
    // Two replaces fall in the same second. The second must not overwrite the first's aside copy,
    // so it is expected to get a -2 suffix, as in 103100-2.
    const QDateTime times[]
        = { restoredAt, restoredAt.addSecs(60), restoredAt.addSecs(60), restoredAt.addSecs(120) };
    for (const QDateTime& at : times) {
        DatabaseRestore restore(env.db, env.databasePath());
        QVERIFY(!restore.prepare(backup).failed());
        // With 3 kept, after the fourth replace the 103000 copy and the older day's copy are
        // removed, leaving the three newest.
        const DbError error = restore.replace(at, 3);
        QVERIFY2(!error.failed(), qPrintable(error.text));
    }
    // setAsideCopies lists the newest first, and a -2 copy counts as newer than the plain name of
    // the same second. The lookalike without a time stamp is neither listed nor removed.
    QCOMPARE(DatabaseRestore::setAsideCopies(folder),
        (QStringList { "JiMian-20080315-103200.dat", "JiMian-20080315-103100-2.dat",
            "JiMian-20080315-103100.dat" }));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("JiMian-旧的.dat"))));
    env.db.close();
    // The copies removed went with their logs; those kept keep theirs.
    QCOMPARE(databaseFiles(env),
        (QStringList { "JiMian-20080315-103100-2.dat", "JiMian-20080315-103100-2.dat-wal",
            "JiMian-20080315-103100.dat", "JiMian-20080315-103100.dat-wal",
            "JiMian-20080315-103200.dat", "JiMian-20080315-103200.dat-wal", "JiMian-旧的.dat",
            "JiMian.dat" }));
}

QTEST_GUILESS_MAIN(tst_Restore)
#include "tst_Restore.moc"
