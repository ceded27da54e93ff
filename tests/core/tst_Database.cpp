#include "CoreTestEnvironment.h"
#include "DatabaseCreator.h"
#include "EngineFailure.h"
#include "FieldState.h"
#include "LikePattern.h"
#include "OperatorTable.h"
#include "PostgresEngine.h"
#include "SchemaSteps.h"
#include "ShiftBook.h"
#include "SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace {

// A database made by a script rather than by the program: a file, or an empty schema of
// its own on the test server when the run is on the server engine.
struct MadeElsewhere {
    explicit MadeElsewhere(const QByteArray& script)
    {
        if (CoreTestEnvironment::onServer()) {
            server = std::make_unique<TestServer::Schema>(TestServer::Schema::Contents::Empty);
            location = server->address();
            const auto engine = PostgresEngine::connect(DatabaseLocation::parse(location));
            if (engine.failed()
                || (!script.isEmpty() && (*engine)->runScript(QString::fromUtf8(script)).failed()))
                qFatal("cannot make the database: %s", qPrintable(engine.error().text));
            return;
        }
        location = dir.filePath(QStringLiteral("JiMian.dat"));
        sqlite3* raw = nullptr;
        if (sqlite3_open(QFile::encodeName(location).constData(), &raw) != SQLITE_OK
            || sqlite3_exec(raw, script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("cannot make the database file");
        sqlite3_close(raw);
    }

    QTemporaryDir dir;
    std::unique_ptr<TestServer::Schema> server;
    QString location;
};

} // namespace

class tst_Database : public QObject {
    Q_OBJECT

private slots:
    void duplicateKeyIsItsOwnKind();
    void engineFailuresAreSaidInChinese_data();
    void engineFailuresAreSaidInChinese();
    void aFullOrReadOnlyFileIsSaidInChinese();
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
    void databaseFromBeforeTheMarkerGetsTheSteps();
    void receiptsFromBeforeShiftsJoinTheirShifts();
    void stepWithoutStatementsIsRefused_data();
    void stepWithoutStatementsIsRefused();
    void operatorsFromBeforeRolesGetThem_data();
    void operatorsFromBeforeRolesGetThem();
    void serverDatabaseNotOursStaysUntouched_data();
    void serverDatabaseNotOursStaysUntouched();
    void unreachableServerIsNamed();
    void passwordInTheAddressIsRefused();
    void refusedLoginNamesTheServerWithoutThePassword_data();
    void refusedLoginNamesTheServerWithoutThePassword();
    void brokenConnectionIsRenewed();
    void savepointKeepsTheTransactionGoing();
    void readsTogetherSeeOneStateOfTheFile();
    void openWaitsForAFileHeldByAnotherProgram();
    void statisticsAfterACopyIgnoreOtherSchemas();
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

void tst_Database::engineFailuresAreSaidInChinese_data()
{
    // What each engine says (a SQLite result code, or a server's SQLSTATE and the client
    // library's text) and how the operator is told.
    QTest::addColumn<int>("sqliteCode"); // -1: a server failure
    QTest::addColumn<QByteArray>("sqlState");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("said");
    QTest::newRow("file: disk full") << SQLITE_FULL << QByteArray() << "database or disk is full"
                                     << "磁盘空间不足";
    QTest::newRow("file: read-only")
        << SQLITE_READONLY << QByteArray() << "attempt to write a readonly database"
        << "不可写";
    QTest::newRow("file: locked") << SQLITE_BUSY << QByteArray() << "database is locked"
                                  << "数据库正被其他程序占用";
    QTest::newRow("file: damaged") << SQLITE_NOTADB << QByteArray() << "file is not a database"
                                   << "已损坏";
    QTest::newRow("server: disk full")
        << -1 << QByteArray("53100") << "could not extend file: No space left on device"
        << "磁盘空间不足";
    QTest::newRow("server: read-only")
        << -1 << QByteArray("25006") << "cannot execute INSERT in a read-only transaction"
        << "不可写";
    QTest::newRow("server: lock timeout")
        << -1 << QByteArray("55P03") << "canceling statement due to lock timeout"
        << "数据库正被其他程序占用";
    QTest::newRow("server: statement timeout")
        << -1 << QByteArray("57014") << "canceling statement due to statement timeout"
        << "数据库服务器 127.0.0.1:5432 在规定时间内没有应答";
    QTest::newRow("server: refused")
        << -1 << QByteArray()
        << "connection to server at \"127.0.0.1\", port 5432 failed: Connection refused Is the "
           "server running on that host and accepting TCP/IP connections?"
        << "无法连接数据库服务器 127.0.0.1:5432，请检查服务器是否已启动";
    QTest::newRow("server: lost") << -1 << QByteArray()
                                  << "server closed the connection unexpectedly This probably "
                                     "means the server terminated abnormally"
                                  << "与数据库服务器 127.0.0.1:5432 的连接中断";
    QTest::newRow("server: shut down")
        << -1 << QByteArray("57P01") << "terminating connection due to administrator command"
        << "与数据库服务器 127.0.0.1:5432 的连接中断";
    QTest::newRow("server: password")
        << -1 << QByteArray("28P01") << "password authentication failed for user \"desk\""
        << "拒绝了登录";
    QTest::newRow("server: no such database")
        << -1 << QByteArray() << "FATAL: database \"jimian\" does not exist"
        << "数据库服务器 127.0.0.1:5432 上没有要打开的数据库";
    QTest::newRow("server: connect timeout") << -1 << QByteArray() << "timeout expired"
                                             << "在规定时间内没有应答";
    QTest::newRow("server: anything else")
        << -1 << QByteArray("22012") << "division by zero" << QString();
}

void tst_Database::engineFailuresAreSaidInChinese()
{
    QFETCH(int, sqliteCode);
    QFETCH(QByteArray, sqlState);
    QFETCH(QString, engineText);
    QFETCH(QString, said);
    const EngineFailure::Cause cause = sqliteCode >= 0
        ? EngineFailure::ofSqlite(sqliteCode)
        : EngineFailure::ofServer(sqlState, engineText);
    const QString text
        = EngineFailure::describe(cause, engineText, QStringLiteral("127.0.0.1:5432"));
    if (said.isEmpty()) {
        QCOMPARE(text, engineText); // nothing better to say than the engine's words
        return;
    }
    QVERIFY2(text.startsWith(said) || text.contains(said), qPrintable(text));
    QVERIFY2(text.at(0).unicode() > 0x2E80, qPrintable(text)); // Chinese first
    QVERIFY2(text.endsWith(QStringLiteral("（%1）").arg(engineText)), qPrintable(text));
}

void tst_Database::aFullOrReadOnlyFileIsSaidInChinese()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    CoreTestEnvironment env;
    // A file that may grow no further is as full as its disk.
    const qint64 pages
        = env.db.firstRow(QStringLiteral("PRAGMA page_count")).value()->value(0).toLongLong();
    env.sql(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1));
    const DbError full = env.db.run(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"),
        { 1, QString(200000, QChar(0x738B)) });
    QVERIFY(full.failed());
    QVERIFY2(full.text.startsWith(QStringLiteral("磁盘空间不足")), qPrintable(full.text));
    QVERIFY2(full.text.contains(QStringLiteral("database or disk is full")), qPrintable(full.text));
    env.sql(QStringLiteral("PRAGMA query_only = 1"));
    const DbError readOnly
        = env.db.run(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (2, '李四')"));
    QVERIFY(readOnly.failed());
    QVERIFY2(readOnly.text.startsWith(QStringLiteral("数据库不可写")), qPrintable(readOnly.text));
}

void tst_Database::quotesAndWildcardsAreData()
{
    CoreTestEnvironment env;
    OperatorTable operators(env.db);
    for (const QString& name : { QStringLiteral("O'Brien"), QStringLiteral("100%_王"),
             QStringLiteral("a'); DROP TABLE Sysuser; --") }) {
        QVERIFY(!operators.add(name, name, QStringLiteral("pw")).failed());
        const auto found = operators.findByName(name).value();
        QVERIFY(found.has_value());
        QCOMPARE(found->name, name);
    }
    QCOMPARE(operators.names().value().size(), 4);
    QCOMPARE(
        operators.add(QStringLiteral("x"), QStringLiteral("O'Brien"), QStringLiteral("pw")).kind,
        DbError::Kind::DuplicateKey);
}

void tst_Database::fieldState()
{
    CoreTestEnvironment env;
    auto systemRow = env.db.firstRow(QStringLiteral("SELECT * FROM System")).value();
    QCOMPARE(FieldState(systemRow, QStringLiteral("Ver")), 1);
    QCOMPARE(FieldState(systemRow, QStringLiteral("ver")), 1);
    QCOMPARE(FieldState(systemRow, QStringLiteral("Vers")), 0);
    env.sql(QStringLiteral("UPDATE System SET Ver = NULL"));
    systemRow = env.db.firstRow(QStringLiteral("SELECT * FROM System")).value();
    QCOMPARE(FieldState(systemRow, QStringLiteral("Ver")), 2);
    env.sql(QStringLiteral("DELETE FROM System"));
    QCOMPARE(FieldState(env.db.firstRow(QStringLiteral("SELECT * FROM System")).value(),
                 QStringLiteral("Ver")),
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
    QTest::newRow("ASCII letters without case") << "o'brien" << QStringList { "O'Brien" };
    QTest::newRow("other letters keep their case") << "ä*" << QStringList();
}

void tst_Database::likePatternMatchesAsTheOperatorMeans()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, matches);
    CoreTestEnvironment env;
    int number = 1;
    for (const char* name :
        { "张三", "张小明", "李四", "5%", "55", "a_b", "axb", "O'Brien", "Ärzte" })
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (?, ?)"),
            { number++, QString::fromUtf8(name) });
    Query query = env.db.query(QStringLiteral("SELECT 姓名 FROM jimian WHERE ")
            + env.db.dialect().likeIgnoringCase(QStringLiteral("姓名"))
            + QStringLiteral(" ORDER BY rowid"),
        { LikePattern::fromOperatorPattern(typed) });
    QStringList found;
    while (query.next())
        found << query.text(0);
    QVERIFY(!query.error().failed());
    QCOMPARE(found, matches);
}

