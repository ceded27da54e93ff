/*
 * Makes a new, filled JiMian database, either as a file or in an empty database on a server, and
 * returns an empty string on success or the error text. Both ways run every schema step from 0 to
 * the latest, plus its record script. fillFirstRows then writes the category names, Setup
 * switches, version and admin operator through an insert callback that hides the engine. On a
 * server all of this is one transaction, begun only once the current schema is found to hold no
 * tables. A file is built under a .building name in one transaction, switched to WAL and renamed
 * over the target.
 */
#include "DatabaseCreator.h"

#include "DatabaseLocation.h"
#include "OperatorTable.h"
#include "PasswordHash.h"
#include "PostgresEngine.h"
#include "PrivateFiles.h"
#include "SchemaSteps.h"
#include "SqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

// Deleter, so an opened handle is closed on every return from the block.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

QString errorOf(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// sqlite3_exec runs every statement in sql; on an error the message it allocated is copied, then
// freed.
QString runScript(sqlite3* db, const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString text = QString::fromUtf8(message ? message : "sqlite3_exec");
    sqlite3_free(message);
    return text;
}

// Runs one statement with text values bound in order; empty, or what went wrong.
using Insert = std::function<QString(const char* sql, const QStringList& values)>;

// Values bind as text to the parameters in order. SQLITE_TRANSIENT makes sqlite copy each one,
// since utf8 ends with its loop pass. Any step result but SQLITE_DONE counts as an error.
QString insert(sqlite3* db, const char* sql, const QStringList& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return errorOf(db);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray utf8 = values.at(i).toUtf8();
        sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? QString() : errorOf(db);
}

// The default names of Item1 to Item9, in order.
const char* const extraCategoryNames[9] = { "挂号费", "材料费", "体检费", "自定义项目4",
    "自定义项目5", "自定义项目6", "自定义项目7", "自定义项目8", "自定义项目9" };

QString fillFirstRows(const Insert& insert, const QString& adminHash)
{
    for (int i = 0; i < 9; ++i) {
        const QString error = insert("INSERT INTO Item (Item, 项目名称) VALUES (?, ?)",
            { QStringLiteral("Item%1").arg(i + 1), QString::fromUtf8(extraCategoryNames[i]) });
        if (!error.isEmpty())
            return error;
    }
    // The six fixed categories and the first three extra ones are offered.
    QString error = insert("INSERT INTO Setup VALUES (1,1,1,1,1,1, 1,1,1, 0,0,0,0,0,0)", {});
    if (error.isEmpty())
        error = insert("INSERT INTO System (Ver) VALUES ('2.0')", {});
    if (!error.isEmpty())
        return error;
    // An empty hash is refused rather than stored.
    if (adminHash.isEmpty())
        return QStringLiteral("无法生成密码摘要");
    return insert("INSERT INTO Sysuser (ID, Name, Pwd, 角色) VALUES (?, ?, ?, ?)",
        { QStringLiteral("0"), QStringLiteral("admin"), adminHash, QStringLiteral("管理员") });
}

// A ready hash wins, which lets tests hash only once. Otherwise the given password, or the initial
// one when none is given, is hashed here.
QString adminHashOf(const DatabaseCreator::Options& options)
{
    if (!options.adminPasswordHash.isEmpty())
        return options.adminPasswordHash;
    return PasswordHash::hash(options.adminPassword.isEmpty() ? OperatorTable::initialAdminPassword
                                                              : options.adminPassword);
}

// Every schema step, as an existing database would get them one by one, and the record
// of them.
QByteArray schemaText(const SqlDialect& dialect)
{
    QString text;
    // Steps run from 0 to latest inclusive; if any script is missing the whole text is empty,
    // which callers report as 找不到数据库结构.
    for (int step = 0; step <= SchemaSteps::latest(); ++step) {
        const Result<QString> script = SchemaSteps::script(dialect, step);
        if (script.failed())
            return {};
        text += *script + u'\n';
    }
    return (text + SchemaSteps::recordScript(SchemaSteps::latest())).toUtf8();
}

// The tables in an empty database on a server, in one transaction.
QString createOnServer(const DatabaseLocation& location, const DatabaseCreator::Options& options)
{
    auto connected = PostgresEngine::connect(location);
    if (connected.failed())
        return connected.error().text;
    const std::unique_ptr<PostgresEngine> engine = std::move(connected).value();
    DbError error;
    // count gives 0 and sets error when the query or its first row fails, and gives 0 when there
    // is no row.
    const auto count = [&](const char* sql) {
        qint64 found = 0;
        const auto rows = engine->query(QString::fromUtf8(sql), {});
        if (rows.failed()) {
            error = rows.error();
            return found;
        }
        const auto moved = (*rows)->next();
        if (moved.failed())
            error = moved.error();
        else if (*moved)
            found = (*rows)->int64(0);
        return found;
    };
    // Tables of anything else are never touched, whatever is asked.
    const qint64 tables
        = count("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
    if (error.failed())
        return error.text;
    // Any table in the current schema refuses, e.g. one other program's table gives "已有 1 张表".
    if (tables > 0)
        return QStringLiteral(
            "数据库服务器 %1 上的数据库“%2”不是空的（已有 %3 张表），未作任何改动。")
            .arg(location.serverText(), location.databaseName())
            .arg(tables);
    const QByteArray schema = schemaText(SqlDialect::of(SqlDialect::Engine::Server));
    if (schema.isEmpty())
        return QStringLiteral("找不到数据库结构");
    // begin, the schema and the first rows share one transaction; any failure rolls it back, so
    // the database stays empty.
    error = engine->begin();
    if (!error.failed())
        error = engine->runScript(QString::fromUtf8(schema));
    if (error.failed()) {
        engine->rollback();
        return error.text;
    }
    const QString filled = fillFirstRows(
        [&](const char* sql, const QStringList& values) {
            QVariantList bound;
            for (const QString& value : values)
                bound << value;
            const auto run = engine->query(QString::fromUtf8(sql), bound);
            // The result is stepped once to run the statement; the step's error text, empty on
            // success, is the answer.
            return run.failed() ? run.error().text : (*run)->next().error().text;
        },
        adminHashOf(options));
    if (!filled.isEmpty()) {
        engine->rollback();
        return filled;
    }
    error = engine->commit();
    return error.text;
}

} // namespace

namespace DatabaseCreator {

QString create(const QString& path, const Options& options)
{
    const DatabaseLocation location = DatabaseLocation::parse(path);
    // A server address goes its own way; anything else is taken as a file path.
    if (location.isServer())
        return createOnServer(location, options);
    const QFileInfo target(path);
    if (target.exists() && !options.overwrite)
        return QStringLiteral("文件已存在：%1").arg(target.absoluteFilePath());
    const QByteArray schema = schemaText(SqlDialect::of(SqlDialect::Engine::File));
    if (schema.isEmpty())
        return QStringLiteral("找不到数据库结构");

    // Built beside the target and renamed into place, so it appears complete or not at all.
    const QString building = target.absoluteFilePath() + QStringLiteral(".building");
    // A leftover from an earlier failed build is cleared first.
    QFile::remove(building);
    QString error;
    {
        sqlite3* raw = nullptr;
        const QByteArray name = QFile::encodeName(building);
        PrivateFiles::createEmpty(building); // for the desk's user alone, as are its logs
        // The empty file exists before sqlite opens it, so it keeps the permissions createEmpty
        // gave it.
        if (sqlite3_open_v2(
                name.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            // sqlite may hand back a handle even when opening fails; it is closed here because the
            // unique_ptr does not yet own it.
            error = raw ? errorOf(raw) : QStringLiteral("sqlite3_open_v2");
            sqlite3_close(raw);
            return error;
        }
        // Owned until the block ends, so the file is closed before it is renamed.
        std::unique_ptr<sqlite3, Closer> db(raw);
        // The schema and first rows commit together; WAL is switched on only after the commit.
        error = runScript(db.get(), "BEGIN;");
        if (error.isEmpty())
            error = runScript(db.get(), schema);
        if (error.isEmpty())
            error = fillFirstRows(
                [&](const char* sql, const QStringList& values) {
                    return insert(db.get(), sql, values);
                },
                adminHashOf(options));
        if (error.isEmpty())
            error = runScript(db.get(), "COMMIT; PRAGMA journal_mode=WAL;");
    }
    // With overwrite, the old file is removed only after the new one was built without error.
    if (error.isEmpty() && options.overwrite)
        QFile::remove(target.absoluteFilePath());
    // A write-ahead log left beside the path by an earlier file (a crash, a file deleted
    // by hand) would be replayed into the new file when it is first opened.
    if (error.isEmpty()) {
        QFile::remove(target.absoluteFilePath() + QStringLiteral("-wal"));
        QFile::remove(target.absoluteFilePath() + QStringLiteral("-shm"));
    }
    if (error.isEmpty()
        && std::rename(QFile::encodeName(building).constData(),
               QFile::encodeName(target.absoluteFilePath()).constData())
            != 0)
        error = QStringLiteral("无法写入 %1").arg(target.absoluteFilePath());
    // Any error, the rename included, leaves no .building file behind.
    if (!error.isEmpty())
        QFile::remove(building);
    return error;
}

} // namespace DatabaseCreator
