#pragma once

#include "DbError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

// A row read from a query: its column names and values (null where the field is null).
class Row {
public:
    Row(QStringList names, QVariantList values)
        : m_names(std::move(names))
        , m_values(std::move(values))
    {
    }
    int count() const { return int(m_values.size()); }
    QString name(int column) const { return m_names.value(column); }
    // The column of that name, compared without regard to case; -1 when there is none.
    int indexOf(const QString& name) const;
    bool isNull(int column) const { return !m_values.value(column).isValid(); }
    QVariant value(int column) const { return m_values.value(column); }

private:
    QStringList m_names;
    QVariantList m_values;
};

class Database;
struct CachedStatement;

// One run of a prepared statement: bound values in, rows out. A Query has its statement
// to itself while it lives: the connection keeps the statement for the next run and
// resets it when the Query ends. A Query that outlives its connection's closing (or the
// connection itself) reads no more rows and reports the closing as its error.
class Query {
public:
    Query(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    // The next row; false at the end or on an error (see error()).
    bool next();
    const DbError& error() const { return m_error; }

    bool isNull(int column) const;
    qint64 int64(int column) const;
    QString text(int column) const;
    QVariant value(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    Row row() const;

private:
    friend class Database;
    Query(Database& db, sqlite3_stmt* statement, CachedStatement* cached, DbError error);
    // Gives the statement back (to the cache, or finalises a statement of its own).
    void release();

    Database* m_db;
    sqlite3_stmt* m_statement;
    CachedStatement* m_cached; // null when the statement was prepared for this Query alone
    DbError m_error;
    bool m_done = false;
};

// The one connection to JiMian.dat. It opens an existing file only: a missing file is an
// error, never a new empty database. Every statement is prepared once and run with bound
// values, so no typed text ever becomes part of a statement. This is a thin layer on the
// engine's own interface: a row costs little more than the engine itself.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database of the charge desk. Before anything is written to the
    // file it must prove to be one of ours; any other file (an empty one included) is
    // refused as DbError::Kind::NotOurs and left exactly as it was.
    DbError open(const QString& path);
    // Writes everything back into the database file and closes the connection. Queries
    // still alive are stopped.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs a statement with its values bound in order; read the rows from the Query.
    Query query(const QString& sql, const QVariantList& values = {});
    // Runs a statement that returns no rows.
    DbError run(const QString& sql, const QVariantList& values = {});
    // Runs several statements without values (a schema step).
    DbError runScript(const QString& sql);
    // The first row of a query, or nullopt when it has none (error set on failure).
    std::optional<Row> firstRow(
        const QString& sql, const QVariantList& values = {}, DbError* error = nullptr);
    // Called now and then while a long statement runs (a schema step over years of
    // receipts), so the program can show it is busy; empty to stop.
    void setProgressHandler(std::function<void()> handler);

    // The row id given to the row the last INSERT wrote.
    qint64 lastInsertId() const;

    // Copies the whole database, as it stands at one moment, into a new file through the
    // engine's online backup, while the connection stays usable. The copy stands alone (no
    // write-ahead log beside it) and has passed the engine's integrity check when this
    // returns without error; on any failure no file is left at path. progress(done, total)
    // is told the pages copied so far, then (-1, -1) as the check of the copy begins;
    // returning false stops the work.
    DbError backupTo(
        const QString& path, const std::function<bool(int done, int total)>& progress = {});
    // The engine's integrity check of the whole file: no error when every page is sound,
    // else the first problem found.
    DbError checkIntegrity();

    // All-or-nothing: rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        DbError commit();

    private:
        Database& m_db;
        bool m_active = false;
    };

private:
    friend class Query;
    DbError lastError() const;
    // A statement nobody is stepping through: the cached one when it is free, otherwise
    // one prepared for this use alone (*cached is then null).
    sqlite3_stmt* prepared(const QString& sql, CachedStatement** cached, DbError& error);
    // Queries still alive give up their statements and read no more rows.
    void stopLiveQueries();
    void closeConnection();

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unordered_map<QString, std::unique_ptr<CachedStatement>> m_statements;
    std::unordered_set<Query*> m_liveQueries;
    std::function<void()> m_progress;
};
