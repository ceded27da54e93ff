#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>

class IniFile;

// The per-user settings store: one INI file per application name in one folder.
// Application, section and key names are matched without regard to case, as the
// stored settings of earlier runs may spell them either way ("system"/"System").
class SettingsStore {
public:
    explicit SettingsStore(QString folder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or defaultText when the key is missing.
    QString read(const QString& app, const QString& section, const QString& key,
        const QString& defaultText) const;
    // Creates or replaces the value and writes the file at once. False when the file
    // could not be written (the value is still kept for this run).
    bool write(const QString& app, const QString& section, const QString& key, const QString& text);
    // Told the folder the first time a write fails in this run, so the operator learns
    // once that settings are not being kept.
    void setWriteFailureHandler(std::function<void(const QString& folder)> handler)
    {
        m_onWriteFailure = std::move(handler);
    }

    QString folder() const { return m_folder; }
    QString filePath(const QString& app) const;

    // ~/.config/Morvane (or the XDG config folder of the user).
    static QString defaultFolder();

private:
    IniFile& file(const QString& app) const;

    QString m_folder;
    std::function<void(const QString&)> m_onWriteFailure;
    bool m_writeFailureTold = false;
    mutable std::map<QString, std::unique_ptr<IniFile>> m_files;
};
