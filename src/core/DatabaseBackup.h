#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class SettingsStore;

// The copies of the database in the backup folder. The newest is always BackUp.dat; each
// copy before it keeps the moment it was made in its name (BackUp-20080315-100000.dat),
// and only the newest few are kept.
class DatabaseBackup {
public:
    static const QString newestName; // BackUp.dat
    static constexpr int defaultKeep = 10;

    // The folder chosen in the options, or the database file's own folder when none is
    // chosen: the copies stay beside the data wherever the desk keeps it.
    static QString folderFor(const QString& chosen, const QString& databaseFile);
    static QString folderFor(const SettingsStore& settings, const QString& databaseFile);
    // How many copies the options keep, at least one.
    static int keep(const SettingsStore& settings);

    // Writes a checked copy of the open database into the folder as BackUp.dat, renames
    // the copy it replaces after the moment that one was made, and removes the oldest
    // copies beyond keep. On failure the folder holds what it held before, the database is
    // as it was, and the error says why in the operator's words. progress is that of
    // Database::backupTo.
    static DbError make(Database& db, const QString& folder, int keep,
        const std::function<bool(int done, int total)>& progress = {});

    // The one message that tells the operator a backup failed.
    static QString failureMessage(const QString& folder, const DbError& error);

    // The file names of the dated copies in the folder, newest first.
    static QStringList olderCopies(const QString& folder);
};
