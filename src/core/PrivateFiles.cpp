/*
 * Gives the program's private files and folders owner-only permissions through POSIX calls on the
 * path's encoded bytes; new files and folders get their mode as they are made, existing ones are
 * changed afterwards.
 */
#include "PrivateFiles.h"

#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

bool restrict(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

void restrictDatabase(const QString& path)
{
    restrict(path);
    for (const QString& companion : DatabaseFile::companions(path)) {
        if (QFileInfo::exists(companion))
            restrict(companion);
    }
}

bool createEmpty(const QString& path)
{
    // Made with its mode at once, so that no other user can open it in between.
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // O_EXCL fails when anything already has the name, so an existing file is never reused.
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool makeFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    // Recursion stops at the root, whose parent path is itself.
    if (parent != absolute && !makeFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(absolute).constData(), S_IRWXU) == 0
        || QFileInfo(absolute).isDir();
}

} // namespace PrivateFiles
