#pragma once

#include <QByteArray>
#include <QString>

// Why a database engine failed, told to the operator in one Chinese sentence; the engine's
// own text follows in brackets for whoever looks after the system. Both engines' failures
// go through here, so the same cause reads the same whichever engine a desk uses.
namespace EngineFailure {

enum class Cause {
    Unknown, // the engine's text alone
    DiskFull,
    ReadOnly,
    Locked,
    Refused, // no server answers at the address
    Lost, // the connection broke
    Authentication,
    NoSuchDatabase,
    Timeout,
    Damaged, // a file that is no database, or a damaged one
    DiskError,
};

// From SQLite's (extended) result code.
Cause ofSqlite(int code);
// From the server's SQLSTATE; a failure without one (a connection that could not be made
// or broke) is told by the client library's text.
Cause ofServer(const QByteArray& sqlState, const QString& clientText);

// The sentence of a cause; `server` names the server where it helps.
QString sentence(Cause cause, const QString& server = {});
// The sentence followed by the engine's text: "磁盘空间不足……（database or disk is full）".
QString describe(Cause cause, const QString& engineText, const QString& server = {});

} // namespace EngineFailure
