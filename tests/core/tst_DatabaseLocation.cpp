/*
 * Checks how DatabaseLocation picks the file a desk keeps its data in. filePath is fed a FileFacts
 * record built straight from a table of cases, so no real folders are involved. The other two
 * tests go through real temporary folders, a SettingsStore and the XDG_DATA_HOME environment
 * variable, and read the result back through fromSettings. The rows set the order of choice: a
 * configured path first, then a file already beside the program, then a writable program folder
 * outside /usr, and otherwise the user data folder.
 */
#include "DatabaseLocation.h"
#include "SettingKeys.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where a desk's JiMian.dat lives: beside a program run from a folder of its own, in the
// user's data folder for an installed one, or where the settings say.
class tst_DatabaseLocation : public QObject {
    Q_OBJECT

private slots:
    void fileChosen_data();
    void fileChosen();
    void dataFolderFollowsXdgDataHome();
    void settingsLeadToTheFile();
};

void tst_DatabaseLocation::fileChosen_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("configuredPath");
    QTest::addColumn<bool>("fileBesideProgram");
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<QString>("expected");

    // This is the same folder fileChosen places in facts.userDataFolder, so every row expecting
    // data plus the file name is the fallback case.
    const QString data = QStringLiteral("/home/li/.local/share/Morvane");
    QTest::newRow("build folder") << "/home/li/morvane/build/bin"
                                  << "" << false << true << "/home/li/morvane/build/bin/JiMian.dat";
    QTest::newRow("desk's folder with its file") << "/opt/jimian"
                                                 << "" << true << true << "/opt/jimian/JiMian.dat";
    QTest::newRow("installed under /usr") << "/usr/bin"
                                          << "" << false << false << data + "/JiMian.dat";
    // Root may write /usr/bin, but an installed program's folder is still no place for data.
    QTest::newRow("installed, run by root") << "/usr/bin"
                                            << "" << false << true << data + "/JiMian.dat";
    QTest::newRow("/usr/local") << "/usr/local/bin"
                                << "" << false << true << data + "/JiMian.dat";
    // An existing file beside the program outranks both the /usr rule and the missing write
    // access.
    QTest::newRow("file left beside an installed program")
        << "/usr/local/bin"
        << "" << true << false << "/usr/local/bin/JiMian.dat";
    QTest::newRow("read-only folder of its own") << "/opt/jimian"
                                                 << "" << false << false << data + "/JiMian.dat";
    // The /usr test is expected to work on whole folder names: /usrdata only shares the first
    // letters, so its writable folder keeps the file.
    QTest::newRow("/usrdata is not /usr") << "/usrdata/jimian"
                                          << "" << false << true << "/usrdata/jimian/JiMian.dat";
    QTest::newRow("Path= a file") << "/usr/bin"
                                  << "/mnt/desk2/收费.dat" << false << false
                                  << "/mnt/desk2/收费.dat";
    QTest::newRow("Path= wins over the program's file")
        << "/home/li/jimian"
        << "/mnt/desk2/JiMian.dat" << true << true << "/mnt/desk2/JiMian.dat";
    // A configured value ending in a separator counts as a folder and gets the standard file name
    // appended.
    QTest::newRow("Path= a folder") << "/usr/bin"
                                    << "/mnt/desk2/" << false << false << "/mnt/desk2/JiMian.dat";
    QTest::newRow("Path= under home")
        << "/usr/bin"
        << "~/收费/JiMian.dat" << false << false << QDir::homePath() + "/收费/JiMian.dat";
    // A relative configured path is expected to resolve against the home folder, giving the same
    // file as the "~/" row above.
    QTest::newRow("Path= relative")
        << "/usr/bin"
        << "收费/JiMian.dat" << false << false << QDir::homePath() + "/收费/JiMian.dat";
}

void tst_DatabaseLocation::fileChosen()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, configuredPath);
    QFETCH(bool, fileBesideProgram);
    QFETCH(bool, programFolderWritable);
    QFETCH(QString, expected);
    DatabaseLocation::FileFacts facts;
    facts.programFolder = programFolder;
    facts.configuredPath = configuredPath;
    facts.fileBesideProgram = fileBesideProgram;
    facts.programFolderWritable = programFolderWritable;
    // A fixed data folder keeps the expected paths independent of the machine running the test.
    facts.userDataFolder = QStringLiteral("/home/li/.local/share/Morvane");
    QCOMPARE(DatabaseLocation::filePath(facts), expected);
}

void tst_DatabaseLocation::dataFolderFollowsXdgDataHome()
{
    QTemporaryDir data;
    // The variable is restored before any QCOMPARE, because a failed comparison returns from the
    // function and would otherwise leave it changed for later tests.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString folder = DatabaseLocation::userDataFolder();
    QTemporaryDir settingsDir;
    SettingsStore settings(settingsDir.path());
    // An installed program with no file of its own: the file goes to the data folder.
    const DatabaseLocation installed
        = DatabaseLocation::fromSettings(settings, QStringLiteral("/usr/lib/morvane-none"));
    // isNull tells an unset variable apart from one set to an empty value, so the environment is
    // put back exactly as it was.
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
    QCOMPARE(folder, data.filePath(QStringLiteral("Morvane")));
    // With no engine configured the location is a file, and its display text is just the path.
    QVERIFY(!installed.isServer());
    QCOMPARE(installed.text(), data.filePath(QStringLiteral("Morvane/JiMian.dat")));
    QCOMPARE(installed.displayText(), installed.text());
}

void tst_DatabaseLocation::settingsLeadToTheFile()
{
    QTemporaryDir program;
    QTemporaryDir settingsDir;
    SettingsStore settings(settingsDir.path());
    // A program folder of its own that can be written keeps today's place.
    QCOMPARE(DatabaseLocation::fromSettings(settings, program.path()).text(),
        program.filePath(QStringLiteral("JiMian.dat")));
    // Nothing has been written under Path= yet, so the file counts as not configured.
    QVERIFY(!DatabaseLocation::fileConfigured(settings));

    // Path= naming an existing folder: the file in it.
    QTemporaryDir other;
    SettingKeys::databaseFile.write(settings, other.path());
    QVERIFY(DatabaseLocation::fileConfigured(settings));
    QCOMPARE(DatabaseLocation::fromSettings(settings, program.path()).text(),
        other.filePath(QStringLiteral("JiMian.dat")));

    // The server engine ignores Path=: the desks share the server, not a file.
    SettingKeys::databaseEngine.write(settings, QStringLiteral("PostgreSQL"));
    SettingKeys::databaseHost.write(settings, QStringLiteral("db.clinic"));
    SettingKeys::databaseName.write(settings, QStringLiteral("jimian"));
    const DatabaseLocation server = DatabaseLocation::fromSettings(settings, program.path());
    QVERIFY(server.isServer());
    // No port was written, yet the display text carries 5432, so the expected text shows the
    // default server port being filled in.
    QCOMPARE(server.displayText(), QStringLiteral("jimian @ db.clinic:5432"));
}

QTEST_GUILESS_MAIN(tst_DatabaseLocation)
#include "tst_DatabaseLocation.moc"
