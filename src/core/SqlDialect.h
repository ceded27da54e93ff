#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Everything that differs between database engines stands here, so that a shared
// server engine can later take the place of the local file.
namespace SqlDialect {

// How long a statement waits for another program that holds the file.
inline constexpr int busyTimeoutMs = 5000;

// A statement that reads the file, so a file that is no database fails at once.
QString readProbe();
// Statements run on every new connection (durability and locking).
QStringList connectionSetup();
// Statements run before the connection closes, so the file stands alone at rest.
QStringList closingStatements();

// The column that numbers a table's rows in the order they were written.
QString rowIdColumn();

// A text column compared with a bound value, letters without regard to their case.
QString equalsIgnoringCase(const QString& column);
// A text matched against a bound LIKE pattern escaped with "\", letters without regard to
// their case.
QString likeIgnoringCase(const QString& expression);

// A column whose value is one of a list of whole numbers bound as one text ("[1,5,9]").
QString inBoundList(const QString& column);

// The table, read in row order without any of its indexes (for a scan that stops early).
QString withoutIndex(const QString& table);

// Dates and times are stored as text that sorts and compares as dates.
QString dateText(QDate date);
QString dateTimeText(const QDateTime& moment);
QDate dateFromText(const QString& text);
QDateTime dateTimeFromText(const QString& text);

} // namespace SqlDialect
