/*
 * Chooses the folder an export starts in and records the folder of each finished export in the
 * settings.
 */
#include "ExportFolder.h"

#include "SettingKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ExportFolder {

QString current(const SettingsStore& settings)
{
    const QString last = SettingKeys::exportFolder.read(settings).trimmed();
    // A remembered path that is no longer a directory is passed over; documents come next, the
    // home folder last.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString proposedPath(const SettingsStore& settings, const QString& fileName)
{
    return QDir(current(settings)).filePath(fileName);
}

void remember(SettingsStore& settings, const QString& exportedFile)
{
    const QString folder = QFileInfo(exportedFile).absolutePath();
    // Writes only on a change, so repeated exports to one folder leave the setting alone.
    if (folder != SettingKeys::exportFolder.read(settings))
        SettingKeys::exportFolder.write(settings, folder);
}

} // namespace ExportFolder
