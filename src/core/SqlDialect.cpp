#include "SqlDialect.h"

#include <QSqlError>

namespace SqlDialect {

QString readProbe() { return QStringLiteral("SELECT count(*) FROM sqlite_master"); }

QStringList connectionSetup()
{
    // WAL with synchronous FULL: a saved row survives a crash or a power cut.
    return { QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
             QStringLiteral("PRAGMA busy_timeout=5000") };
}

QStringList closingStatements() { return { QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") }; }

bool isDuplicateKey(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    const bool constraint = code == QStringLiteral("19") || code == QStringLiteral("2067")
        || code == QStringLiteral("1555");
    const QString text = error.databaseText();
    return constraint
        && (text.contains(QStringLiteral("UNIQUE")) || text.contains(QStringLiteral("PRIMARY KEY")));
}

bool isNoSuchField(const QSqlError& error)
{
    return error.databaseText().contains(QStringLiteral("no such column"));
}

QString dateText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString dateTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDate dateFromText(const QString& text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime dateTimeFromText(const QString& text)
{
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(dateFromText(text), QTime(0, 0));
    return moment;
}

} // namespace SqlDialect
