#include "SqliteEngine.h"

#include "DatabaseFile.h"
#include "EngineFailure.h"
#include "PrivateFiles.h"
#include "SqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <tuple>

struct CachedStatement {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
};

namespace {

DbError errorOf(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return { DbError::Kind::DuplicateKey, text };
    if (text.startsWith(QStringLiteral("no such column")))
        return { DbError::Kind::NoSuchField, text };
    return DbError::other(EngineFailure::describe(EngineFailure::ofSqlite(code), text));
}

// Set before the library's first connection, once for the process. The engine's page
// caches then take their pages one at a time instead of a block of twenty up front. A
// search's IN list or subquery gets a temporary table with a cache of its own: a fresh
// block for it, given back at the statement's end, made the allocator grow and shrink the
// heap: over 100 µs of page faults per statement, for a table of a page or two.
void configureLibraryOnce()
{
    [[maybe_unused]] static const int configured
        = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

// One run of a prepared statement; the statement goes back to the cache (or is finalised
// when it was prepared for this run alone) when the run ends.
class SqliteCursor : public EngineCursor {
public:
    SqliteCursor(sqlite3* db, sqlite3_stmt* statement, CachedStatement* cached)
        : m_db(db)
        , m_statement(statement)
        , m_cached(cached)
    {
    }
    ~SqliteCursor() override
    {
        if (m_cached) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
            m_cached->inUse = false;
        } else {
            sqlite3_finalize(m_statement);
        }
    }

    Result<bool> next() override
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            return errorOf(m_db);
        return false;
    }
    bool isNull(int column) const override
    {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    qint64 int64(int column) const override { return sqlite3_column_int64(m_statement, column); }
    QString text(int column) const override
    {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        if (!utf8)
            return {};
        return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
    }
    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_TEXT:
            return QVariant(text(column));
        case SQLITE_BLOB:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                    sqlite3_column_bytes(m_statement, column)));
        default:
            return {};
        }
    }
    int columnCount() const override { return sqlite3_column_count(m_statement); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_statement, column));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement;
    CachedStatement* m_cached;
};

int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(
            statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate:
        return bindValue(statement, index, SqlDialect::dateText(value.toDate()));
    case QMetaType::QDateTime:
        return bindValue(statement, index, SqlDialect::dateTimeText(value.toDateTime()));
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text(
            statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// Pages copied between two progress reports: 4 MB with the engine's default page size.
constexpr int backupPagesPerStep = 1024;

// What went wrong with a file being written, in the operator's words where the cause is
// one an operator can act on.
DbError fileErrorOf(sqlite3* db, int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return DbError::other(QStringLiteral("磁盘空间不足"));
    case SQLITE_CANTOPEN:
        return DbError::other(QStringLiteral("无法创建文件"));
    case SQLITE_READONLY:
        return DbError::other(QStringLiteral("文件不可写"));
    case SQLITE_IOERR:
        return DbError::other(
            QStringLiteral("读写磁盘出错（%1）")
                .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))));
    default:
        return db ? errorOf(db) : DbError::other(QString::fromUtf8(sqlite3_errstr(code)));
    }
}

DbError integrityOf(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return errorOf(db);
    DbError error;
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (qstrcmp(text, "ok") != 0)
            error = DbError::other(QString::fromUtf8(text));
    } else {
        error = errorOf(db);
    }
    sqlite3_finalize(statement);
    return error;
}

const QString stoppedText = QStringLiteral("已取消");

} // namespace

Result<std::unique_ptr<SqliteEngine>> SqliteEngine::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DbError::other(QStringLiteral("文件不存在"));
    if (!info.isFile() || !info.isReadable())
        return DbError::other(QStringLiteral("文件无法读取"));
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return DbError::other(QStringLiteral("文件或所在的文件夹不可写"));

    configureLibraryOnce();
    // Read-write without create: a file that vanished after the checks is not made anew.
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const DbError error = db ? errorOf(db) : DbError::other(QStringLiteral("sqlite3_open_v2"));
        sqlite3_close_v2(db);
        return error;
    }
    // Before the first read: another program may be recovering or checkpointing the file.
    sqlite3_busy_timeout(db, SqlDialect::busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // A file made before files were kept private is made private now; the logs the
    // engine makes beside it take its mode.
    PrivateFiles::restrictDatabase(info.absoluteFilePath());
    return std::unique_ptr<SqliteEngine>(new SqliteEngine(db));
}

SqliteEngine::SqliteEngine(sqlite3* db)
    : m_db(db)
{
}

