/*
 * Maps failures of both engines onto one Cause and words each cause as one Chinese sentence.
 * ofSqlite reads SQLite result codes; ofServer reads a SQLSTATE and, when there is none, the
 * client library's message text. sentence() words a cause, and describe() puts the engine's own
 * text after it in brackets. Unknown produces no sentence, so describe() then returns the engine
 * text alone.
 */
#include "EngineFailure.h"

#include <sqlite3.h>

namespace EngineFailure {

Cause ofSqlite(int code)
{
    // The low byte of an extended result code is its primary code, so each extended variant falls
    // in with its primary case.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Cause::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Cause::Damaged;
    case SQLITE_IOERR:
        return Cause::DiskError;
    default:
        return Cause::Unknown;
    }
}

Cause ofServer(const QByteArray& sqlState, const QString& clientText)
{
    // SQLSTATEs are tried first. Any code not matched here gives Unknown without the text being
    // looked at, and a prefix test catches a whole class, so every code starting with 28 is
    // Authentication.
    if (sqlState == "53100")
        return Cause::DiskFull;
    if (sqlState == "25006")
        return Cause::ReadOnly;
    if (sqlState == "55P03" || sqlState == "40P01")
        return Cause::Locked;
    if (sqlState == "57014")
        return Cause::Timeout;
    if (sqlState.startsWith("28"))
        return Cause::Authentication;
    if (sqlState == "3D000")
        return Cause::NoSuchDatabase;
    if (sqlState.startsWith("08") || sqlState.startsWith("57P"))
        return Cause::Lost;
    if (!sqlState.isEmpty())
        return Cause::Unknown;
    // No SQLSTATE: the client library says what happened to the connection.
    const auto says = [&](const char* words) {
        return clientText.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    // Role is tested before database because both messages end in "does not exist"; the database
    // test alone would claim a missing role.
    if (says("password authentication failed") || says("no pg_hba.conf entry")
        || (says("role") && says("does not exist")) || says("no password supplied"))
        return Cause::Authentication;
    if (says("database") && says("does not exist"))
        return Cause::NoSuchDatabase;
    if (says("timeout expired") || says("timed out"))
        return Cause::Timeout;
    // "no such file or directory" is grouped with the refusals: no server could be reached at the
    // address.
    if (says("connection refused") || says("could not translate host name")
        || says("no route to host") || says("network is unreachable")
        || says("no such file or directory"))
        return Cause::Refused;
    if (says("server closed the connection") || says("terminating connection")
        || says("no connection to the server") || says("connection to server was lost")
        || says("could not receive data") || says("could not send data") || says("connection reset")
        || says("broken pipe"))
        return Cause::Lost;
    return Cause::Unknown;
}

QString sentence(Cause cause, const QString& server)
{
    // The server's name stands apart from the Chinese around it.
    const QString named = server.isEmpty() ? QString() : u' ' + server;
    const QString at = server.isEmpty() ? QString() : named + u' ';
    switch (cause) {
    case Cause::Unknown:
        return {};
    case Cause::DiskFull:
        return QStringLiteral("磁盘空间不足，数据未能写入。请腾出磁盘空间后再试。");
    case Cause::ReadOnly:
        return QStringLiteral("数据库不可写（只读），数据未能写入。");
    case Cause::Locked:
        return QStringLiteral("数据库正被其他程序占用，请稍后再试。");
    case Cause::Refused:
        return QStringLiteral("无法连接数据库服务器%1，请检查服务器是否已启动、网络是否连通。")
            .arg(named);
    case Cause::Lost:
        return QStringLiteral("与数据库服务器%1的连接中断。").arg(at);
    case Cause::Authentication:
        return QStringLiteral(
            "数据库服务器%1拒绝了登录，请检查用户名和密码文件（~/.pgpass）中的密码。")
            .arg(at);
    case Cause::NoSuchDatabase:
        return QStringLiteral("数据库服务器%1上没有要打开的数据库。").arg(at);
    case Cause::Timeout:
        return QStringLiteral("数据库服务器%1在规定时间内没有应答，请稍后再试。").arg(at);
    case Cause::Damaged:
        return QStringLiteral("数据库文件已损坏或不是本系统的数据库。");
    case Cause::DiskError:
        return QStringLiteral("读写磁盘出错。");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString describe(Cause cause, const QString& engineText, const QString& server)
{
    const QString said = sentence(cause, server);
    // An empty engine text gives the sentence without brackets; for Unknown the engine text is
    // returned even when it is empty.
    if (said.isEmpty())
        return engineText;
    if (engineText.isEmpty())
        return said;
    return said + QStringLiteral("（%1）").arg(engineText);
}

} // namespace EngineFailure
