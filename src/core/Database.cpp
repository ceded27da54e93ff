/*
 * Puts a SQLite or PostgreSQL engine behind one Database, whose Query objects walk the engine's
 * cursors. Database registers each live Query so that closing the connection can release its
 * cursor, detach it and give it an error. Transaction, SharedRead and Savepoint are scope guards
 * that share the transaction flag, the shared-read flag and the savepoint counter: a transaction
 * keeps shared reads from starting, and savepoints are made only inside a transaction. Opening
 * probes the database, checks the schema and runs the dialect's connection setup, and any failure
 * along the way closes the connection again.
 */
#include "Database.h"

#include "DatabaseEngine.h"
#include "PostgresEngine.h"
#include "SchemaSteps.h"
#include "SqlDialect.h"
#include "SqliteEngine.h"

#include <tuple>

int Row::indexOf(const QString& name) const
{
    // Column names match case-insensitively; the first match wins, and -1 means there is none.
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- Query ------------------------------------------------------------------------------

namespace {

const QString closedText = QStringLiteral("数据库已关闭");
const QString notOpenText = QStringLiteral("数据库未打开");

} // namespace

Query::Query(Database& db, std::unique_ptr<EngineCursor> cursor, DbError error)
    : m_db(&db)
    , m_cursor(std::move(cursor))
    , m_error(std::move(error))
{
    // A query that failed or has no cursor starts out finished, so next() returns false at once.
    m_done = m_error.failed() || !m_cursor;
    // Registering lets Database reach the query when the connection closes.
    m_db->m_liveQueries.insert(this);
}

Query::Query(Query&& other) noexcept
    : m_db(other.m_db)
    , m_cursor(std::move(other.m_cursor))
    , m_error(std::move(other.m_error))
    , m_done(other.m_done)
{
    // The moved-from query is unregistered and detached, so its destructor leaves the registry
    // alone.
    if (m_db) {
        m_db->m_liveQueries.erase(&other);
        m_db->m_liveQueries.insert(this);
        other.m_db = nullptr;
    }
}

Query::~Query()
{
    release();
    // A query detached by close or by a move has no Database to unregister from.
    if (m_db)
        m_db->m_liveQueries.erase(this);
}

void Query::release()
{
    m_cursor.reset();
}

bool Query::next()
{
    if (m_done || !m_cursor)
        return false;
    // An engine error is kept for error(); either an error or the end of the rows finishes the
    // query for good.
    const Result<bool> moved = m_cursor->next();
    if (moved.failed())
        m_error = moved.error();
    else if (*moved)
        return true;
    m_done = true;
    return false;
}

bool Query::isNull(int column) const
{
    // Without a cursor, each column reads as null, 0, empty text or an invalid variant.
    return !m_cursor || m_cursor->isNull(column);
}

qint64 Query::int64(int column) const
{
    return m_cursor ? m_cursor->int64(column) : 0;
}

QString Query::text(int column) const
{
    return m_cursor ? m_cursor->text(column) : QString();
}

QVariant Query::value(int column) const
{
    return m_cursor ? m_cursor->value(column) : QVariant();
}

int Query::columnCount() const
{
    return m_cursor ? m_cursor->columnCount() : 0;
}

QString Query::columnName(int column) const
{
    return m_cursor ? m_cursor->columnName(column) : QString();
}

Row Query::row() const
{
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columnCount(); ++i) {
        names << columnName(i);
        values << value(i);
    }
    return { names, values };
}

// ---- Database ---------------------------------------------------------------------------

Database::Database()
    : m_dialect(&SqlDialect::of(SqlDialect::Engine::File))
{
}

Database::~Database()
{
    close();
}

DbError Database::open(const QString& location)
{
    return open(DatabaseLocation::parse(location));
}

DbError Database::open(const DatabaseLocation& location)
{
    // Any previous connection is closed first, so a failed open leaves the Database closed.
    close();
    if (location.isServer()) {
        auto connected = PostgresEngine::connect(location);
        if (connected.failed())
            return connected.error();
        m_engine = std::move(connected).value();
    } else {
        auto opened = SqliteEngine::open(location.text());
        if (opened.failed())
            return opened.error();
        m_engine = std::move(opened).value();
    }
    m_location = location;
    m_dialect = &SqlDialect::of(
        location.isServer() ? SqlDialect::Engine::Server : SqlDialect::Engine::File);

    // A file that is not a database fails on its first read; one that is not ours is
    // refused before anything is written to it.
    DbError error = run(m_dialect->readProbe());
    if (!error.failed() && !SchemaSteps::isOurs(*this))
        error = {
            DbError::Kind::NotOurs,
            location.isServer()
                ? QStringLiteral("数据库服务器 %1 上的数据库“%2”不是本系统的数据库，未作任何改动。"
                                 "新的数据库请先用 jimian-initdb 建立。")
                      .arg(location.serverText(), location.databaseName())
                : QStringLiteral("“%1”不是本系统的数据库文件，未作任何改动。").arg(location.text())
        };
    // Setup statements run in order and stop at the first failure; if the probe or the schema
    // check already failed, none of them run.
    for (const QString& sql : m_dialect->connectionSetup()) {
        if (error.failed())
            break;
        error = run(sql);
    }
    // closeConnection rather than close, so the closing statements are not run against a
    // half-opened database.
    if (error.failed())
        closeConnection();
    return error;
}

void Database::close()
{
    if (!m_engine)
        return;
    // Live queries are stopped before the closing statements run.
    stopLiveQueries();
    // Tidying before the connection closes: a failure leaves nothing to undo.
    for (const QString& sql : m_dialect->closingStatements())
        std::ignore = run(sql);
    closeConnection();
}

