#pragma once

#include "CoreTestEnvironment.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

// Charges and files for the backup and restore tests.
namespace BackupFixture {

// Receipts numbered from first on, one a minute from 15 March 2008 08:00.
inline void addCharges(CoreTestEnvironment& env, int count, int first = 1)
{
    for (int i = first; i < first + count; ++i)
        env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 收费日期, 疫苗款, 合计) "
                               "VALUES (?, ?, ?, ?, ?)"),
            { 803150000 + i, QStringLiteral("儿童%1").arg(i),
                QStringLiteral("2008-03-15 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                i * 10000, i * 10000 });
}

// The receipts in a database file, read through a connection of the test's own (which
// takes in a write-ahead log beside the file); -1 when the file cannot be read.
inline qint64 receiptsIn(const QString& path)
{
    sqlite3* db = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM jimian", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Overwrites bytes of a file from offset on.
inline void overwrite(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace BackupFixture
