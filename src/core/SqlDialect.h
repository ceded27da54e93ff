#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Everything in the program's SQL that differs between the two engines stands here (and in
// the schema files, one folder per engine): the embedded file (SQLite) and a database
// server shared by several desks (PostgreSQL). A statement built from these pieces runs on
// either engine; the rest of the program does not know which one it talks to.
//
// What both engines share, and every statement keeps to: ? for each bound value; a column
// rowid that numbers the rows of jimian, XiangMu, Item, Sysuser and PrintSetup in the order
// they were written; names of tables and columns unquoted (the server folds ASCII letters
// to lower case, so a column comes back as "item1"; Row::indexOf ignores case); text
// compared byte for byte; dates as text yyyy-MM-dd and moments yyyy-MM-dd HH:mm:ss;
// amounts as whole numbers; INSERT … RETURNING rowid for the row just written;
// INSERT … ON CONFLICT (key) DO UPDATE SET x = excluded.x; a subquery in FROM named with AS.
class SqlDialect {
public:
    enum class Engine { File, Server };

    static const SqlDialect& of(Engine engine);
    Engine engine() const { return m_engine; }

    // How long a statement waits for another program (another desk) that holds what it
    // needs, before it gives up with the busy message.
    static constexpr int busyTimeoutMs = 5000;

    // The folder of the schema steps in the program's resources.
    QString schemaFolder() const;
    // A statement that reads the database, so a file that is no database fails at once.
    QString readProbe() const;
    // Statements run on every new connection.
    QStringList connectionSetup() const;
    // Statements run before the connection closes.
    QStringList closingStatements() const;

    // The column that numbers a table's rows in the order they were written.
    static QString rowIdColumn() { return QStringLiteral("rowid"); }

    // A text column compared with a bound value, ASCII letters without regard to their case.
    QString equalsIgnoringCase(const QString& column) const;
    // A text matched against a bound LIKE pattern escaped with "\", ASCII letters without
    // regard to their case.
    QString likeIgnoringCase(const QString& expression) const;
    // The same, for a pattern with a fixed beginning looked up in the column's index. The
    // file's engine then plans the statement again for every pattern bound, which for a
    // large statement costs more than running it: only these statements ask for that.
    QString likeByIndex(const QString& column) const;
    // A text matched against a pattern given by an expression, escaped as above.
    QString likePattern(const QString& expression, const QString& pattern) const;

    // A column whose value is one of a list of whole numbers bound as one text ("[1,5,9]").
    QString inBoundList(const QString& column) const;
    // The rows whose row id a subquery lists, the list read first and each row found by its
    // id: the server, left to choose, may walk every row looking each up in the list.
    QString rowIdAmong(const QString& rowIds) const;

    // The first statement of a schema step's transaction: it makes the steps of one desk
    // wait for another's.
    QString schemaStepLock() const;

    // How many rows the first stretch of a scan that stops early should check: a round trip
    // to a server costs as much as checking thousands of rows, a read of the file little.
    int firstScanRows() const { return m_engine == Engine::File ? 128 : 4096; }

    // Ends a statement that reads a row about to be changed: the server holds the row for
    // the transaction, so another desk's change waits instead of being overwritten. The
    // file needs nothing: one writer at a time.
    QString lockingRead() const;

    // A statement reading the server's clock, as milliseconds since 1970 (UTC); empty for the
    // file, whose desk's clock is the one there is.
    QString serverClock() const;

    // The table, read in row order without any of its indexes (for a scan that stops early).
    QString withoutIndex(const QString& table) const;

    // The database's own catalogue: its tables, and the columns of one (bound by name).
    QString tablesStatement() const;
    QString columnsStatement() const;
    // After rows were written with their row ids given (a copy of a database), new rows are
    // numbered after them; empty when the engine does that by itself.
    QString rowIdsFollowCopiedRows(const QString& table) const;
    // After a bulk copy into the tables named: the planner learns their new contents.
    // Only those: a server's other schemas are none of this desk's business, and may be
    // dropped by their owners meanwhile.
    QString afterBulkCopy(const QStringList& tables) const;

    // Dates and times are stored as text that sorts and compares as dates.
    static QString dateText(QDate date);
    static QString dateTimeText(const QDateTime& moment);
    static QDate dateFromText(const QString& text);
    static QDateTime dateTimeFromText(const QString& text);

private:
    explicit SqlDialect(Engine engine)
        : m_engine(engine)
    {
    }

    Engine m_engine;
};
