/*
 * Keeps a rotating set of database copies in one folder. make checks the folder, has the engine
 * write a checked copy under a temporary name, moves the current newest copy aside under a dated
 * name, puts the new copy in its place, and then prunes dated copies beyond the kept count.
 * olderCopies and newerThan share one pattern for dated names, so files that do not match it are
 * left out of the pruning. folderFor and keep turn the stored options into the folder and count
 * that make takes.
 */
#include "DatabaseBackup.h"

#include "Database.h"
#include "DatabaseFile.h"
#include "SettingKeys.h"
#include "SettingValue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

const QString DatabaseBackup::newestName = QStringLiteral("BackUp.dat");

namespace {

const QString stem = QStringLiteral("BackUp");

// Built once on first use. Group 1 is the fixed-width moment and group 2 the optional number that
// freeDatedName adds to a repeated moment.
const QRegularExpression& datedPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^BackUp-(\\d{8}-\\d{6})(?:-(\\d+))?\\.dat$"));
    return pattern;
}

// Newest first: by the moment in the name, then by the number added to a repeated moment.
bool newerThan(const QString& a, const QString& b)
{
    const auto ma = datedPattern().match(a);
    const auto mb = datedPattern().match(b);
    if (ma.captured(1) != mb.captured(1))
        return ma.captured(1) > mb.captured(1);
    return ma.captured(2).toInt() > mb.captured(2).toInt();
}

DbError checkFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return DbError::other(QStringLiteral("备份文件夹不存在"));
    if (!info.isDir())
        return DbError::other(QStringLiteral("备份路径不是文件夹"));
    if (!info.isWritable())
        return DbError::other(QStringLiteral("备份文件夹不可写"));
    return {};
}

} // namespace

QString DatabaseBackup::folderFor(const QString& chosen, const QString& databaseFile)
{
    return chosen.trimmed().isEmpty() ? QFileInfo(databaseFile).absolutePath() : chosen.trimmed();
}

QString DatabaseBackup::folderFor(const SettingsStore& settings, const QString& databaseFile)
{
    return folderFor(SettingKeys::backUpPath.read(settings), databaseFile);
}

int DatabaseBackup::keep(const SettingsStore& settings)
{
    // When toInt16 gives no value the default is used; a stored zero or negative count becomes 1.
    const auto stored = SettingValue::toInt16(SettingKeys::backUpKeep.read(settings));
    return stored ? std::max(1, int(*stored)) : defaultKeep;
}

DbError DatabaseBackup::make(
    Database& db, const QString& folder, int keep, const std::function<bool(int, int)>& progress)
{
    DbError error = checkFolder(folder);
    if (error.failed())
        return error;
    const QDir dir(folder);
    const QString newest = dir.filePath(newestName);
    const QString written = newest + QStringLiteral(".tmp");
    DatabaseFile::remove(written); // left by a run that ended half-way
    error = db.backupTo(written, progress);
    if (error.failed())
        return error;

    // The copy it replaces takes the moment it was written into its name.
    QString older;
    QString moveError;
    if (QFileInfo::exists(newest)) {
        // The replaced copy is named after its last change time, not the present moment, so its
        // dated name tells when that copy was made.
        older = DatabaseFile::freeDatedName(folder, stem, QFileInfo(newest).lastModified());
        if (!DatabaseFile::move(newest, older, &moveError)) {
            DatabaseFile::remove(written);
            return DbError::other(moveError);
        }
    }
    if (!DatabaseFile::move(written, newest, &moveError)) {
        DatabaseFile::remove(written);
        // Puts the previous copy back under the newest name so the folder looks as before.
        if (!older.isEmpty())
            DatabaseFile::move(older, newest);
        return DbError::other(moveError);
    }

    const QStringList copies = olderCopies(folder);
    // BackUp.dat counts toward keep, so keep-1 dated copies stay: with keep 10, every entry from
    // index 9 of the newest-first list is removed.
    for (qsizetype i = std::max(0, keep - 1); i < copies.size(); ++i)
        QFile::remove(dir.filePath(copies.at(i)));
    return {};
}

QString DatabaseBackup::failureMessage(const QString& folder, const DbError& error)
{
    return QStringLiteral("数据备份失败：%1。\n备份文件夹：%2\n数据库本身完好，未受影响。")
        .arg(error.text, QDir::toNativeSeparators(folder));
}

QStringList DatabaseBackup::olderCopies(const QString& folder)
{
    QStringList names;
    const QStringList all
        = QDir(folder).entryList({ stem + QStringLiteral("-*.dat") }, QDir::Files);
    for (const QString& name : all) {
        if (datedPattern().match(name).hasMatch())
            names << name;
    }
    std::sort(names.begin(), names.end(), newerThan);
    return names;
}