void tst_Database::closingLeavesTheFileStandingAlone()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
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
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
    CoreTestEnvironment env;
    QCOMPARE(env.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(env.value(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
}

void tst_Database::deliveredRows()
{
    CoreTestEnvironment env;
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 9);
    QCOMPARE(env.value(QStringLiteral("SELECT count(DISTINCT 项目名称) FROM Item")).toInt(), 9);
    QStringList slotKeys;
    Query items = env.db.query(QStringLiteral("SELECT Item FROM Item ORDER BY rowid"));
    while (items.next())
        slotKeys << items.text(0);
    QCOMPARE(slotKeys.join(u','),
        QStringLiteral("Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9"));
    QCOMPARE(env.value(QStringLiteral(
                           "SELECT 疫苗款+计免金+妇幼金+接种证+出生证明+其它+Item1+Item2+Item3 "
                           "+Item4+Item5+Item6+Item7+Item8+Item9 FROM Setup"))
                 .toInt(),
        9);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Setup")).toInt(), 1);
    OperatorTable operators(env.db);
    QCOMPARE(operators.names().value(), QStringList { QStringLiteral("admin") });
    QVERIFY(operators.adminHasInitialPassword());
    const QString stored = env.value(QStringLiteral("SELECT Pwd FROM Sysuser")).toString();
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
}

void tst_Database::newFileIgnoresAStaleLog()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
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
    QVERIFY(!db->open(env.location()).failed());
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
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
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

void tst_Database::databaseFromBeforeTheMarkerGetsTheSteps()
{
    // A database made before the schema steps were recorded: the first tables only, and
    // charges in them.
    const SqlDialect& dialect = SqlDialect::of(
        CoreTestEnvironment::onServer() ? SqlDialect::Engine::Server : SqlDialect::Engine::File);
    MadeElsewhere old(SchemaSteps::script(dialect, 0).value().toUtf8()
        + "INSERT INTO System (Ver) VALUES ('2.0');"
          "INSERT INTO jimian (单号, 姓名, 收费日期, 疫苗款, 合计) VALUES "
          "(803150, '张三', '2008-03-15 09:00:00', 100000, 100000),"
          "(803151, '李四', '2008-03-15 10:00:00', 50000, 50000);");

    Database db;
    QVERIFY(!db.open(old.location).failed());
    QCOMPARE(SchemaSteps::appliedStep(db).value(), 0);
    int progressCalls = 0;
    QVERIFY(!SchemaSteps::applyPending(db, [&](int, int) { ++progressCalls; }).failed());
    QVERIFY(progressCalls >= SchemaSteps::latest());
    QCOMPARE(SchemaSteps::appliedStep(db).value(), SchemaSteps::latest());
    QVERIFY(SchemaSteps::isOurs(db));
    QCOMPARE(
        db.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value()->value(0).toInt(), 2);
    // The charges already there are found by their fragments and counted in their day.
    QCOMPARE(db.firstRow(QStringLiteral("SELECT row FROM jimian_grams WHERE gram = ?"),
                   { qint64(QChar(u'李').unicode()) })
                 .value()
                 ->value(0)
                 .toInt(),
        2);
    const auto day = db.firstRow(QStringLiteral("SELECT receipts, 合计 FROM jimian_days")).value();
    QVERIFY(day);
    QCOMPARE(day->value(0).toLongLong(), 2);
    QCOMPARE(day->value(1).toLongLong(), 150000);
    // A new database has had every step already.
    CoreTestEnvironment fresh;
    QCOMPARE(SchemaSteps::appliedStep(fresh.db).value(), SchemaSteps::latest());
}

// A database made before shifts were rows: its closes (one undone by a reopening), and
// receipts and trail rows inside a close, after it, without an operator, of today and without
// a charge date. Each joins the shift it was taken in.
void tst_Database::receiptsFromBeforeShiftsJoinTheirShifts()
{
    const SqlDialect& dialect = SqlDialect::of(
        CoreTestEnvironment::onServer() ? SqlDialect::Engine::Server : SqlDialect::Engine::File);
    QByteArray script;
    for (int step = 0; step <= 7; ++step)
        script += SchemaSteps::script(dialect, step).value().toUtf8() + '\n';
    const QString today = SqlDialect::dateText(QDate::currentDate());
    script += SchemaSteps::recordScript(7).toUtf8()
        + QStringLiteral(
            "INSERT INTO System (Ver) VALUES ('2.0');"
            "INSERT INTO BanCi (操作员, 日期, 班号, 开始, 结束, 实点现金, 应有现金, 结账人, "
            "结账时间, "
            "重开人, 重开时间, 重开原因) VALUES "
            "('甲', '2008-03-14', 1, '2008-03-14 00:00:00', '2008-03-14 11:00:01', 0, 0, '甲', "
            "'2008-03-14 11:00:00', 'admin', '2008-03-14 11:30:00', '错'),"
            "('甲', '2008-03-14', 1, '2008-03-14 00:00:00', '2008-03-14 12:00:01', 350000, 350000, "
            "'甲', '2008-03-14 12:00:00', NULL, NULL, NULL);"
            "INSERT INTO jimian (单号, 姓名, 收费员, 收费日期, 合计) VALUES "
            "(1, '在结账里', '甲', '2008-03-14 09:00:00', 350000),"
            "(2, '结账以后', '甲', '2008-03-14 15:00:00', 100000),"
            "(3, '没有收费员', NULL, '2008-03-14 10:00:00', 20000),"
            "(4, '今天', '甲', '%1 09:00:00', 50000),"
            "(5, '没有日期', '甲', NULL, 10000);"
            "INSERT INTO CaoZuoJiLu (时间, 操作员, 操作, 单号, 合计) VALUES "
            "('2008-03-14 09:00:00', '甲', '新增', 1, 350000),"
            "('2008-03-14 15:00:00', '甲', '新增', 2, 100000),"
            "('%1 09:00:00', '甲', '新增', 4, 50000),"
            "('%1 09:30:00', '乙', '修改', 1, 300000),"
            "('2008-03-14 12:00:00', '甲', '结账', 0, NULL);")
              .arg(today)
              .toUtf8();
    MadeElsewhere old(script);
    Database db;
    QVERIFY(!db.open(old.location).failed());
    QVERIFY(!SchemaSteps::applyPending(db).failed());
    const auto value = [&](const QString& sql, const QVariantList& values = {}) {
        return db.firstRow(sql, values).value().value().value(0);
    };
    const auto shiftOf = [&](int number) {
        return value(QStringLiteral("SELECT 班次 FROM jimian WHERE 单号 = ?"), { number });
    };
    const auto trailShiftOf = [&](const char* action, int number) {
        return value(QStringLiteral("SELECT 班次 FROM CaoZuoJiLu WHERE 操作 = ? AND 单号 = ?"),
            { QString::fromUtf8(action), number });
    };
    ShiftBook shifts(db);
    const QList<Shift> march14 = shifts.shiftsOf(QStringLiteral("甲"), QDate(2008, 3, 14)).value();
    QCOMPARE(march14.size(), qsizetype(2)); // the close that stood, and one made for the rest
    const Shift& closed = march14.at(0);
    QVERIFY(closed.closed && !closed.madeLater);
    QCOMPARE(closed.counted, std::optional(Money::fromUnits(350000)));
    QCOMPARE(shiftOf(1).toLongLong(), closed.id);
    QCOMPARE(trailShiftOf("新增", 1).toLongLong(), closed.id);
    const Shift& rest = march14.at(1);
    QVERIFY(rest.closed && rest.madeLater && !rest.counted);
    QCOMPARE(rest.number, 2);
    QCOMPARE(shiftOf(2).toLongLong(), rest.id);
    QCOMPARE(trailShiftOf("新增", 2).toLongLong(), rest.id);
    const QList<Shift> nobodys = shifts.shiftsOf(QStringLiteral(""), QDate(2008, 3, 14)).value();
    QCOMPARE(nobodys.size(), qsizetype(1));
    QCOMPARE(shiftOf(3).toLongLong(), nobodys.first().id);
    const std::optional<Shift> open = shifts.openShift(QStringLiteral("甲")).value();
    QVERIFY(open);
    QCOMPARE(open->day, QDate::currentDate());
    QCOMPARE(shiftOf(4).toLongLong(), open->id);
    QCOMPARE(trailShiftOf("新增", 4).toLongLong(), open->id);
    QCOMPARE(
        trailShiftOf("修改", 1).toLongLong(), shifts.openShift(QStringLiteral("乙")).value()->id);
    QVERIFY(shiftOf(5).isNull());
    QVERIFY(trailShiftOf("结账", 0).isNull());
    // The trail is kept as it was: no row of it may be changed afterwards.
    QVERIFY(db.run(QStringLiteral("UPDATE CaoZuoJiLu SET 班次 = 0")).failed());
    // The search still follows an edit of a name, and no longer any other update.
    QVERIFY(!db.run(QStringLiteral("UPDATE jimian SET 姓名 = '改名' WHERE 单号 = 4")).failed());
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM jimian_grams WHERE gram = ?"),
                 { qint64(QChar(u'改').unicode()) })
                 .toLongLong(),
        qint64(1));
}

