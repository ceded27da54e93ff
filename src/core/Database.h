#pragma once

#include "DbError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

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

// One run of a prepared statement: bound values in, rows out. The statement is kept by
// the connection for the next run and is reset when the Query ends.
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
    Query(Database& db, sqlite3_stmt* statement, DbError error);

    Database* m_db;
    sqlite3_stmt* m_statement;
    DbError m_error;
    bool m_done = false;
};

// The one connection to JiMian.dat. It opens an existing file only: a missing file is an
// error, never a new empty database. Every statement is prepared once and run with bound
// values, so no typed text ever becomes part of a statement. This is a thin layer on the
// engine's own interface: a row costs little more than the engine itself.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DbError open(const QString& path);
    // Writes everything back into the database file and closes the connection.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs a statement with its values bound in order; read the rows from the Query.
    Query query(const QString& sql, const QVariantList& values = {});
    // Runs a statement that returns no rows.
    DbError run(const QString& sql, const QVariantList& values = {});
    // The first row of a query, or nullopt when it has none (error set on failure).
    std::optional<Row> firstRow(
        const QString& sql, const QVariantList& values = {}, DbError* error = nullptr);
    // The row id given to the row the last INSERT wrote.
    qint64 lastInsertId() const;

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
    sqlite3_stmt* prepared(const QString& sql, DbError& error);

    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt*> m_statements;
};
