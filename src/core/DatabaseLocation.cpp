/*
 * Describes where the database lives: either a file path or a PostgreSQL connection address, told
 * apart only by the address prefix. The settings decide which one through fromSettings. For a
 * file, fileFacts gathers the settings and file-system facts, and filePath turns them into one
 * path, so the choice can be made from given facts. The read accessors ask the client library to
 * parse the stored address each time, falling back to its environment variables and defaults for
 * parts the address leaves out.
 */
#include "DatabaseLocation.h"

#include "InitSystem.h"
#include "SettingKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <libpq-fe.h>

namespace {

bool isServerAddress(const QString& text)
{
    return text.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

QString encoded(const QString& part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

// One option of the address as the client library reads it, or its default.
QString option(
    const QString& address, const char* keyword, const char* environment, const QString& fallback)
{
    // An address that does not parse gives a null list, the loop does nothing and the fallback is
    // used. If a keyword appears more than once, the last non-empty value wins.
    PQconninfoOption* options = PQconninfoParse(address.toUtf8().constData(), nullptr);
    QString value;
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0 && o->val && *o->val)
            value = QString::fromUtf8(o->val);
    }
    PQconninfoFree(options);
    if (value.isEmpty())
        value = *environment ? qEnvironmentVariable(environment, fallback) : fallback;
    return value;
}

} // namespace

DatabaseLocation DatabaseLocation::parse(const QString& text)
{
    DatabaseLocation location;
    location.m_server = isServerAddress(text);
    location.m_text = text;
    return location;
}

bool DatabaseLocation::carriesPassword() const
{
    return m_server && !option(m_text, "password", "", QString()).isEmpty();
}

DatabaseLocation DatabaseLocation::file(const QString& path)
{
    DatabaseLocation location;
    location.m_text = path;
    return location;
}

std::optional<QString> DatabaseLocation::unknownEngine(const SettingsStore& store)
{
    const QString engine = SettingKeys::databaseEngine.read(store).trimmed();
    // Empty counts as known, meaning the default engine. Names are compared after trimming and
    // without regard to case.
    if (engine.isEmpty() || engine.compare(u"SQLite", Qt::CaseInsensitive) == 0
        || engine.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return engine;
}

DatabaseLocation DatabaseLocation::fromSettings(
    const SettingsStore& store, const QString& programFolder)
{
    // Any value other than PostgreSQL, empty or unknown, falls back to the file.
    if (SettingKeys::databaseEngine.read(store).compare(u"PostgreSQL", Qt::CaseInsensitive) != 0)
        return file(filePath(fileFacts(store, programFolder)));
    return server(SettingKeys::databaseHost.read(store), SettingKeys::databasePort.read(store),
        SettingKeys::databaseName.read(store), SettingKeys::databaseUser.read(store));
}

DatabaseLocation DatabaseLocation::server(
    const QString& hostText, const QString& portText, const QString& name, const QString& userText)
{
    // Parts left empty are the client library's own defaults (its environment, the local
    // server).
    const QString user = userText.trimmed();
    const QString host = hostText.trimmed();
    const QString port = portText.trimmed();
    QString address = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        address += encoded(user) + u'@';
    address += encoded(host);
    if (!port.isEmpty())
        address += u':' + encoded(port);
    address += u'/' + encoded(name.trimmed());
    return parse(address);
}

bool DatabaseLocation::fileConfigured(const SettingsStore& store)
{
    return !SettingKeys::databaseFile.read(store).trimmed().isEmpty();
}

QString DatabaseLocation::userDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Morvane"));
}

DatabaseLocation::FileFacts DatabaseLocation::fileFacts(
    const SettingsStore& store, const QString& programFolder)
{
    FileFacts facts;
    facts.programFolder = programFolder;
    facts.configuredPath = SettingKeys::databaseFile.read(store).trimmed();
    facts.fileBesideProgram = QFileInfo::exists(databasePath(programFolder));
    facts.programFolderWritable = QFileInfo(programFolder).isWritable();
    facts.userDataFolder = userDataFolder();
    return facts;
}

QString DatabaseLocation::filePath(const FileFacts& facts)
{
    if (!facts.configuredPath.isEmpty()) {
        QString path = QDir::fromNativeSeparators(facts.configuredPath);
        // Only ~ alone or a leading ~/ is expanded. ~name stays as written and is then taken
        // relative to the home folder.
        if (path == u'~' || path.startsWith(QStringLiteral("~/")))
            path = QDir::homePath() + path.mid(1);
        // A relative path is the user's own, from the home folder, wherever the program is.
        path = QDir(QDir::homePath()).absoluteFilePath(path);
        // A trailing slash or an existing folder means the database goes inside it, at the path
        // databasePath gives for that folder.
        if (path.endsWith(u'/') || QFileInfo(path).isDir())
            return databasePath(path);
        return QDir::cleanPath(path);
    }
    const QString program = QDir::cleanPath(QDir::fromNativeSeparators(facts.programFolder));
    // Compares whole path segments, so /usr/bin counts but /usrlocal does not.
    const bool underUsr
        = program == QStringLiteral("/usr") || program.startsWith(QStringLiteral("/usr/"));
    // A file already beside the program is always used. Otherwise the program folder is used only
    // when it is writable and outside /usr: a writable /opt/desk gives that folder, while /usr/bin
    // gives the user data folder.
    if (facts.fileBesideProgram || (!underUsr && facts.programFolderWritable))
        return databasePath(facts.programFolder);
    return databasePath(facts.userDataFolder);
}

QString DatabaseLocation::displayText() const
{
    if (!m_server)
        return QDir::toNativeSeparators(m_text);
    return QStringLiteral("%1 @ %2").arg(databaseName(), serverText());
}

QString DatabaseLocation::host() const
{
    return option(m_text, "host", "PGHOST", QStringLiteral("localhost"));
}

QString DatabaseLocation::port() const
{
    return option(m_text, "port", "PGPORT", QStringLiteral("5432"));
}

QString DatabaseLocation::databaseName() const
{
    // With no database name anywhere, the user name is used, which itself comes from PGUSER and
    // then USER.
    return option(m_text, "dbname", "PGDATABASE", user());
}

QString DatabaseLocation::user() const
{
    return option(m_text, "user", "PGUSER", qEnvironmentVariable("USER"));
}

QString DatabaseLocation::serverText() const
{
    return host() + u':' + port();
}
