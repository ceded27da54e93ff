/*
 * Exercises DatabaseBackup on a database that BackupFixture::addCharges fills. Each copy is read
 * back with receiptsIn() through a connection separate from env.db. make() is called with a
 * folder, a number of copies to keep and an optional progress callback. olderCopies() lists the
 * displaced copies, failureMessage() words an error, and folderFor() and keep() read their inputs
 * from the settings. Copy names are checked against the modification times that setMadeAt() stamps
 * onto BackUp.dat between calls.
 */
#include "BackupFixture.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "SettingKeys.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

using namespace BackupFixture;

// Backups: a whole, checked copy in BackUp.dat, the copies before it under their moments,
// the oldest removed; a failure changes nothing.
class tst_Backup : public QObject {
    Q_OBJECT

private slots:
    void copyIsWholeAndStandsAlone();
    void olderCopiesKeepTheirMomentsAndTheOldestGo();
    void olderCopiesNewestFirst();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void folderAndKeepFromTheSettings();
};

namespace {

// make() names a displaced BackUp.dat by its modification time: a stamp of 13 March 09:00 gives
// BackUp-20080313-090000.dat.
void setMadeAt(const QString& path, const QDateTime& moment)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2008, 3, day), QTime(hour, 0));
}

} // namespace

void tst_Backup::copyIsWholeAndStandsAlone()
{
    CoreTestEnvironment env;
    addCharges(env, 30);
    const QString folder = env.folder() + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(folder));

    int reports = 0;
    // The callback returns whether to go on; here it always does, and it counts the calls.
    const DbError error = DatabaseBackup::make(env.db, folder, 10, [&](int done, int total) {
        ++reports;
        return done <= total;
    });
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QVERIFY(reports > 0);

    // Only the copy: no log, journal or half-written file beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { "BackUp.dat" });
    const QString copy = QDir(folder).filePath(QStringLiteral("BackUp.dat"));
    // Byte 18 of the header: 1 for a file with a rollback journal, 2 for write-ahead logging.
    QCOMPARE(int(contents(copy).at(18)), 1);
    QCOMPARE(receiptsIn(copy), 30);

    // The live database goes on as before.
    addCharges(env, 1, 31);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 31);
    // Rows added to the live database after the copy do not reach the copy.
    QCOMPARE(receiptsIn(copy), 30);
}

