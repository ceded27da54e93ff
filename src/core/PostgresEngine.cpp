/*
 * Runs the program's SQL on a PostgreSQL server through libpq. connect sets timeouts and
 * keepalives and turns a refused connection into a message for the operator. Each distinct
 * statement is prepared once per connection under a generated name, with "?" renumbered to "$n",
 * and run with its values sent as text. Results come back in PostgresCursor, which converts each
 * field by its server type. A lost connection marks the engine broken: outside a transaction the
 * next statement reconnects first and a failed read is sent once more, while inside one statements
 * fail until it ends.
 */
#include "PostgresEngine.h"

#include "EngineFailure.h"
#include "SqlDialect.h"

#include <libpq-fe.h>
#include <vector>

namespace {

// Type numbers of the server's built-in types (pg_type.oid).
enum : Oid {
    boolType = 16,
    byteaType = 17,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    oidType = 26,
    float4Type = 700,
    float8Type = 701,
    numericType = 1700,
};

class PostgresCursor : public EngineCursor {
public:
    // Owns the result from here on; the destructor frees it with PQclear.
    explicit PostgresCursor(PGresult* result)
        : m_result(result)
        , m_rows(PQntuples(result))
    {
    }
    ~PostgresCursor() override { PQclear(m_result); }

    // The cursor starts before the first row, so the first call moves to row 0; it never reports
    // an error.
    Result<bool> next() override { return ++m_row < m_rows; }
    bool isNull(int column) const override
    {
        // Outside the row or column range a field reads as null, and int64 reads it as 0.
        return !onRow(column) || PQgetisnull(m_result, m_row, column);
    }
    qint64 int64(int column) const override
    {
        // strtoll of the field's text, so a text that is not a number gives 0.
        return onRow(column) ? std::strtoll(PQgetvalue(m_result, m_row, column), nullptr, 10) : 0;
    }
    QString text(int column) const override
    {
        if (isNull(column))
            return {};
        return QString::fromUtf8(
            PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }
    QVariant value(int column) const override
    {
        if (isNull(column))
            return {};
        const char* raw = PQgetvalue(m_result, m_row, column);
        // Every field arrives as text, so it is converted by the column's server type.
        switch (PQftype(m_result, column)) {
        case int2Type:
        case int4Type:
        case int8Type:
        case oidType:
            return QVariant(qint64(std::strtoll(raw, nullptr, 10)));
        case numericType: // sums of whole numbers come back as numeric
            // A numeric without a point is a whole number: "150" becomes qint64 150, while "150.5"
            // becomes a double.
            if (!std::strchr(raw, '.'))
                return QVariant(qint64(std::strtoll(raw, nullptr, 10)));
            return QVariant(std::strtod(raw, nullptr));
        case float4Type:
        case float8Type:
            return QVariant(std::strtod(raw, nullptr));
        case boolType:
            // The server writes booleans as "t" or "f"; they become 1 or 0, like the integer
            // flags.
            return QVariant(qint64(raw[0] == 't' ? 1 : 0));
        case byteaType: {
            size_t length = 0;
            // bytea arrives escaped. PQunescapeBytea allocates the raw bytes, which are copied
            // into the QByteArray and then freed.
            unsigned char* bytes
                = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &length);
            QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return QVariant(data);
        }
        default:
            // Dates, times and text types stay as the server's text.
            return QVariant(text(column));
        }
    }
    int columnCount() const override { return PQnfields(m_result); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(PQfname(m_result, column));
    }

private:
    bool onRow(int column) const
    {
        // Guards every read, including before the first next() and after the last row.
        return m_row >= 0 && m_row < m_rows && column >= 0 && column < PQnfields(m_result);
    }

