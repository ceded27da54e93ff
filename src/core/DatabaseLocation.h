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
    // The address of a server database; parts left empty are the client library's defaults.
    static DatabaseLocation server(
        const QString& host, const QString& port, const QString& name, const QString& user);
    // What decides where a desk's JiMian.dat lives, as found on this machine.
    struct FileFacts {
        QString programFolder;
        QString configuredPath; // [Database] Path=: a file, or a folder to hold JiMian.dat
        bool fileBesideProgram = false; // a JiMian.dat is in the program folder
        bool programFolderWritable = false;
        QString userDataFolder; // ~/.local/share/Morvane, following XDG_DATA_HOME
    };
    static FileFacts fileFacts(const SettingsStore& store, const QString& programFolder);
    // The path that Path= gives, else JiMian.dat beside the program when one is there or the
    // program runs from a folder of its own (a build, a desk's folder: anything writable
    // outside /usr), else JiMian.dat in the user's data folder: an installed program's
    // folder is no place for data.
    static QString filePath(const FileFacts& facts);
    // The user's data folder of the program (XDG_DATA_HOME/Morvane).
    static QString userDataFolder();

    // Section "Database" of the program's settings: the server when Engine is "PostgreSQL",
    // otherwise the file that filePath() chooses.
    static DatabaseLocation fromSettings(const SettingsStore& store, const QString& programFolder);
    // Whether the settings name the file themselves (Path=): such a file is a desk's own,
    // kept on purpose where it is, and a missing one is never replaced by a new one.
    static bool fileConfigured(const SettingsStore& store);
    // The engine named in the settings, when it is neither empty, "SQLite" nor "PostgreSQL"
    // (a typing mistake must not quietly lead a desk to a file of its own).
    static std::optional<QString> unknownEngine(const SettingsStore& store);

    bool isServer() const { return m_server; }
    // The file path, or the server address as given.
    const QString& text() const { return m_text; }

    // A server address with a password written into it, which is refused: the password
    // belongs in the client library's password file, never in an address that is shown.
    bool carriesPassword() const;

    // For the status bar and the about box: the file path, or the database name and server.
    QString displayText() const;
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