void tst_Database::stepWithoutStatementsIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("找不到数据库升级脚本“%1”。");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("数据库升级脚本“%1”是空的。");
    QTest::newRow("blank") << QByteArray(" \n\t\n") << QStringLiteral("数据库升级脚本“%1”是空的。");
}

void tst_Database::stepWithoutStatementsIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("05-step.sql"));
    if (!contents.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    const Result<QString> script = SchemaSteps::readScript(path);
    QVERIFY(script.failed());
    QCOMPARE(script.error().text, message.arg(path));

    // Every step the program knows has statements for both engines; one past the last is none.
    for (const auto engine : { SqlDialect::Engine::File, SqlDialect::Engine::Server }) {
        for (int step = 0; step <= SchemaSteps::latest(); ++step)
            QVERIFY2(!SchemaSteps::script(SqlDialect::of(engine), step).failed(),
                qPrintable(QString::number(step)));
        QVERIFY(SchemaSteps::script(SqlDialect::of(engine), SchemaSteps::latest() + 1).failed());
    }
}

void tst_Database::operatorsFromBeforeRolesGetThem_data()
{
    QTest::addColumn<QByteArray>("operators");
    QTest::addColumn<QStringList>("administrators");
    QTest::newRow("admin among them")
        << QByteArray("('1', '甲', NULL), ('0', 'admin', NULL), ('2', '乙', NULL)")
        << QStringList { QStringLiteral("admin") };
    QTest::newRow("without admin") << QByteArray("('1', '甲', NULL), ('2', '乙', NULL)")
                                   << QStringList { QStringLiteral("甲") };
}

