#pragma once

#include "DatabaseLocation.h"
#include "DbError.h"
#include "Result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

class DatabaseEngine;
class EngineCursor;
class SqlDialect;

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
    Query(Database& db, std::unique_ptr<EngineCursor> cursor, DbError error);
    // Gives the statement back to the engine.
    void release();

    Database* m_db;
    std::unique_ptr<EngineCursor> m_cursor;
    DbError m_error;
    bool m_done = false;
};

// The one connection to the charge desk's data: the embedded file JiMian.dat, or a
// database on a server that several desks share (see DatabaseLocation). It opens an
// existing database only: a missing file is an error, never a new empty database. Every
// statement is prepared once and run with bound values, so no typed text ever becomes part
// of a statement. This is a thin layer on the engine's own interface: a row costs little
// more than the engine itself. What differs between the engines is in dialect().
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database of the charge desk: a file path, or a server address
    // ("postgresql://…"). Before anything is written it must prove to be one of ours; any
    // other (an empty file, an empty server database included) is refused as
    // DbError::Kind::NotOurs and left exactly as it was. A server that cannot be reached, or
    // refuses the login, is DbError::Kind::Unreachable, its text naming the server.
    DbError open(const QString& location);
    DbError open(const DatabaseLocation& location);
    // Writes everything back into the database and closes the connection. Queries still
    // alive are stopped.
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    // The database file; empty on a server.
    QString path() const { return m_location.isServer() ? QString() : m_location.text(); }
    const DatabaseLocation& location() const { return m_location; }
    bool isServer() const { return m_location.isServer(); }
    const SqlDialect& dialect() const { return *m_dialect; }

    // Runs a statement with its values bound in order; read the rows from the Query.
    Query query(const QString& sql, const QVariantList& values = {});
    // Runs a statement that returns no rows.
    DbError run(const QString& sql, const QVariantList& values = {});
    // Runs several statements without values (a schema step).
    DbError runScript(const QString& sql);
    // The first row of a query, or nullopt when it has none.
    Result<std::optional<Row>> firstRow(const QString& sql, const QVariantList& values = {});
    // Called now and then while a long statement runs (a schema step over years of
    // receipts), so the program can show it is busy; empty to stop.
    void setProgressHandler(std::function<void()> handler);

    // Copies the whole database, as it stands at one moment, into a new file through the
    // engine's online backup, while the connection stays usable (the embedded file only: a
    // server has backups of its own). The copy stands alone (no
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
        DbError m_beginError;
        bool m_active = true;
    };

    // Reads that belong together (a search's names of categories, its count and its first
    // page) see one state of the file and take its read lock once, rather than once a
    // statement. Only reads may run while it lasts: a write would need a transaction of its
    // own. On a server (where BEGIN and COMMIT would add two round trips to a few
    // statements), inside a transaction and inside another one, it does nothing.
    class SharedRead {
    public:
        explicit SharedRead(Database& db);
        ~SharedRead();
        SharedRead(const SharedRead&) = delete;
        SharedRead& operator=(const SharedRead&) = delete;

    private:
        Database& m_db;
        const DatabaseEngine* m_began = nullptr; // the connection it began on, if it did
    };

    // Inside a transaction, a statement that may fail by design (a receipt number already
    // taken, tried again with the next) runs under a savepoint: on failure the savepoint is
    // rolled back and the transaction goes on. Without one, the server would refuse every
    // further statement of the transaction. Outside a transaction it does nothing.
    class Savepoint {
    public:
        explicit Savepoint(Database& db);
        ~Savepoint();
        // Keeps what was done since the savepoint; otherwise it is undone.
        void release();

    private:
        Database& m_db;
        QString m_name;
    };

private:
    friend class Query;
    // Queries still alive give up their statements and read no more rows.
    void stopLiveQueries();
    void closeConnection();

    std::unique_ptr<DatabaseEngine> m_engine;
    DatabaseLocation m_location;
    const SqlDialect* m_dialect;
    std::unordered_set<Query*> m_liveQueries;
    bool m_inTransaction = false;
    bool m_readingTogether = false;
    int m_savepoints = 0;
};