void Database::stopLiveQueries()
{
    // A query that already held an error keeps it; any other gets the closed text.
    for (Query* query : m_liveQueries) {
        query->release();
        query->m_db = nullptr;
        query->m_done = true;
        if (!query->m_error.failed())
            query->m_error = DbError::other(closedText);
    }
    m_liveQueries.clear();
}

void Database::closeConnection()
{
    stopLiveQueries();
    m_engine.reset();
    m_location = {};
    // Every per-connection flag is reset along with the engine, so the next open starts with no
    // transaction, shared read or savepoint.
    m_inTransaction = false;
    m_readingTogether = false;
    m_savepoints = 0;
}

Query Database::query(const QString& sql, const QVariantList& values)
{
    if (!m_engine)
        return Query(*this, nullptr, DbError::other(notOpenText));
    auto cursor = m_engine->query(sql, values);
    if (cursor.failed())
        return Query(*this, nullptr, cursor.error());
    return Query(*this, std::move(cursor).value(), {});
}

DbError Database::run(const QString& sql, const QVariantList& values)
{
    Query q = query(sql, values);
    // Each row is read and dropped so the statement runs to its end; the error comes from the
    // query.
    while (q.next()) { }
    return q.error();
}

DbError Database::runScript(const QString& sql)
{
    return m_engine ? m_engine->runScript(sql) : DbError::other(notOpenText);
}

Result<std::optional<Row>> Database::firstRow(const QString& sql, const QVariantList& values)
{
    Query q = query(sql, values);
    std::optional<Row> row;
    // Only the first row is fetched; an error is returned ahead of the row, and no row with no
    // error gives nullopt.
    if (q.next())
        row = q.row();
    if (q.error().failed())
        return q.error();
    return row;
}

void Database::setProgressHandler(std::function<void()> handler)
{
    if (m_engine)
        m_engine->setProgressHandler(std::move(handler));
}

DbError Database::backupTo(const QString& path, const std::function<bool(int, int)>& progress)
{
    return m_engine ? m_engine->backupTo(path, progress) : DbError::other(notOpenText);
}

DbError Database::checkIntegrity()
{
    return m_engine ? m_engine->checkIntegrity() : DbError::other(notOpenText);
}

// ---- transactions -----------------------------------------------------------------------

Database::Transaction::Transaction(Database& db)
    : m_db(db)
{
    // The begin error is kept and comes back as commit's result.
    m_beginError = m_db.m_engine ? m_db.m_engine->begin() : DbError::other(notOpenText);
    // Even when the start failed, nothing runs outside the transaction until it ends: the
    // server's connection is not renewed in the middle of it.
    m_db.m_inTransaction = true;
}

Database::Transaction::~Transaction()
{
    // A transaction that was not committed is rolled back when it goes out of scope.
    if (m_active && m_db.m_engine)
        m_db.m_engine->rollback();
    if (m_active)
        m_db.m_inTransaction = false;
}

DbError Database::Transaction::commit()
{
    if (!m_active)
        return DbError::other(QStringLiteral("没有进行中的事务"));
    m_active = false;
    m_db.m_inTransaction = false;
    if (!m_db.m_engine)
        return DbError::other(closedText);
    // A failed begin surfaces here as commit's error, followed by a rollback.
    DbError error = m_beginError;
    if (!error.failed())
        error = m_db.m_engine->commit();
    if (error.failed())
        m_db.m_engine->rollback();
    return error;
}

Database::SharedRead::SharedRead(Database& db)
    : m_db(db)
{
    // Only a file database outside any transaction or other shared read starts one; in every other
    // case the statements run unwrapped.
    if (!m_db.m_engine || m_db.isServer() || m_db.m_inTransaction || m_db.m_readingTogether)
        return;
    // Without it each statement locks and unlocks on its own: still correct.
    if (m_db.m_engine->begin().failed())
        return;
    // The engine pointer is kept so the destructor can tell whether this same connection still
    // exists.
    m_began = m_db.m_engine.get();
    m_db.m_readingTogether = true;
}

Database::SharedRead::~SharedRead()
{
    if (!m_began)
        return;
    m_db.m_readingTogether = false;
    // The connection may have been closed (or replaced) while it lasted, ending it.
    if (m_db.m_engine.get() != m_began)
        return;
    // A shared read whose commit fails is rolled back.
    if (m_db.m_engine->commit().failed())
        m_db.m_engine->rollback();
}

Database::Savepoint::Savepoint(Database& db)
    : m_db(db)
{
    // Outside a transaction the savepoint does nothing and keeps an empty name.
    if (!m_db.m_inTransaction)
        return;
    // Names follow the depth: the first savepoint in a transaction is s1, and one nested inside it
    // is s2.
    m_name = QStringLiteral("s%1").arg(++m_db.m_savepoints);
    if (m_db.run(QStringLiteral("SAVEPOINT ") + m_name).failed())
        m_name.clear();
}

Database::Savepoint::~Savepoint()
{
    if (m_name.isEmpty())
        return;
    // A rollback that fails leaves the enclosing transaction to fail in its turn.
    std::ignore = m_db.run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    // Releasing after the rollback removes the savepoint and gives its number back.
    release();
}

void Database::Savepoint::release()
{
    if (m_name.isEmpty())
        return;
    // A savepoint not released ends with its transaction.
    std::ignore = m_db.run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    // Clearing the name makes a second release do nothing and tells the destructor there is
    // nothing left to roll back.
    m_name.clear();
    --m_db.m_savepoints;
}