void tst_Database::operatorsFromBeforeRolesGetThem()
{
    QFETCH(QByteArray, operators);
    QFETCH(QStringList, administrators);
    const SqlDialect& dialect = SqlDialect::of(
        CoreTestEnvironment::onServer() ? SqlDialect::Engine::Server : SqlDialect::Engine::File);
    MadeElsewhere old(SchemaSteps::script(dialect, 0).value().toUtf8()
        + "INSERT INTO System (Ver) VALUES ('2.0');"
          "INSERT INTO Sysuser (ID, Name, Pwd) VALUES "
        + operators + ';');
    Database db;
    QVERIFY(!db.open(old.location).failed());
    QVERIFY(!SchemaSteps::applyPending(db).failed());
    QStringList found;
    Query rows = db.query(QStringLiteral(
        "SELECT Name FROM Sysuser WHERE 角色 = '管理员' AND 启用 = 1 ORDER BY rowid"));
    while (rows.next())
        found << rows.text(0);
    QCOMPARE(found, administrators);
    QCOMPARE(db.firstRow(QStringLiteral("SELECT count(*) FROM Sysuser WHERE 角色 = '收费员'"))
                 .value()
                 ->value(0)
                 .toLongLong(),
        db.firstRow(QStringLiteral("SELECT count(*) FROM Sysuser")).value()->value(0).toLongLong()
            - 1);
}

