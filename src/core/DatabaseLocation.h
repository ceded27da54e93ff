#pragma once

#include <QString>
#include <optional>

class SettingsStore;

// Where the charge desk's data lives: the embedded file JiMian.dat, or a database on a
// PostgreSQL server shared by several desks, written as a connection address
// ("postgresql://user@host:port/name"). No password is ever part of it: the server's
// client library reads it from its own password file (~/.pgpass) or service file.
class DatabaseLocation {
public:
    DatabaseLocation() = default;
    // A file path, or a postgresql:// (or postgres://) address.
    static DatabaseLocation parse(const QString& text);
    static DatabaseLocation file(const QString& path);
    // Section "Database" of the program's settings: the server when Engine is "PostgreSQL",
    // otherwise JiMian.dat in the program folder.
    static DatabaseLocation fromSettings(const SettingsStore& store, const QString& programFolder);
    // The engine named in the settings, when it is neither empty, "SQLite" nor "PostgreSQL"
    // (a typing mistake must not quietly lead a desk to a file of its own).
    static std::optional<QString> unknownEngine(const SettingsStore& store);

    bool isServer() const { return m_server; }
    // The file path, or the server address as given.
    const QString& text() const { return m_text; }

    // A server address with a password written into it, which is refused: the password
    // belongs in the client library's password file, never in an address that is shown.
    bool carriesPassword() const;

    // For messages: the server as "host:port" (libpq's defaults where none is given).
    QString serverText() const;
    QString host() const;
    QString port() const;
    QString databaseName() const;
    QString user() const;

private:
    bool m_server = false;
    QString m_text;
};
