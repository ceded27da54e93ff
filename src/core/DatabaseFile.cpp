/*
 * Works at the file level on an SQLite database and the -wal, -shm and -journal files that belong
 * with it. move and remove treat the main file and each companion alike, and move undoes its
 * renames if one fails. putInPlace flushes a finished database to disk and gives it its final name
 * without replacing an existing file. freeDatedName picks an unused dated name, and inUseElsewhere
 * opens the file briefly to ask the engine's locks whether another connection holds it.
 */
#include "DatabaseFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace DatabaseFile {

namespace {

// Writes what the system still holds of a file (or a folder's list of names) to the disk.
bool flushToDisk(const QString& path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of any child process started meanwhile. Opening a folder
    // with O_DIRECTORY lets its list of names be synced as well.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

QStringList companions(const QString& path)
{
    return { path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
        path + QStringLiteral("-journal") };
}

bool move(const QString& from, const QString& to, QString* error)
{
    QStringList sources { from };
    QStringList targets { to };
    sources << companions(from);
    targets << companions(to);
    QStringList moved;
    // sources and targets line up index by index because both come from companions in the same
    // order. Missing ones are skipped, so a file without a journal moves fine.
    for (int i = 0; i < sources.size(); ++i) {
        if (!QFile::exists(sources.at(i)))
            continue;
        QFile file(sources.at(i));
        if (file.rename(targets.at(i))) {
            // Stored as target then source, so each pair is exactly the rename that undoes it.
            moved << targets.at(i) << sources.at(i);
            continue;
        }
        if (error)
            *error = QStringLiteral("无法将“%1”改名为“%2”：%3")
                         .arg(QDir::toNativeSeparators(sources.at(i)),
                             QDir::toNativeSeparators(targets.at(i)), file.errorString());
        for (int j = 0; j < moved.size(); j += 2)
            QFile::rename(moved.at(j), moved.at(j + 1));
        return false;
    }
    return true;
}

void remove(const QString& path)
{
    QFile::remove(path);
    for (const QString& companion : companions(path))
        QFile::remove(companion);
}

QString freeDatedName(const QString& folder, const QString& stem, const QDateTime& moment)
{
    const QString base
        = QDir(folder).filePath(stem + moment.toString(QStringLiteral("-yyyyMMdd-HHmmss")));
    QString name = base + QStringLiteral(".dat");
    // Numbering starts at 2: with …-100000.dat taken the name becomes …-100000-2.dat, then -3 and
    // so on.
    for (int n = 2; QFile::exists(name); ++n)
        name = base + QStringLiteral("-%1.dat").arg(n);
    return name;
}

bool inUseElsewhere(const QString& path)
{
    if (!QFile::exists(path))
        return false;
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE. A file that cannot be opened counts as not in use.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    // A log nobody folded in stays beside the file, to go wherever the file goes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // In exclusive locking mode the first read takes the file for this connection alone,
    // which the engine refuses while any other connection has it open.
    const int code = sqlite3_exec(db,
        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master; "
        "COMMIT;",
        nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    // Anything else (a damaged file, say) is not a sign of another program.
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString buildingName(const QString& path)
{
    return path + QStringLiteral(".importing");
}

bool putInPlace(const QString& building, const QString& target, QString* error)
{
    // Companions still present mean the engine has not folded everything into the file, so
    // renaming the file alone would leave its data split.
    for (const QString& companion : companions(building)) {
        if (QFileInfo::exists(companion))
            return fail(
                error, QStringLiteral("新的数据库未能完整写回（%1 还在）。").arg(companion));
    }
    if (!flushToDisk(building, O_RDONLY))
        return fail(error, QStringLiteral("无法把新的数据库写到磁盘上（%1）。").arg(building));
    const QByteArray from = QFile::encodeName(building);
    const QByteArray to = QFile::encodeName(target);
    int why = 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        why = errno;
    // EINVAL here means a file system without RENAME_NOREPLACE. The existence check and a plain
    // rename then take its place, and an existing target still ends as EEXIST.
    if (why == EINVAL) { // a file system that cannot refuse to replace
        why = QFileInfo::exists(target) ? EEXIST : 0;
        if (why == 0 && std::rename(from.constData(), to.constData()) != 0)
            why = errno;
    }
    if (why == EEXIST)
        return fail(error,
            QStringLiteral("“%1”在此期间被别的程序建立了，新的数据库没有放到那里。").arg(target));
    if (why != 0)
        return fail(error,
            QStringLiteral("无法把新的数据库命名为“%1”（%2）。")
                .arg(target, QString::fromLocal8Bit(std::strerror(why))));
    // Syncing the folder makes the new name itself reach the disk. Its result does not change the
    // return value.
    flushToDisk(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace DatabaseFile