    PGresult* m_result;
    int m_rows;
    int m_row = -1;
};

// A bound value as the server reads it in text form.
QByteArray textOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Sent as 1 or 0, the same form the stored flags take.
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough to carry a double's value exactly.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // The server's hex input form for bytea: "\x" followed by two hex digits per byte.
        return QByteArrayLiteral("\\x") + value.toByteArray().toHex();
    case QMetaType::QDate:
        // Dates and times use the same SqlDialect text form as the rest of the program.
        return SqlDialect::dateText(value.toDate()).toUtf8();
    case QMetaType::QDateTime:
        return SqlDialect::dateTimeText(value.toDateTime()).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// Whether sending the statement again cannot do anything twice.
bool changesNothing(const QString& sql)
{
    // Only the first six characters are checked: statements starting with SELECT or BEGIN count as
    // safe to resend.
    const QString start = sql.trimmed().left(6);
    return start.compare(u"SELECT", Qt::CaseInsensitive) == 0
        || start.compare(u"BEGIN", Qt::CaseInsensitive) == 0;
}

QString connectionMessage(PGconn* connection)
{
    // On one line: libpq breaks its text over lines with indents of its own.
    return QString::fromUtf8(PQerrorMessage(connection)).simplified();
}

// Why a connection could not be made, in the operator's words, naming the server. The
// client library's own text never holds the password.
DbError refusalOf(PGconn* connection, const DatabaseLocation& location)
{
    const QString reason = connectionMessage(connection);
    const QString server = location.serverText();
    QString text;
    // Checked in order: a missing password, then a refused login, then a missing database, then
    // the general causes.
    if (PQconnectionNeedsPassword(connection))
        text = QStringLiteral("数据库服务器 %1 要求用户“%2”的密码，但密码文件（~/.pgpass）"
                              "或服务文件中没有。")
                   .arg(server, location.user());
    else if (PQconnectionUsedPassword(connection)
        || reason.contains(QStringLiteral("authentication failed"))
        || reason.contains(QStringLiteral("no pg_hba.conf entry"))
        || (reason.contains(QStringLiteral("role"))
            && reason.contains(QStringLiteral("does not exist"))))
        text = QStringLiteral("数据库服务器 %1 拒绝了用户“%2”的登录。请检查用户名，以及密码文件"
                              "（~/.pgpass）中的密码。（%3）")
                   .arg(server, location.user(), reason);
    else if (reason.contains(QStringLiteral("database"))
        && reason.contains(QStringLiteral("does not exist")))
        text = QStringLiteral("数据库服务器 %1 上没有数据库“%2”。（%3）")
                   .arg(server, location.databaseName(), reason);
    else {
        // Refused, timed out, lost on the way: said as any other failure of the server is.
        EngineFailure::Cause cause = EngineFailure::ofServer({}, reason);
        // An unknown or lost failure while connecting is reported as refused, since no session was
        // ever established.
        if (cause == EngineFailure::Cause::Unknown || cause == EngineFailure::Cause::Lost)
            cause = EngineFailure::Cause::Refused;
        text = EngineFailure::describe(cause, reason, server);
    }
    return { DbError::Kind::Unreachable, text };
}

} // namespace

Result<std::unique_ptr<PostgresEngine>> PostgresEngine::connect(const DatabaseLocation& location)
{
    // An address holding a password is refused before any connection is tried.
    if (location.carriesPassword())
        return DbError { DbError::Kind::Unreachable,
            QStringLiteral("数据库服务器 %1 的地址中写有密码，未连接：请把密码写在密码文件"
                           "（~/.pgpass）或服务文件中。")
                .arg(location.serverText()) };
    // The address comes last, so what it says wins over these defaults. A server that has
    // gone silent is noticed within seconds, not after the system's TCP timeout; and the
    // server, too, gives up within a minute on a desk whose network vanished in the middle
    // of a save, so the locks of its transaction do not stop every other desk for hours.
    const QByteArray address = location.text().toUtf8();
    const char* const keywords[] = { "connect_timeout", "keepalives_idle", "keepalives_interval",
        "keepalives_count", "tcp_user_timeout", "options", "client_encoding", "application_name",
        "dbname", nullptr };
    const char* const values[] = { "5", "10", "5", "3", "15000",
        "-c idle_in_transaction_session_timeout=60000 -c tcp_keepalives_idle=10 "
        "-c tcp_keepalives_interval=5 -c tcp_keepalives_count=3 -c tcp_user_timeout=15000",
        "UTF8", "jimian", address.constData(), nullptr };
    // expand_dbname set to 1 makes libpq read the dbname value as a full connection string or URI.
    PGconn* connection = PQconnectdbParams(keywords, values, 1);
    // libpq returns null here only when it cannot allocate the connection object.
    if (!connection)
        return DbError { DbError::Kind::Unreachable, QStringLiteral("内存不足") };
    if (PQstatus(connection) != CONNECTION_OK) {
        const DbError error = refusalOf(connection, location);
        // The failed connection object must still be freed.
        PQfinish(connection);
        return error;
    }
    return std::unique_ptr<PostgresEngine>(new PostgresEngine(connection, location));
}