void tst_Database::serverDatabaseNotOursStaysUntouched_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("empty database") << QByteArray();
    QTest::newRow("another program's tables") << QByteArray("CREATE TABLE notes (t TEXT)");
}

void tst_Database::serverDatabaseNotOursStaysUntouched()
{
    QFETCH(QByteArray, script);
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server's own behaviour");
    MadeElsewhere foreign(script);
    const auto tables = [&] {
        const auto engine = PostgresEngine::connect(DatabaseLocation::parse(foreign.location));
        if (engine.failed())
            return QStringLiteral("?");
        const auto rows
            = (*engine)->query(QStringLiteral("SELECT string_agg(tablename, ',') FROM "
                                              "pg_tables WHERE schemaname = current_schema()"),
                {});
        return !rows.failed() && (*rows)->next().valueOr(false) ? (*rows)->text(0)
                                                                : QStringLiteral("?");
    };
    const QString before = tables();

    Database db;
    const DbError error = db.open(foreign.location);
    QCOMPARE(error.kind, DbError::Kind::NotOurs);
    const DatabaseLocation location = DatabaseLocation::parse(foreign.location);
    QVERIFY2(error.text.contains(location.serverText()), qPrintable(error.text));
    QVERIFY(error.text.contains(QStringLiteral("不是本系统的数据库，未作任何改动")));
    QVERIFY(!db.isOpen());
    QCOMPARE(tables(), before);
}

