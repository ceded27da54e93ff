#pragma once

#include <QString>

// Writes a new JiMian.dat: every table with its keys and indexes, and the delivered first
// rows (the nine extra category names, the category switches, the version mark and the
// operator admin). The file appears complete or not at all.
namespace DatabaseCreator {

struct Options {
    bool overwrite = false;
    QString adminPassword; // empty: the delivered initial password
};

// Empty on success, otherwise what went wrong.
QString create(const QString& path, const Options& options = {});

} // namespace DatabaseCreator
