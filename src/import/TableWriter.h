#pragma once

#include "DbError.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Rows written into one table of the target, several to a statement. What the table keeps
// unique (an operator's ID and name, a category and its name, a catalogue item's number and
// name, a list set-up's section and key) is checked as the rows come: a damaged source can
// repeat one, and the refusal then names the table and the value in the clinic's words
// instead of the engine's index. Receipt numbers are left to the engine's index: a million
// of them are not held here.
class TableWriter {
public:
    // Rows per statement: few statements, well under either engine's limit of bound values.
    static constexpr int rowsPerInsert = 500;

    TableWriter(Database& db, const QString& table, const QStringList& columns);

    QString table() const { return m_table; }
    // Takes a row; a full stretch is written at once. A row repeating a unique value is
    // refused before anything more is written.
    DbError add(const QVariantList& values);
    // Writes the rows still waiting.
    DbError flush();
    // A stretch of rows whose values are ready, in order; written at once, unchecked.
    DbError write(const QVariantList& values, int rows);
    qint64 written() const { return m_written; }

private:
    struct UniqueKey {
        QList<int> columns; // positions in a row
        QString columnNames; // as the table calls them
        QString rule; // what the program cannot hold twice
        QSet<QString> seen;
    };

    Database& m_db;
    const QString m_table;
    const QString m_head;
    const QString m_one;
    QList<UniqueKey> m_keys;
    QVariantList m_values;
    int m_rows = 0;
    qint64 m_written = 0;
};
