#include "DatabaseCreator.h"
#include "FieldState.h"
#include "LikePattern.h"
#include "OperatorTable.h"
#include "CoreTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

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

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
