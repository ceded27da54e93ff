/*
 * Builds the per-test world that the header declares. The constructor points the settings at a
 * private server schema, or else copies one template database file into the test's folder, and
 * then opens the database if asked. The helpers run SQL on that database and stop the whole test
 * program with qFatal on any error instead of returning it. The template is created once per
 * process through function-local statics, so only the first environment pays for creating it.
 */
#include "CoreTestEnvironment.h"

#include "DatabaseCreator.h"
#include "SettingKeys.h"

#include <QFile>
#include <QTest>

namespace {

// The delivered database is made once per test program and copied for each test:
// hashing the initial password is slow on purpose.
QString templateDatabase()
{
    // Static, so the template file lasts for the whole test program and is removed only when the
    // program exits.
    static QTemporaryDir dir;
    // The lambda runs only on the first call; a failure there is fatal, so a later call never gets
    // a half-made template.
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("template.dat"));
        const QString error = DatabaseCreator::create(file);
        if (!error.isEmpty())
            qFatal("cannot create the test database: %s", qPrintable(error));
        return file;
    }();
    return path;
}

} // namespace

// Members are built in declaration order, not in this list's order: m_dir, m_server, clock,
// prompter, sound, settings, db, ctx. So m_dir's path exists before settings uses it, and ctx gets
// references to members already built.
CoreTestEnvironment::CoreTestEnvironment(bool openDatabase, QDateTime now)
    : clock(std::move(now))
    , settings(m_dir.filePath(QStringLiteral("settings")))
    , ctx(db, settings, clock, prompter, sound, m_dir.path())
{
    // Tests act with a 管理员's rights unless they set a 收费员's.
    ctx.operatorRole = OperatorRole::Administrator;
    // m_server is declared before db, so it is destroyed after db and the schema outlives the
    // connection.
    if (onServer()) {
        // The program's settings lead to the same database (start-up reads them).
        m_server = std::make_unique<TestServer::Schema>();
        SettingKeys::databaseEngine.write(settings, QStringLiteral("PostgreSQL"));
        SettingKeys::databaseHost.write(settings, m_server->host());
        SettingKeys::databasePort.write(settings, m_server->port());
        SettingKeys::databaseName.write(settings, m_server->databaseName());
        SettingKeys::databaseUser.write(settings, m_server->user());
    } else {
        // Each test writes to its own copy, so no test changes the template or another test's
        // data.
        if (!QFile::copy(templateDatabase(), databasePath()))
            qFatal("cannot copy the test database");
        // Sets the copy to owner read and write, whatever permissions the template file had, so
        // the test can write to it.
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // With openDatabase false, the file or schema exists but db stays closed, for tests that open
    // it themselves.
    if (openDatabase) {
        const DbError error = db.open(location());
        if (error.failed())
            qFatal("cannot open the test database: %s", qPrintable(error.text));
    }
}

void CoreTestEnvironment::sql(const QString& statement, const QVariantList& values)
{
    // values are bound to the statement's placeholders; a failure aborts with the statement and
    // the error text.
    const DbError error = db.run(statement, values);
    if (error.failed())
        qFatal("%s: %s", qPrintable(statement), qPrintable(error.text));
}

void CoreTestEnvironment::refuseWrites(
    const QString& table, const QString& event, const QString& message)
{
    // The name comes from the table and the event, lowercased: ("jimian", "INSERT") gives
    // refuse_jimian_insert. Calling it twice for the same pair fails with a fatal error, because
    // the name already exists.
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    if (onServer()) {
        // On PostgreSQL a trigger needs a function; its RAISE EXCEPTION aborts the statement with
        // the message.
        sql(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                .arg(name, message));
        sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(name, event, table));
    } else {
        // On SQLite the trigger body raises ABORT, which undoes the failing statement and reports
        // the message.
        sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                .arg(name, event, table, message));
    }
}

QVariant CoreTestEnvironment::value(const QString& query, const QVariantList& values)
{
    const auto row = db.firstRow(query, values);
    if (row.failed())
        qFatal("%s: %s", qPrintable(query), qPrintable(row.error().text));
    // An empty result gives a null QVariant; otherwise the first column of the first row is
    // returned.
    return *row ? (*row)->value(0) : QVariant();
}
