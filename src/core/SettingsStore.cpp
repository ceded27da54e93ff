/*
 * Keeps one IniFile per lower-cased application name, created on first use and kept for the life
 * of the store. Reads look the key up in that cached file. Writes set the value and save the file
 * at once. Only the first failed save of the run goes to the failure handler.
 */
#include "SettingsStore.h"

#include "IniFile.h"

#include <QStandardPaths>

SettingsStore::SettingsStore(QString folder)
    : m_folder(std::move(folder))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Morvane");
}

QString SettingsStore::filePath(const QString& app) const
{
    // Lower-cased, so "Morvane" and "morvane" are the same morvane.ini in the folder.
    return m_folder + u'/' + app.toLower() + QStringLiteral(".ini");
}

IniFile& SettingsStore::file(const QString& app) const
{
    const QString name = app.toLower();
    auto it = m_files.find(name);
    // m_files is mutable so that a const read can create the file object on first use.
    if (it == m_files.end())
        it = m_files.emplace(name, std::make_unique<IniFile>(filePath(app))).first;
    return *it->second;
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key,
    const QString& defaultText) const
{
    const QString* value = file(app).find(section, key);
    return value ? *value : defaultText;
}

bool SettingsStore::write(
    const QString& app, const QString& section, const QString& key, const QString& text)
{
    IniFile& ini = file(app);
    ini.set(section, key, text);
    if (ini.save())
        return true;
    // If no handler is set at the first failure, nothing is marked as told, and a later failure
    // reaches a handler set by then.
    if (!m_writeFailureTold && m_onWriteFailure) {
        m_writeFailureTold = true;
        m_onWriteFailure(m_folder);
    }
    return false;
}