PostgresEngine::PostgresEngine(PGconn* connection, DatabaseLocation location)
    : m_connection(connection)
    , m_location(std::move(location))
{
    // The server's notices ("there is no transaction in progress") are not for the operator.
    PQsetNoticeProcessor(
        m_connection, [](void*, const char*) {}, nullptr);
}

PostgresEngine::~PostgresEngine()
{
    PQfinish(m_connection);
}

QByteArray PostgresEngine::numberedPlaceholders(const QString& sql)
{
    // Works on UTF-8 bytes; a multi-byte character never contains the ASCII bytes looked for here.
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int number = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        // Copies from i through the closing marker, or to the end when there is none, and leaves i
        // on the last byte copied so the loop's ++i moves past it.
        const auto copyUntil = [&](const char* end) {
            const qsizetype found = in.indexOf(end, i + 1);
            const qsizetype stop = found < 0 ? in.size() : found + qsizetype(qstrlen(end));
            out += in.mid(i, stop - i);
            i = stop - 1;
        };
        if (c == '\'')
            copyUntil("'"); // a doubled quote inside is two texts side by side: the same
        else if (c == '"')
            copyUntil("\"");
        else if (c == '-' && in.mid(i, 2) == "--")
            copyUntil("\n");
        else if (c == '/' && in.mid(i, 2) == "/*")
            copyUntil("*/");
        else if (c == '?')
            out += '$' + QByteArray::number(++number);
        else
            out += c;
    }
    return out;
}

DbError PostgresEngine::renew()
{
    // PQreset closes the connection and opens it again with the same parameters.
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        return refusalOf(m_connection, m_location);
    m_broken = false;
    m_prepared.clear(); // the server forgot them with the old connection, and its settings
    // The connection settings are sent again to the new session; their results are discarded.
    for (const QString& sql : SqlDialect::of(SqlDialect::Engine::Server).connectionSetup())
        PQclear(PQexec(m_connection, sql.toUtf8().constData()));
    return {};
}

DbError PostgresEngine::errorOf(PGresult* result) const
{
    // The result may be null when nothing came back; the connection's own message is then used.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code(state ? state : "");
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = primary ? QString::fromUtf8(primary) : connectionMessage(m_connection);
    const EngineFailure::Cause cause = EngineFailure::ofServer(code, text);
    // A bad connection is reported as lost, whatever the error code.
    if (PQstatus(m_connection) == CONNECTION_BAD || cause == EngineFailure::Cause::Lost)
        return { DbError::Kind::Unreachable,
            EngineFailure::describe(EngineFailure::Cause::Lost, text, m_location.serverText()) };
    // SQLSTATE 23505 is a unique violation, and 42703 an undefined column.
    if (code == "23505")
        return { DbError::Kind::DuplicateKey, text };
    if (code == "42703")
        return { DbError::Kind::NoSuchField, text };
    return DbError::other(EngineFailure::describe(cause, text, m_location.serverText()));
}

Result<QByteArray> PostgresEngine::preparedName(const QString& sql)
{
    // Cached by SQL text: one server-side statement for each distinct text on this connection.
    if (const auto it = m_prepared.find(sql); it != m_prepared.end())
        return it->second;
    // Names run m1, m2 and so on from a counter that is never reset.
    const QByteArray name = QByteArrayLiteral("m") + QByteArray::number(++m_statementCount);
    PGresult* result = PQprepare(
        m_connection, name.constData(), numberedPlaceholders(sql).constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        const DbError error = errorOf(result);
        PQclear(result);
        return error;
    }
    PQclear(result);
    // Cached only after the server accepts it, so a failed prepare is tried again next time.
    m_prepared.emplace(sql, name);
    return name;
}