void tst_Database::passwordInTheAddressIsRefused()
{
    // Refused before any connection is tried, and never repeated in the message.
    for (const char* address : { "postgresql://desk:Secret-17@127.0.0.1:1/jimian",
             "postgresql://desk@127.0.0.1:1/jimian?password=Secret-17" }) {
        Database db;
        const DbError error = db.open(QString::fromLatin1(address));
        QCOMPARE(error.kind, DbError::Kind::Unreachable);
        QVERIFY2(error.text.contains(QStringLiteral("地址中写有密码")), qPrintable(error.text));
        QVERIFY(!error.text.contains(QStringLiteral("Secret")));
    }
}

void tst_Database::unreachableServerIsNamed()
{
    // Nothing listens on port 1 of this machine.
    Database db;
    const DbError error = db.open(QStringLiteral("postgresql://desk@127.0.0.1:1/jimian"));
    QCOMPARE(error.kind, DbError::Kind::Unreachable);
    QVERIFY2(error.text.contains(QStringLiteral("127.0.0.1:1")), qPrintable(error.text));
    QVERIFY(error.text.startsWith(QStringLiteral("无法连接数据库服务器")));
    QVERIFY(!db.isOpen());
}

void tst_Database::refusedLoginNamesTheServerWithoutThePassword_data()
{
    QTest::addColumn<QString>("passwordFile"); // what ~/.pgpass holds for the desk
    QTest::addColumn<QString>("saying");
    QTest::newRow("wrong password") << "wrong-Secret-91"
                                    << "拒绝了用户“morvane_password”的登录";
    QTest::newRow("no password") << QString() << "要求用户“morvane_password”的密码";
}

