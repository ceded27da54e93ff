#pragma once

#include "DatabaseEngine.h"
#include "DatabaseLocation.h"

#include <QByteArray>
#include <unordered_map>

struct pg_conn;
struct pg_result;

// A database on a PostgreSQL server, through its client library (libpq). Each statement is
// prepared on the server once per connection and run with its values bound; its rows come
// back whole, so a query may run inside a loop over another.
//
// A connection that broke is renewed before the next statement, never in the middle of a
// transaction. A statement that changes nothing (a SELECT, a BEGIN) that finds the
// connection gone is sent once more over a new one; any other fails as
// DbError::Kind::Unreachable, because it may or may not have been done.
class PostgresEngine : public DatabaseEngine {
public:
    static Result<std::unique_ptr<PostgresEngine>> connect(const DatabaseLocation& location);
    ~PostgresEngine() override;

    Result<std::unique_ptr<EngineCursor>> query(
        const QString& sql, const QVariantList& values) override;
    DbError runScript(const QString& sql) override;
    DbError begin() override;
    DbError commit() override;
    void rollback() override;
    DbError backupTo(const QString& path, const std::function<bool(int, int)>& progress) override;
    DbError checkIntegrity() override;

    // "?" placeholders numbered as the server wants them ("$1", "$2" …), outside quoted
    // texts, quoted names and comments.
    static QByteArray numberedPlaceholders(const QString& sql);

private:
    PostgresEngine(pg_conn* connection, DatabaseLocation location);
    Result<pg_result*> execute(const QString& sql, const QVariantList& values);
    Result<pg_result*> executeOnce(const QString& sql, const QVariantList& values);
    // The statement's name on the server, preparing it first when needed.
    Result<QByteArray> preparedName(const QString& sql);
    DbError errorOf(pg_result* result) const;
    // Connects again after the connection broke; fails while the server is away.
    DbError renew();

    pg_conn* m_connection;
    DatabaseLocation m_location;
    std::unordered_map<QString, QByteArray> m_prepared;
    int m_statementCount = 0;
    bool m_inTransaction = false;
    bool m_broken = false;
};
