#pragma once

#include "DatabaseEngine.h"

#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
struct CachedStatement;

// The embedded engine on one database file, through SQLite's own C interface: each
// statement is prepared once and kept for the next run.
class SqliteEngine : public DatabaseEngine {
public:
    // Opens an existing file read-write; a missing file is an error, never a new database.
    static Result<std::unique_ptr<SqliteEngine>> open(const QString& path);
    ~SqliteEngine() override;

    Result<std::unique_ptr<EngineCursor>> query(
        const QString& sql, const QVariantList& values) override;
    DbError runScript(const QString& sql) override;
    DbError begin() override;
    DbError commit() override;
    void rollback() override;
    void setProgressHandler(std::function<void()> handler) override;
    DbError backupTo(const QString& path, const std::function<bool(int, int)>& progress) override;
    DbError checkIntegrity() override;

private:
    explicit SqliteEngine(sqlite3* db);
    // A statement nobody is stepping through: the cached one when it is free, otherwise
    // one prepared for this use alone (*cached is then null).
    Result<sqlite3_stmt*> prepared(const QString& sql, CachedStatement** cached);
    DbError execute(const char* sql);

    sqlite3* m_db;
    std::unordered_map<QString, std::unique_ptr<CachedStatement>> m_statements;
    std::function<void()> m_progress;
};
