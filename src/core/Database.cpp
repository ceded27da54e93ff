#include "Database.h"

#include "DatabaseFile.h"
#include "SchemaSteps.h"
#include "SqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

int Row::indexOf(const QString& name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- Query ------------------------------------------------------------------------------

struct CachedStatement {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
};

namespace {

const QString closedText = QStringLiteral("数据库已关闭");

} // namespace

Query::Query(Database& db, sqlite3_stmt* statement, CachedStatement* cached, DbError error)
    : m_db(&db)
    , m_statement(statement)
    , m_cached(cached)
    , m_error(std::move(error))
{
    m_done = m_error.failed() || !m_statement;
    m_db->m_liveQueries.insert(this);
}

Query::Query(Query&& other) noexcept
    : m_db(other.m_db)
    , m_statement(other.m_statement)
    , m_cached(other.m_cached)
    , m_error(std::move(other.m_error))
    , m_done(other.m_done)
{
    other.m_statement = nullptr;
    other.m_cached = nullptr;
    if (m_db) {
        m_db->m_liveQueries.erase(&other);
        m_db->m_liveQueries.insert(this);
        other.m_db = nullptr;
    }
}

Query::~Query()
{
    release();
    if (m_db)
        m_db->m_liveQueries.erase(this);
}

void Query::release()
{
    if (!m_statement)
        return;
    if (m_cached) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_cached->inUse = false;
    } else {
        sqlite3_finalize(m_statement);
    }
    m_statement = nullptr;
    m_cached = nullptr;
}

bool Query::next()
{
    if (m_done || !m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    m_done = true;
    if (result != SQLITE_DONE)
        m_error = m_db->lastError();
    return false;
}

bool Query::isNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Query::int64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

QString Query::text(int column) const
{
    if (!m_statement)
        return {};
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!utf8)
        return {};
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
}

QVariant Query::value(int column) const
{
    if (!m_statement)
        return {};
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

int Query::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString Query::columnName(int column) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement, column)) : QString();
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

Database::Database() = default;

Database::~Database()
{
    close();
}

namespace {

DbError errorOf(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return { DbError::Kind::DuplicateKey, text };
    if (text.startsWith(QStringLiteral("no such column")))
        return { DbError::Kind::NoSuchField, text };
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return DbError::other(
            QStringLiteral("数据库正被其他程序占用，请稍后再试。（%1）").arg(text));
    return { DbError::Kind::Other, text };
}

} // namespace

DbError Database::lastError() const
{
    return errorOf(m_db);
}

DbError Database::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return DbError::other(QStringLiteral("文件不存在"));
    if (!info.isFile() || !info.isReadable())
        return DbError::other(QStringLiteral("文件无法读取"));
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return DbError::other(QStringLiteral("文件或所在的文件夹不可写"));

    // Read-write without create: a file that vanished after the checks is not made anew.
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const DbError error
            = m_db ? lastError() : DbError::other(QStringLiteral("sqlite3_open_v2"));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return error;
    }
    // Before the first read: another program may be recovering or checkpointing the file.
    sqlite3_busy_timeout(m_db, SqlDialect::busyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    m_path = info.absoluteFilePath();

    // A file that is not a database fails on its first read; one that is not ours is
    // refused before anything is written to it.
    DbError error = run(SqlDialect::readProbe());
    if (!error.failed() && !SchemaSteps::isOurs(*this))
        error = { DbError::Kind::NotOurs,
            QStringLiteral("“%1”不是本系统的数据库文件，未作任何改动。").arg(m_path) };
    for (const QString& sql : SqlDialect::connectionSetup()) {
        if (error.failed())
            break;
        Query setup = query(sql);
        while (setup.next()) { }
        error = setup.error();
    }
    if (error.failed())
        closeConnection();
    return error;
}

void Database::close()
{
    if (!m_db)
        return;
    stopLiveQueries();
    for (const QString& sql : SqlDialect::closingStatements())
        sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    closeConnection();
}

void Database::stopLiveQueries()
{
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
    for (const auto& [sql, cached] : m_statements)
        sqlite3_finalize(cached->statement);
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

sqlite3_stmt* Database::prepared(const QString& sql, CachedStatement** cached, DbError& error)
{
    *cached = nullptr;
    if (!m_db) {
        error = DbError::other(QStringLiteral("数据库未打开"));
        return nullptr;
    }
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
        != SQLITE_OK) {
        error = lastError();
        return nullptr;
    }
    if (keep) {
        auto entry = std::make_unique<CachedStatement>();
        entry->statement = statement;
        entry->inUse = true;
        *cached = entry.get();
        m_statements.emplace(sql, std::move(entry));
    }
    return statement;
}

namespace {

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

} // namespace

Query Database::query(const QString& sql, const QVariantList& values)
{
    DbError error;
    CachedStatement* cached = nullptr;
    sqlite3_stmt* statement = prepared(sql, &cached, error);
    if (statement) {
        for (int i = 0; i < values.size(); ++i) {
            if (bindValue(statement, i + 1, values.at(i)) != SQLITE_OK) {
                error = lastError();
                break;
            }
        }
    }
    return Query(*this, statement, cached, error);
}

DbError Database::run(const QString& sql, const QVariantList& values)
{
    Query q = query(sql, values);
    while (q.next()) { }
    return q.error();
}

DbError Database::runScript(const QString& sql)
{
    if (!m_db)
        return DbError::other(QStringLiteral("数据库未打开"));
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    DbError error = lastError();
    if (message) {
        error.text = QString::fromUtf8(message);
        sqlite3_free(message);
    }
    return error;
}

std::optional<Row> Database::firstRow(
    const QString& sql, const QVariantList& values, DbError* error)
{
    Query q = query(sql, values);
    std::optional<Row> row;
    if (q.next())
        row = q.row();
    if (error)
        *error = q.error();
    return row;
}

void Database::setProgressHandler(std::function<void()> handler)
{
    m_progress = std::move(handler);
    if (!m_db)
        return;
    if (!m_progress) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, 200000,
        [](void* self) {
            static_cast<Database*>(self)->m_progress();
            return 0; // go on
        },
        this);
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

Database::Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_active = !m_db.run(QStringLiteral("BEGIN")).failed();
}

Database::Transaction::~Transaction()
{
    if (m_active)
        m_db.run(QStringLiteral("ROLLBACK"));
}

DbError Database::Transaction::commit()
{
    if (!m_active)
        return DbError::other(QStringLiteral("没有进行中的事务"));
    m_active = false;
    const DbError error = m_db.run(QStringLiteral("COMMIT"));
    if (error.failed())
        m_db.run(QStringLiteral("ROLLBACK"));
    return error;
}

// ---- backup -----------------------------------------------------------------------------

namespace {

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

DbError Database::backupTo(const QString& path, const std::function<bool(int, int)>& progress)
{
    if (!m_db)
        return DbError::other(QStringLiteral("数据库未打开"));
    if (QFileInfo::exists(path))
        return DbError::other(QStringLiteral("文件已存在"));
    const QByteArray name = QFile::encodeName(path);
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

DbError Database::checkIntegrity()
{
    if (!m_db)
        return DbError::other(QStringLiteral("数据库未打开"));
    return integrityOf(m_db);
}
