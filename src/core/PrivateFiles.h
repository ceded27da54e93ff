#pragma once

#include <QString>

// Files that hold patients' data (the database with the engine's files beside it, backups,
// the copy a restore sets aside, exports) are for the desk's own user alone, whatever the
// umask: 0600, in folders of the program's making that are 0700. Desks share receipts
// through a server, never through one file.
namespace PrivateFiles {

// Makes an existing file readable and writable by its owner alone.
bool restrict(const QString& path);
// The same for a database file and whichever of its -wal, -shm and -journal files exist;
// the engine gives files it makes later the database file's own mode.
void restrictDatabase(const QString& path);
// Makes an empty file for the owner alone, to be written afterwards; false when the file
// exists already or cannot be made.
bool createEmpty(const QString& path);
// Makes a folder with any missing parents, each folder made here 0700.
bool makeFolder(const QString& path);

} // namespace PrivateFiles