SqliteEngine::~SqliteEngine()
{
    for (const auto& [sql, cached] : m_statements)
        sqlite3_finalize(cached->statement);
    sqlite3_close_v2(m_db);
}

Result<sqlite3_stmt*> SqliteEngine::prepared(const QString& sql, CachedStatement** cached)
{
    *cached = nullptr;
    const auto it = m_statements.find(sql);
    if (it != m_statements.end() && !it->second->inUse) {
        it->second->inUse = true;
        *cached = it->second.get();
        return it->second->statement;
    }
    // The cached statement is being stepped through (a query inside a loop over the same
    // query): this use gets a statement of its own.
    const bool keep = it == m_statements.end();
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
            keep ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr)
        != SQLITE_OK)
        return errorOf(m_db);
    if (keep) {
        auto entry = std::make_unique<CachedStatement>();
        entry->statement = statement;
        entry->inUse = true;
        *cached = entry.get();
        m_statements.emplace(sql, std::move(entry));
    }
    return statement;
}

Result<std::unique_ptr<EngineCursor>> SqliteEngine::query(
    const QString& sql, const QVariantList& values)
{
    CachedStatement* cached = nullptr;
    const Result<sqlite3_stmt*> found = prepared(sql, &cached);
    if (found.failed())
        return found.error();
    sqlite3_stmt* statement = *found;
    std::unique_ptr<EngineCursor> cursor = std::make_unique<SqliteCursor>(m_db, statement, cached);
    for (int i = 0; i < values.size(); ++i) {
        if (bindValue(statement, i + 1, values.at(i)) != SQLITE_OK)
            return errorOf(m_db);
    }
    return cursor;
}

DbError SqliteEngine::runScript(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    DbError error = errorOf(m_db);
    if (message) {
        error.text = QString::fromUtf8(message);
        sqlite3_free(message);
    }
    return error;
}

DbError SqliteEngine::execute(const char* sql)
{
    const auto cursor = query(QString::fromLatin1(sql), {});
    if (cursor.failed())
        return cursor.error();
    return (*cursor)->next().error();
}

DbError SqliteEngine::begin()
{
    return execute("BEGIN");
}

DbError SqliteEngine::commit()
{
    return execute("COMMIT");
}

void SqliteEngine::rollback()
{
    // A rollback that fails leaves no transaction open in SQLite either.
    std::ignore = execute("ROLLBACK");
}

void SqliteEngine::setProgressHandler(std::function<void()> handler)
{
    m_progress = std::move(handler);
    if (!m_progress) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, 200000,
        [](void* self) {
            static_cast<SqliteEngine*>(self)->m_progress();
            return 0; // go on
        },
        this);
}

DbError SqliteEngine::backupTo(const QString& path, const std::function<bool(int, int)>& progress)
{
    if (QFileInfo::exists(path))
        return DbError::other(QStringLiteral("文件已存在"));
    const QByteArray name = QFile::encodeName(path);
    PrivateFiles::createEmpty(path); // the engine writes into it, keeping its mode
    sqlite3* target = nullptr;
    int code = sqlite3_open_v2(
        name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbError error;
    if (code != SQLITE_OK) {
        error = fileErrorOf(nullptr, code);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main")) {
        do {
            code = sqlite3_backup_step(backup, backupPagesPerStep);
            const int total = sqlite3_backup_pagecount(backup);
            if (progress && !progress(total - sqlite3_backup_remaining(backup), total)) {
                error = DbError::other(stoppedText);
                break;
            }
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                sqlite3_sleep(10);
        } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
        code = sqlite3_backup_finish(backup);
        if (!error.failed() && code != SQLITE_OK)
            error = fileErrorOf(target, code);
        // The copy carries the live file's write-ahead mode; a backup is one file on its own.
        if (!error.failed()) {
            code = sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            if (code != SQLITE_OK)
                error = fileErrorOf(target, code);
        }
    } else {
        error = fileErrorOf(target, sqlite3_errcode(target));
    }
    sqlite3_close_v2(target);

    // Checked as it lies on the disk, through a connection of its own. The check takes
    // longer than the copy, in one step of the engine that tells nobody how far it is.
    if (!error.failed() && progress && !progress(-1, -1))
        error = DbError::other(stoppedText);
    if (!error.failed()) {
        sqlite3* check = nullptr;
        if (sqlite3_open_v2(name.constData(), &check, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            error = integrityOf(check);
        else
            error = fileErrorOf(check, sqlite3_errcode(check));
        sqlite3_close_v2(check);
    }
    if (error.failed())
        DatabaseFile::remove(path);
    return error;
}

DbError SqliteEngine::checkIntegrity()
{
    return integrityOf(m_db);
}
