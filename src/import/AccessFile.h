#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class AccessTable;

// An Access (Jet 3 or Jet 4) database file opened for reading through libmdb. Every value
// comes as the text libmdb gives: dates with four-digit years, Currency with its four
// decimals, yes/no as 1 or 0.
class AccessFile {
public:
    AccessFile();
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    // Empty on success, else why the file cannot be read (not a Jet file, cut short).
    QString open(const QString& path);
    QStringList tableNames() const;
    // The table of that name (matched without regard to case), or null.
    std::unique_ptr<AccessTable> table(const QString& name) const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

// One table read row by row from the start; the values of the current row stay valid
// until the next call of next().
class AccessTable {
public:
    ~AccessTable();
    AccessTable(const AccessTable&) = delete;
    AccessTable& operator=(const AccessTable&) = delete;

    QString name() const { return m_name; }
    QStringList columnNames() const { return m_columnNames; }
    // The column of that name, compared without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;
    // The number of rows the table's definition records, read before any row.
    qint64 storedRowCount() const;

    // The next row; false at the end of the table.
    bool next();
    bool isNull(int column) const { return m_columns[size_t(column)].null; }
    // The value as UTF-8 text; empty for null.
    QByteArray bytes(int column) const;
    QString text(int column) const { return QString::fromUtf8(bytes(column)); }
    // A text longer than the buffers hold was cut short in the current row.
    bool cutShort() const { return m_cutShort; }

private:
    friend class AccessFile;
    struct Definition;
    explicit AccessTable(std::unique_ptr<Definition> definition);

    struct Column {
        std::unique_ptr<char[]> buffer;
        int length = 0;
        bool null = false;
        bool isBoolean = false;
    };
    std::unique_ptr<Definition> m_definition;
    QString m_name;
    QStringList m_columnNames;
    std::vector<Column> m_columns;
    std::vector<unsigned char> m_fields; // room for libmdb's description of a row
    bool m_cutShort = false;
};
