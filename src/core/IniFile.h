#pragma once

#include <QString>
#include <vector>

// An INI file held in memory: sections of key=value lines, names compared without
// regard to case, the first spelling kept. Values keep their spaces; backslash,
// line breaks and "=" in names are escaped so any text survives a round trip.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString* find(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    // Replaces the file in one step (write a temporary file, then rename it).
    bool save() const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    void load();
    Section* section(const QString& name);

    QString m_path;
    std::vector<Section> m_sections;
    mutable bool m_folderMade = false;
};
