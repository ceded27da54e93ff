#pragma once

#include <QString>
#include <vector>

// An INI file held in memory: sections of key=value lines, names compared without
// regard to case, the first spelling kept. Values keep their spaces; backslash,
// line breaks and "=" in names are escaped so any text survives a round trip.
//
// Several programs may share the file (two instances on one desk): a save takes the
// file's lock, reads it as it is on disk, changes only the keys set here since the last
// save, and replaces the file in one step, so nobody's values are lost or emptied. A read
// answers from the file as it is on disk now: another program's save is read again.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString* find(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    // Writes the keys set since the last save into the file. False when the file could not
    // be written; the keys are then tried again by the next save.
    bool save();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    using Sections = std::vector<Section>;
    struct Change {
        QString section;
        QString key;
        QString value;
    };

    static Sections parse(const QString& text);
    static QString format(const Sections& sections);
    static void setIn(
        Sections& sections, const QString& section, const QString& key, const QString& value);
    // Which version of the file is on disk: it is replaced whole by every save.
    struct Stamp {
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampOnDisk() const;
    Sections readFile(Stamp* stamp = nullptr) const;
    bool writeFile(const Sections& sections, Stamp* written) const;
    // Reads the file again when another program has replaced it.
    void refresh() const;

    QString m_path;
    mutable Sections m_sections;
    mutable Stamp m_stamp;
    std::vector<Change> m_unsaved;
};