void tst_Database::refusedLoginNamesTheServerWithoutThePassword()
{
    QFETCH(QString, passwordFile);
    QFETCH(QString, saying);
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server's own behaviour");
    // The test server asks this role, and no other, for its password.
    TestServer::administer(
        QStringLiteral("DO $$ BEGIN CREATE ROLE morvane_password LOGIN PASSWORD 'right-Secret-17'; "
                       "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
    const DatabaseLocation server = DatabaseLocation::parse(TestServer::adminAddress());
    const QString address = QStringLiteral("postgresql://morvane_password@%1:%2/%3")
                                .arg(server.host(), server.port(), server.databaseName());
    QTemporaryDir home;
    const QString pgpass = home.filePath(QStringLiteral("pgpass"));
    QFile file(pgpass);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (!passwordFile.isEmpty())
        file.write(QStringLiteral("*:*:*:morvane_password:%1\n").arg(passwordFile).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(pgpass));

    Database db;
    DbError error = db.open(address);
    QCOMPARE(error.kind, DbError::Kind::Unreachable);
    QVERIFY2(error.text.contains(saying), qPrintable(error.text));
    QVERIFY(error.text.contains(server.serverText()));
    QVERIFY(!error.text.contains(QStringLiteral("Secret")));

    // The right password in the password file lets the desk in (to a database that is not
    // a charge desk's).
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("*:*:*:morvane_password:right-Secret-17\n");
    file.close();
    error = db.open(address);
    qunsetenv("PGPASSFILE");
    QCOMPARE(error.kind, DbError::Kind::NotOurs);
}

void tst_Database::brokenConnectionIsRenewed()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server's own behaviour");
    CoreTestEnvironment env;
    const auto cut = [&] {
        TestServer::administer(
            QStringLiteral("SELECT pg_terminate_backend(%1, 5000)")
                .arg(env.value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()));
    };
    const QString count = QStringLiteral("SELECT count(*) FROM jimian");
    const QString insert = QStringLiteral("INSERT INTO jimian (单号) VALUES (?)");

    // A read finds the connection gone and is sent again over a new one.
    cut();
    const auto read = env.db.firstRow(count);
    QVERIFY2(!read.failed(), qPrintable(read.error().text));
    QCOMPARE((*read)->value(0).toInt(), 0);

    // A write is not: it might have been done. The next statement has a new connection.
    cut();
    QCOMPARE(env.db.run(insert, { 1 }).kind, DbError::Kind::Unreachable);
    QVERIFY(!env.db.run(insert, { 2 }).failed());

    // Inside a transaction the connection is not renewed: the transaction is lost whole.
    {
        Database::Transaction transaction(env.db);
        QVERIFY(!env.db.run(insert, { 3 }).failed());
        cut();
        QCOMPARE(env.db.run(insert, { 4 }).kind, DbError::Kind::Unreachable);
        QCOMPARE(env.db.firstRow(count).error().kind, DbError::Kind::Unreachable);
        QVERIFY(transaction.commit().failed());
    }
    QCOMPARE(env.value(QStringLiteral("SELECT string_agg(CAST(单号 AS TEXT), ',') FROM jimian")),
        QVariant(QStringLiteral("2")));
}

void tst_Database::savepointKeepsTheTransactionGoing()
{
    CoreTestEnvironment env;
    const QString insert = QStringLiteral("INSERT INTO jimian (单号) VALUES (?)");
    {
        Database::Transaction transaction(env.db);
        QVERIFY(!env.db.run(insert, { 1 }).failed());
        {
            Database::Savepoint savepoint(env.db);
            QVERIFY(env.db.run(insert, { 1 }).isDuplicateKey());
        }
        {
            Database::Savepoint savepoint(env.db);
            QVERIFY(!env.db.run(insert, { 2 }).failed());
            savepoint.release();
        }
        QVERIFY(!transaction.commit().failed());
    }
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 2);
    // Outside a transaction a savepoint does nothing; the statement stands on its own.
    Database::Savepoint alone(env.db);
    QVERIFY(!env.db.run(insert, { 3 }).failed());
}

