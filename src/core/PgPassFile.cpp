/*
 * Writes the database client's password file. store builds the escaped host:port:database:user
 * key, keeps every other line of the existing file and appends the new line. It then replaces the
 * file in one step through QSaveFile, readable and writable by its owner only.
 */
#include "PgPassFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A field of a line: ':' and '\' are escaped with '\'.
QString field(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u':', QStringLiteral("\\:"));
    return escaped;
}

// The first four fields of a line as written, with their escapes, for comparison.
QString key(const QString& line)
{
    // Skips the character after each backslash, so an escaped colon is not counted. A line with
    // fewer than four separators gives an empty key and is kept.
    int colons = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\') {
            ++i;
        } else if (line.at(i) == u':' && ++colons == 4) {
            return line.left(i);
        }
    }
    return QString();
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

namespace PgPassFile {

QString path()
{
    const QString chosen = qEnvironmentVariable("PGPASSFILE");
    return chosen.isEmpty() ? QDir::home().filePath(QStringLiteral(".pgpass")) : chosen;
}

bool store(const QString& host, const QString& port, const QString& database, const QString& user,
    const QString& password, QString* error)
{
    // An empty port becomes an unescaped "*", so it stays the client's wildcard.
    const QString own
        = field(host.trimmed().isEmpty() ? QStringLiteral("localhost") : host.trimmed()) + u':'
        + (port.trimmed().isEmpty() ? QStringLiteral("*") : field(port.trimmed())) + u':'
        + field(database.trimmed()) + u':' + field(user.trimmed());

    QStringList lines;
    QFile existing(path());
    // A missing or unreadable file only means there are no old lines to keep.
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QString& line : QString::fromUtf8(existing.readAll()).split(u'\n')) {
            // Drops blank lines and any earlier line for the same four fields, so each server,
            // database and user has one password line.
            if (!line.isEmpty() && key(line) != own)
                lines << line;
        }
        existing.close();
    }
    lines << own + u':' + field(password);

    QSaveFile file(path());
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        // Restricts the temporary file before the password is written into it.
        file.setPermissions(ownerOnly);
        file.write((lines.join(u'\n') + u'\n').toUtf8());
        ok = file.commit();
    }
    // The client ignores a password file that others may read.
    if (ok)
        ok = QFile::setPermissions(path(), ownerOnly);
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace PgPassFile
