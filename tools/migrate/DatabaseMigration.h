#pragma once

#include "DbError.h"

#include <QList>
#include <QString>
#include <functional>

class Database;

// Moves a clinic from its embedded file to a database server: every table of a JiMian.dat
// is copied into a server database that holds no receipts yet (made by jimian-initdb, or
// empty: its tables are made first), in one transaction. Before that transaction commits,
// the row count of every table and the sum of every amount column are compared on both
// sides, and so are the per-day totals the server builds from the copied receipts; on any
// difference nothing is kept. The file is only read.
namespace DatabaseMigration {

struct Sum {
    QString column;
    qint64 file = 0;
    qint64 server = 0;
};

struct TableCheck {
    QString table;
    QString counted = QStringLiteral("行"); // what fileRows and serverRows count
    qint64 fileRows = 0;
    qint64 serverRows = 0;
    QList<Sum> sums;
    bool matches() const;
};

struct Report {
    QList<TableCheck> tables;
    bool matches() const;
    // One line per table, for the person moving the clinic; the two sides named as given.
    QStringList lines(const QString& sourceSide = QStringLiteral("文件"),
        const QString& targetSide = QStringLiteral("服务器")) const;
};

// An amount in ten-thousandths as the reports print it, in yuan: two decimals, or all four
// where there are more than two ("6.00", "24.0001", "12.3450").
QString yuanText(qint64 units);

// Opens the server database at address, making its tables and first rows first when it is
// empty.
DbError openTarget(Database& target, const QString& address);

// Copies file into the server database at address. Refused, with nothing changed, when the
// file is in use or not a charge desk's database, or the server database holds receipts
// or is not empty and not a charge desk's. progress is told what is being done.
DbError run(const QString& file, const QString& address, Report& report,
    const std::function<void(const QString&)>& progress = {});

} // namespace DatabaseMigration
