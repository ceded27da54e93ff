#pragma once

#include <QString>

// Writes a new JiMian.dat: every table with its keys and indexes, and the delivered first
// rows (the nine extra category names, the category switches, the version mark and the
// operator admin). The file appears complete or not at all. Given a server address
// ("postgresql://…"), makes the same in an existing, empty database on the server, in one
// transaction; a database holding any table is left alone (overwrite does not apply).
namespace DatabaseCreator {

struct Options {
    bool overwrite = false;
    QString adminPassword; // empty: the delivered initial password
    QString adminPasswordHash; // made already (hashing is slow on purpose): used instead
};

// Empty on success, otherwise what went wrong.
QString create(const QString& path, const Options& options = {});

} // namespace DatabaseCreator
