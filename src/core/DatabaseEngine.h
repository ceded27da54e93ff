#pragma once

#include "DbError.h"
#include "Result.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// One run of a statement inside an engine: the rows it returns, read one at a time. Ending
// it gives the statement back to the engine.
class EngineCursor {
public:
    virtual ~EngineCursor() = default;
    // Whether it moved on to a next row: false at the end.
    virtual Result<bool> next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
};

// What Database needs of an engine: statements with bound values, scripts, transactions.
// An engine is made connected and is closed by being destroyed.
class DatabaseEngine {
public:
    virtual ~DatabaseEngine() = default;

    // A statement with its values bound in order.
    virtual Result<std::unique_ptr<EngineCursor>> query(
        const QString& sql, const QVariantList& values)
        = 0;
    // Several statements without values.
    virtual DbError runScript(const QString& sql) = 0;

    virtual DbError begin() = 0;
    virtual DbError commit() = 0;
    virtual void rollback() = 0;

    // Called now and then while a long statement runs; empty to stop. Not every engine can.
    virtual void setProgressHandler(std::function<void()> handler) { (void)handler; }
    // The whole database copied into a file, checked; see Database::backupTo.
    virtual DbError backupTo(const QString& path, const std::function<bool(int, int)>& progress)
        = 0;
    virtual DbError checkIntegrity() = 0;
};
