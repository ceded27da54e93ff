#include "CoreTestEnvironment.h"
#include "DatabaseCreator.h"
#include "FieldState.h"
#include "LikePattern.h"
#include "OperatorTable.h"
#include "SchemaSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <thread>

class tst_Database : public QObject {
    Q_OBJECT

private slots:
    void duplicateKeyIsItsOwnKind();
    void quotesAndWildcardsAreData();
    void fieldState();
    void likePattern_data();
    void likePattern();
    void likePatternMatchesAsTheOperatorMeans_data();
    void likePatternMatchesAsTheOperatorMeans();
    void closingLeavesTheFileStandingAlone();
    void savedRowsAreDurable();
    void deliveredRows();
    void newFileIgnoresAStaleLog();
    void sameQueryInsideALoopOverItself();
    void queryOutlivingItsDatabaseIsHarmless();
    void filesNotOursStayUntouched_data();
    void filesNotOursStayUntouched();
    void fileFromBeforeTheMarkerGetsTheSteps();
    void openWaitsForAFileHeldByAnotherProgram();
};

void tst_Database::duplicateKeyIsItsOwnKind()
{
    CoreTestEnvironment env;
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (803151, '张三')"));
    const DbError duplicate = env.db.run(
        QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"), { 803151, "李四" });
    QCOMPARE(duplicate.kind, DbError::Kind::DuplicateKey);
    const DbError missingField = env.db.run(QStringLiteral("SELECT Nope FROM jimian"));
    QCOMPARE(missingField.kind, DbError::Kind::NoSuchField);
    const DbError other = env.db.run(QStringLiteral("INSERT INTO jimian (姓名) VALUES ('王五')"));
    QCOMPARE(other.kind, DbError::Kind::Other); // 单号 may not be missing
    QVERIFY(!other.text.isEmpty());
}

void tst_Database::quotesAndWildcardsAreData()
{
    CoreTestEnvironment env;
    OperatorTable operators(env.db);
    for (const QString& name : { QStringLiteral("O'Brien"), QStringLiteral("100%_王"),
             QStringLiteral("a'); DROP TABLE Sysuser; --") }) {
        QVERIFY(!operators.add(name, name, QStringLiteral("pw")).failed());
        const auto found = operators.findByName(name);
        QVERIFY(found.has_value());
        QCOMPARE(found->name, name);
    }
    QCOMPARE(operators.names().size(), 4);
    QCOMPARE(
        operators.add(QStringLiteral("x"), QStringLiteral("O'Brien"), QStringLiteral("pw")).kind,
        DbError::Kind::DuplicateKey);
}

void tst_Database::fieldState()
{
    CoreTestEnvironment env;
    auto systemRow = env.db.firstRow(QStringLiteral("SELECT * FROM System"));
    QCOMPARE(FieldState(systemRow, QStringLiteral("Ver")), 1);
    QCOMPARE(FieldState(systemRow, QStringLiteral("ver")), 1);
    QCOMPARE(FieldState(systemRow, QStringLiteral("Vers")), 0);
    env.sql(QStringLiteral("UPDATE System SET Ver = NULL"));
    systemRow = env.db.firstRow(QStringLiteral("SELECT * FROM System"));
    QCOMPARE(FieldState(systemRow, QStringLiteral("Ver")), 2);
    env.sql(QStringLiteral("DELETE FROM System"));
    QCOMPARE(
        FieldState(env.db.firstRow(QStringLiteral("SELECT * FROM System")), QStringLiteral("Ver")),
        0);
}

void tst_Database::likePattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("prefix") << "张*"
                            << "张%";
    QTest::newRow("one character") << "李?明"
                                   << "李_明";
    QTest::newRow("percent and underscore stay") << "5%_a"
                                                 << "5\\%\\_a";
    QTest::newRow("backslash") << "a\\b*"
                               << "a\\\\b%";
    QTest::newRow("quote") << "O'B*"
                           << "O'B%";
}

void tst_Database::likePattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(LikePattern::fromOperatorPattern(typed), pattern);
}