Result<PGresult*> PostgresEngine::executeOnce(const QString& sql, const QVariantList& values)
{
    const Result<QByteArray> prepared = preparedName(sql);
    if (prepared.failed())
        return prepared.error();
    const QByteArray& name = *prepared;
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    // Reserving the full size means push_back never moves the texts the pointers refer to.
    texts.reserve(size_t(values.size()));
    for (const QVariant& value : values) {
        // An invalid or null value is sent as SQL NULL, as a null pointer.
        if (!value.isValid() || value.isNull()) {
            pointers.push_back(nullptr);
            continue;
        }
        texts.push_back(textOf(value));
        pointers.push_back(texts.back().constData());
    }
    PGresult* result = PQexecPrepared(
        m_connection, name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // On success the caller owns the result and must free it; the cursor does this in query().
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    const DbError error = errorOf(result);
    PQclear(result);
    return error;
}

Result<PGresult*> PostgresEngine::execute(const QString& sql, const QVariantList& values)
{
    if (m_broken) {
        // A new session would not carry the open transaction, so every statement fails until it is
        // ended.
        if (m_inTransaction)
            return DbError { DbError::Kind::Unreachable,
                QStringLiteral("与数据库服务器 %1 的连接中断。").arg(m_location.serverText()) };
        if (const DbError renewed = renew(); renewed.failed())
            return renewed;
    }
    Result<PGresult*> result = executeOnce(sql, values);
    if (result.failed() && PQstatus(m_connection) == CONNECTION_BAD) {
        m_broken = true;
        // Only a read outside a transaction is sent again after renewing, because a change may
        // already have reached the server before the connection dropped.
        if (!m_inTransaction && changesNothing(sql)) {
            if (const DbError renewed = renew(); renewed.failed())
                return renewed;
            result = executeOnce(sql, values);
            if (result.failed() && PQstatus(m_connection) == CONNECTION_BAD)
                m_broken = true;
        }
    }
    return result;
}

Result<std::unique_ptr<EngineCursor>> PostgresEngine::query(
    const QString& sql, const QVariantList& values)
{
    const Result<PGresult*> result = execute(sql, values);
    if (result.failed())
        return result.error();
    // The cursor takes over the result and frees it.
    return std::unique_ptr<EngineCursor>(std::make_unique<PostgresCursor>(*result));
}

DbError PostgresEngine::runScript(const QString& sql)
{
    DbError error;
    // Renews like execute does, but a script is never sent twice.
    if (m_broken && !m_inTransaction)
        error = renew();
    if (error.failed())
        return error;
    // PQexec sends the text unprepared, so it may hold several statements but cannot bind values.
    PGresult* result = PQexec(m_connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        error = errorOf(result);
    PQclear(result);
    if (PQstatus(m_connection) == CONNECTION_BAD)
        m_broken = true;
    return error;
}

DbError PostgresEngine::begin()
{
    const Result<PGresult*> result = execute(QStringLiteral("BEGIN"), {});
    // The result is freed whether or not one came. The flag is set even when BEGIN failed, so
    // statements are not resent until commit or rollback clears it.
    PQclear(result.valueOr(nullptr));
    m_inTransaction = true;
    return result.error();
}

DbError PostgresEngine::commit()
{
    const Result<PGresult*> committed = execute(QStringLiteral("COMMIT"), {});
    PGresult* result = committed.valueOr(nullptr);
    DbError error = committed.error();
    // A transaction in which a statement failed is rolled back by its COMMIT.
    if (result && qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0)
        error = DbError::other(QStringLiteral("事务中有语句失败，全部改动已撤销。"));
    PQclear(result);
    // Cleared whatever the outcome, so the next statement may renew a broken connection.
    m_inTransaction = false;
    return error;
}

void PostgresEngine::rollback()
{
    // On a broken connection nothing is sent; clearing the flag lets the next statement reconnect.
    if (!m_broken) {
        // A failed rollback leaves nothing to undo: the server ends the transaction itself.
        PQclear(execute(QStringLiteral("ROLLBACK"), {}).valueOr(nullptr));
    }
    m_inTransaction = false;
}

// Always refuses: the server's data is backed up by the server itself.
DbError PostgresEngine::backupTo(const QString&, const std::function<bool(int, int)>&)
{
    return DbError::other(QStringLiteral("数据库服务器上的数据由服务器自己的备份保护。"));
}

// Always refuses: the server checks its own data.
DbError PostgresEngine::checkIntegrity()
{
    return DbError::other(QStringLiteral("数据库服务器上的数据由服务器自己检查。"));
}