void tst_Database::readsTogetherSeeOneStateOfTheFile()
{
    CoreTestEnvironment env;
    Database other;
    QVERIFY(!other.open(env.location()).failed());
    const QString count = QStringLiteral("SELECT count(*) FROM jimian");
    const QString insert = QStringLiteral("INSERT INTO jimian (单号) VALUES (?)");
    QVERIFY(!env.db.run(insert, { 1 }).failed());
    {
        Database::SharedRead together(env.db);
        QCOMPARE(env.value(count).toInt(), 1);
        // Another desk saves meanwhile, without waiting for these reads to end.
        QVERIFY(!other.run(insert, { 2 }).failed());
        // A file's reads still see the state they began with; a server's each see the latest.
        QCOMPARE(env.value(count).toInt(), CoreTestEnvironment::onServer() ? 2 : 1);
        Database::SharedRead inner(env.db); // within the first: nothing more
    }
    QCOMPARE(env.value(count).toInt(), 2);
    // Ended, it leaves the connection free to write.
    Database::Transaction transaction(env.db);
    QVERIFY(!env.db.run(insert, { 3 }).failed());
    QVERIFY(!transaction.commit().failed());
}

void tst_Database::openWaitsForAFileHeldByAnotherProgram()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own behaviour");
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

void tst_Database::statisticsAfterACopyIgnoreOtherSchemas()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server's own behaviour");
    CoreTestEnvironment env;
    // Another desk's (or test's) schema whose tables come and go meanwhile: a VACUUM of the
    // whole database now and then met a table dropped under it and failed.
    TestServer::Schema other(TestServer::Schema::Contents::Empty);
    std::atomic<bool> stop = false;
    std::thread churn([&] {
        const auto connected = PostgresEngine::connect(DatabaseLocation::parse(other.address()));
        PostgresEngine* engine = connected.failed() ? nullptr : connected->get();
        while (engine && !stop) {
            if (engine->runScript(QStringLiteral("CREATE TABLE passing (a INT)")).failed()
                || engine->runScript(QStringLiteral("DROP TABLE passing")).failed())
                break;
        }
    });
    DbError error;
    for (int run = 0; run < 200 && !error.failed(); ++run)
        error = env.db.runScript(env.db.dialect().afterBulkCopy({ QStringLiteral("jimian") }));
    stop = true;
    churn.join();
    QVERIFY2(!error.failed(), qPrintable(error.text));
}

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