void tst_Database::likePatternMatchesAsTheOperatorMeans_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("prefix") << "张*" << QStringList { "张三", "张小明" };
    QTest::newRow("exact") << "张三" << QStringList { "张三" };
    QTest::newRow("single") << "张?" << QStringList { "张三" };
    QTest::newRow("percent literal") << "5%" << QStringList { "5%" };
    QTest::newRow("underscore literal") << "a_b" << QStringList { "a_b" };
    QTest::newRow("quote") << "O'*" << QStringList { "O'Brien" };
}

void tst_Database::likePatternMatchesAsTheOperatorMeans()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, matches);
    CoreTestEnvironment env;
    int number = 1;
    for (const char* name : { "张三", "张小明", "李四", "5%", "55", "a_b", "axb", "O'Brien" })
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"),
            { number++, QString::fromUtf8(name) });
    Query query = env.db.query(
        QStringLiteral("SELECT 姓名 FROM jimian WHERE 姓名 LIKE ? ESCAPE '\\' ORDER BY rowid"),
        { LikePattern::fromOperatorPattern(typed) });
    QStringList found;
    while (query.next())
        found << query.text(0);
    QVERIFY(!query.error().failed());
    QCOMPARE(found, matches);
}

void tst_Database::closingLeavesTheFileStandingAlone()
{
    CoreTestEnvironment env;
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (1, '张三')"));
    QVERIFY(QFile::exists(env.databasePath() + QStringLiteral("-wal")));
    env.db.close();
    QVERIFY(!QFile::exists(env.databasePath() + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(env.databasePath() + QStringLiteral("-shm")));
    QVERIFY(!env.db.open(env.databasePath()).failed());
    QCOMPARE(env.value(QStringLiteral("SELECT 姓名 FROM jimian WHERE 单号 = 1")).toString(),
        QStringLiteral("张三"));
}

void tst_Database::savedRowsAreDurable()
{
    CoreTestEnvironment env;
    QCOMPARE(env.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(env.value(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

void tst_Database::deliveredRows()
{
    CoreTestEnvironment env;
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 9);
    QCOMPARE(env.value(QStringLiteral("SELECT count(DISTINCT 项目名称) FROM Item")).toInt(), 9);
    QCOMPARE(env.value(QStringLiteral(
                           "SELECT group_concat(Item) FROM (SELECT Item FROM Item ORDER BY rowid)"))
                 .toString(),
        QStringLiteral("Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9"));
    QCOMPARE(env.value(QStringLiteral(
                           "SELECT 疫苗款+计免金+妇幼金+接种证+出生证明+其它+Item1+Item2+Item3 "
                           "+Item4+Item5+Item6+Item7+Item8+Item9 FROM Setup"))
                 .toInt(),
        9);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Setup")).toInt(), 1);
    OperatorTable operators(env.db);
    QCOMPARE(operators.names(), QStringList { QStringLiteral("admin") });
    QVERIFY(operators.adminHasInitialPassword());
    const QString stored = env.value(QStringLiteral("SELECT Pwd FROM Sysuser")).toString();
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
}

void tst_Database::newFileIgnoresAStaleLog()
{
    // A file deleted by hand while its write-ahead log survived (the program was killed):
    // a new file at the same place must not take the old file's rows from that log.
    CoreTestEnvironment env;
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (1, '旧')"));
    const QString wal = env.databasePath() + QStringLiteral("-wal");
    QVERIFY(QFile::copy(wal, wal + QStringLiteral(".kept")));
    env.db.close();
    QVERIFY(QFile::remove(env.databasePath()));
    QVERIFY(QFile::rename(wal + QStringLiteral(".kept"), wal));
    QVERIFY(DatabaseCreator::create(env.databasePath()).isEmpty());
    QVERIFY(!env.db.open(env.databasePath()).failed());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 0);
    QCOMPARE(env.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // And an existing file is never replaced unless asked.
    QVERIFY(!DatabaseCreator::create(env.databasePath()).isEmpty());
}

void tst_Database::sameQueryInsideALoopOverItself()
{
    CoreTestEnvironment env;
    for (int number = 1; number <= 5; ++number)
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"),
            { number, QStringLiteral("名%1").arg(number) });
    const QString sql = QStringLiteral("SELECT 单号 FROM jimian WHERE 单号 >= ? ORDER BY 单号");
    Query outer = env.db.query(sql, { 1 });
    QList<int> seen;
    int innerRows = 0;
    while (outer.next()) {
        seen << int(outer.int64(0));
        Query inner = env.db.query(sql, { outer.int64(0) });
        while (inner.next())
            ++innerRows;
        QVERIFY2(!inner.error().failed(), qPrintable(inner.error().text));
    }
    QVERIFY2(!outer.error().failed(), qPrintable(outer.error().text));
    QCOMPARE(seen, (QList<int> { 1, 2, 3, 4, 5 }));
    QCOMPARE(innerRows, 5 + 4 + 3 + 2 + 1);
    // The cached statement is free again afterwards.
    QCOMPARE(env.value(sql, { 4 }).toInt(), 4);
}

void tst_Database::queryOutlivingItsDatabaseIsHarmless()
{
    CoreTestEnvironment env;
    env.sql(QStringLiteral("INSERT INTO jimian (单号) VALUES (1), (2)"));
    Query afterClose = env.db.query(QStringLiteral("SELECT 单号 FROM jimian"));
    QVERIFY(afterClose.next());
    env.db.close();
    QVERIFY(!afterClose.next());
    QVERIFY(afterClose.error().failed());
    QVERIFY(afterClose.isNull(0));

    auto db = std::make_unique<Database>();
    QVERIFY(!db->open(env.databasePath()).failed());
    Query orphan = db->query(QStringLiteral("SELECT 单号 FROM jimian"));
    db.reset();
    QVERIFY(!orphan.next());
    QVERIFY(orphan.error().failed());
}

void tst_Database::filesNotOursStayUntouched_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("foreignTable");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("another program's database") << QByteArray() << "CREATE TABLE notes (t TEXT)";
    QTest::newRow("another marker") << QByteArray()
                                    << "CREATE TABLE Morvane (Name TEXT, Value TEXT);"
                                       "INSERT INTO Morvane VALUES ('database', 'Other')";
}

void tst_Database::filesNotOursStayUntouched()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, foreignTable);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JiMian.dat"));
    if (foreignTable.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, foreignTable.toUtf8().constData(), nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    Database db;
    const DbError error = db.open(path);
    QCOMPARE(error.kind, DbError::Kind::NotOurs);
    QCOMPARE(error.text, QStringLiteral("“%1”不是本系统的数据库文件，未作任何改动。").arg(path));
    QVERIFY(!db.isOpen());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
}

void tst_Database::fileFromBeforeTheMarkerGetsTheSteps()
{
    // A file as made before steps were recorded: the first tables, and nothing later.
    CoreTestEnvironment env(false);
    QVERIFY(QFile::remove(env.databasePath()));
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(env.databasePath()).constData(), &raw), SQLITE_OK);
    const QByteArray old = (SchemaSteps::script(0)
        + QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (1, '张三');"))
                               .toUtf8();
    QCOMPARE(sqlite3_exec(raw, old.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    QVERIFY(!env.db.open(env.databasePath()).failed());
    QCOMPARE(SchemaSteps::appliedStep(env.db), 0);
    QVERIFY(!SchemaSteps::applyPending(env.db).failed());
    QCOMPARE(SchemaSteps::appliedStep(env.db), SchemaSteps::latest());
    QVERIFY(SchemaSteps::isOurs(env.db));
    QCOMPARE(
        env.value(QStringLiteral("SELECT 姓名 FROM jimian")).toString(), QStringLiteral("张三"));
    // A new file has had every step already.
    CoreTestEnvironment fresh;
    QCOMPARE(SchemaSteps::appliedStep(fresh.db), SchemaSteps::latest());
}

void tst_Database::openWaitsForAFileHeldByAnotherProgram()
{
    CoreTestEnvironment env;
    env.db.close();
    // Another program holds the whole file for a moment (as one that recovers the file
    // after a crash does): opening waits for it instead of failing.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(env.databasePath()).constData(), &other), SQLITE_OK);
    QCOMPARE(
        sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    const DbError error = env.db.open(env.databasePath());
    release.join();
    QVERIFY2(!error.failed(), qPrintable(error.text));
}

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