void tst_Backup::olderCopiesKeepTheirMomentsAndTheOldestGo()
{
    CoreTestEnvironment env;
    const QDir folder(env.folder());
    const QString newest = folder.filePath(QStringLiteral("BackUp.dat"));
    // Files of the same folder that are not dated copies stay whatever happens.
    for (const char* other : { "BackUp-alt.dat", "BackUp-20080301-1200.dat", "notes.txt" }) {
        // Opening a file for writing creates it empty, which is all these names need.
        QFile file(folder.filePath(QLatin1String(other)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const int keep = 3;
    // With keep 3, each make() renames the previous BackUp.dat under its stamp. Round 4 renames
    // the round-3 copy (13th, 3 receipts), and the copy stamped on the 11th is the one removed.
    for (int round = 1; round <= 4; ++round) {
        addCharges(env, 1, round);
        QVERIFY(!DatabaseBackup::make(env.db, folder.path(), keep).failed());
        setMadeAt(newest, at(10 + round, 9));
    }
    QCOMPARE(DatabaseBackup::olderCopies(folder.path()),
        (QStringList { "BackUp-20080313-090000.dat", "BackUp-20080312-090000.dat" }));
    QCOMPARE(receiptsIn(newest), 4);
    QCOMPARE(receiptsIn(folder.filePath(QStringLiteral("BackUp-20080313-090000.dat"))), 3);
    QCOMPARE(receiptsIn(folder.filePath(QStringLiteral("BackUp-20080312-090000.dat"))), 2);
    // BackUp-20080301-1200.dat has only four time digits, so it is not taken for a dated copy and
    // is never pruned.
    for (const char* other : { "BackUp-alt.dat", "BackUp-20080301-1200.dat", "notes.txt" })
        QVERIFY(folder.exists(QLatin1String(other)));

    // Two copies made in the same second both stay.
    addCharges(env, 1, 5);
    // The round-4 copy, stamped on the 14th, becomes BackUp-20080314-090000.dat. The next copy
    // gets the same stamp and, finding its name taken, is suffixed -2. Keep 3 then drops the copy
    // of the 13th.
    QVERIFY(!DatabaseBackup::make(env.db, folder.path(), keep).failed());
    setMadeAt(newest, at(14, 9));
    QVERIFY(!DatabaseBackup::make(env.db, folder.path(), keep).failed());
    QCOMPARE(DatabaseBackup::olderCopies(folder.path()),
        (QStringList { "BackUp-20080314-090000-2.dat", "BackUp-20080314-090000.dat" }));
}

void tst_Backup::olderCopiesNewestFirst()
{
    QTemporaryDir dir;
    for (const char* name : { "BackUp-20080314-090000.dat", "BackUp-20080314-090000-2.dat",
             "BackUp-20080314-090000-10.dat", "BackUp-20071231-235959.dat",
             "BackUp-20080401-000000.dat", "BackUp.dat", "BackUp-2008.dat" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Suffixes sort by number, so -10 comes before -2. BackUp.dat and BackUp-2008.dat are not
    // listed.
    QCOMPARE(DatabaseBackup::olderCopies(dir.path()),
        (QStringList { "BackUp-20080401-000000.dat", "BackUp-20080314-090000-10.dat",
            "BackUp-20080314-090000-2.dat", "BackUp-20080314-090000.dat",
            "BackUp-20071231-235959.dat" }));
}

void tst_Backup::failureChangesNothing_data()
{
    QTest::addColumn<QString>("folderName"); // under the test folder
    QTest::addColumn<qint64>("fileSizeLimit"); // bytes any file may grow to; 0: no limit
    QTest::addColumn<QString>("stopIn"); // the operator stops the copy, or its check
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "unplugged/stick" << qint64(0) << ""
                                    << "备份文件夹不存在";
    QTest::newRow("a file, not a folder") << "JiMian.dat" << qint64(0) << ""
                                          << "不是文件夹";
    QTest::newRow("no room for the copy") << "." << qint64(16384) << ""
                                          << "磁盘";
    QTest::newRow("stopped while copying") << "." << qint64(0) << "copy"
                                           << "已取消";
    QTest::newRow("stopped while checking") << "." << qint64(0) << "check"
                                            << "已取消";
}

void tst_Backup::failureChangesNothing()
{
    QFETCH(QString, folderName);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, stopIn);
    QFETCH(QString, reason);
    CoreTestEnvironment env;
    addCharges(env, 200);
    const QString folder = QDir(env.folder()).filePath(folderName);
    const QString newest = QDir(folder).filePath(QStringLiteral("BackUp.dat"));
    // Where the folder exists, a good copy is made and stamped first, so the test can show that a
    // failed backup leaves it untouched.
    if (QFileInfo(folder).isDir()) {
        QVERIFY(!DatabaseBackup::make(env.db, folder, 10).failed());
        setMadeAt(newest, at(14, 9));
    }
    const QByteArray before = contents(newest);
    // Rows using "." back up into env.folder() itself, so this listing covers the copy, the
    // database and any stray files.
    const QStringList filesBefore = QDir(env.folder()).entryList(QDir::Files);
    const QByteArray liveBefore = contents(env.databasePath());

    rlimit saved {};
    if (fileSizeLimit > 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit fails instead
        // The old limit is kept here so it can be restored right after the backup.
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = rlim_t(fileSizeLimit);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // A negative done marks the check phase and any other value the copy phase. Returning false
    // stops make(), and an empty stopIn never matches, so such rows run to the end.
    const DbError error = DatabaseBackup::make(env.db, folder, 10, [&](int done, int) {
        return stopIn != (done >= 0 ? QStringLiteral("copy") : QStringLiteral("check"));
    });
    // The limit is restored before any QVERIFY, since a failed check returns early and would
    // otherwise leave it lowered for later tests.
    if (fileSizeLimit > 0)
        setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(error.failed());
    QVERIFY2(error.text.contains(reason), qPrintable(error.text));
    const QString message = DatabaseBackup::failureMessage(folder, error);
    QVERIFY(message.startsWith(QStringLiteral("数据备份失败：") + error.text));
    QVERIFY(message.contains(QStringLiteral("数据库本身完好，未受影响")));
    // The folder holds what it held, the last good copy included; the database is whole.
    QCOMPARE(QDir(env.folder()).entryList(QDir::Files), filesBefore);
    QCOMPARE(contents(newest), before);
    QCOMPARE(contents(env.databasePath()), liveBefore);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 200);
}

void tst_Backup::folderAndKeepFromTheSettings()
{
    // With no folder in the settings, copies go to the database's own directory, and the number
    // kept is 10.
    CoreTestEnvironment env(false);
    // Without a chosen folder the copies go beside the database, wherever it is kept.
    QCOMPARE(DatabaseBackup::folderFor(env.settings, env.databasePath()), env.folder());
    QCOMPARE(DatabaseBackup::folderFor(env.settings, QStringLiteral("/srv/desk2/JiMian.dat")),
        QStringLiteral("/srv/desk2"));
    QCOMPARE(DatabaseBackup::keep(env.settings), 10);
    SettingKeys::backUpPath.write(env.settings, QStringLiteral("/media/u盘/备份"));
    SettingKeys::backUpKeep.write(env.settings, QStringLiteral("0"));
    QCOMPARE(DatabaseBackup::folderFor(env.settings, env.databasePath()),
        QStringLiteral("/media/u盘/备份"));
    // A keep of 0 is raised to 1, while text that is not a number falls back to 10.
    QCOMPARE(DatabaseBackup::keep(env.settings), 1);
    SettingKeys::backUpKeep.write(env.settings, QStringLiteral("三"));
    QCOMPARE(DatabaseBackup::keep(env.settings), 10);
}

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
