#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A database file on disk together with the files the engine keeps beside it: its
// write-ahead log (-wal), whose committed rows belong to the file, the log's index (-shm),
// and the rollback journal (-journal) that a write cut short leaves to be undone. They
// move and go together, or the file is not whole.
namespace DatabaseFile {

// The files beside the database file that belong to it, whether they exist or not.
QStringList companions(const QString& path);
// Moves whichever of the file and its companions exist; on failure everything stays or goes
// back where it was and error tells why.
bool move(const QString& from, const QString& to, QString* error = nullptr);
// Removes the file and its companions.
void remove(const QString& path);

// Where a new database for path is built until it is whole: a run killed half-way leaves
// nothing a program would take for the desk's database.
QString buildingName(const QString& path);
// Gives a finished database, closed, its name: written to the disk first, never over a file
// that appeared meanwhile, and the folder's new entry written after it. False (error tells
// why) when it could not, or when the engine left companions beside it.
bool putInPlace(const QString& building, const QString& target, QString* error = nullptr);
// A name beside the file, built from stem, the moment and ".dat", that no file has yet:
// JiMian-20080315-100000.dat, else JiMian-20080315-100000-2.dat and so on.
QString freeDatedName(const QString& folder, const QString& stem, const QDateTime& moment);

// Whether another connection (another program, or another desk over the network) has the
// file open at this moment. Only asks the engine's locks; reads and writes nothing, and
// leaves an unfolded write-ahead log as it is.
bool inUseElsewhere(const QString& path);

} // namespace DatabaseFile
