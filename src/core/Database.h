#pragma once

#include "DbError.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

// The one connection to JiMian.dat. It opens an existing file only: a missing file is
// an error, never a new empty database. Every statement is prepared with bound values.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DbError open(const QString& path);
    // Writes everything back into the database file and closes the connection.
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

    // A statement prepared once and kept for the life of the connection. Bind its values,
    // exec() it, read it, then finish() it.
    QSqlQuery& statement(const QString& sql);
    DbError exec(QSqlQuery& query);
    // Runs a statement that returns no rows.
    DbError run(const QString& sql, const QVariantList& values = {});
    // The first row of a query, or nullopt when it has none (error set on failure).
    std::optional<QSqlRecord> firstRow(const QString& sql, const QVariantList& values = {},
                                       DbError* error = nullptr);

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
    QString m_connectionName;
    QString m_path;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
};
