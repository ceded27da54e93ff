#include "SqlDialect.h"

namespace SqlDialect {

QString readProbe()
{
    return QStringLiteral("SELECT count(*) FROM sqlite_master");
}

QStringList connectionSetup()
{
    // WAL with synchronous FULL: a saved row survives a crash or a power cut.
    // Reads from years of receipts go through memory-mapped pages and a larger cache,
    // not a system call per page.
    return { QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
        QStringLiteral("PRAGMA cache_size=-32768"), QStringLiteral("PRAGMA mmap_size=1073741824") };
}

QStringList closingStatements()
{
    return { QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") };
}

QString equalsIgnoringCase(const QString& column)
{
    return column + QStringLiteral(" = ? COLLATE NOCASE");
}

QString likeIgnoringCase(const QString& expression)
{
    return expression + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString inBoundList(const QString& column)
{
    return column + QStringLiteral(" IN (SELECT value FROM json_each(?))");
}

QString rowIdColumn()
{
    return QStringLiteral("rowid");
}

QString withoutIndex(const QString& table)
{
    return table + QStringLiteral(" NOT INDEXED");
}

QString dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString dateTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Digits at [from, from + count) of an ASCII text, or -1.
int number(const QString& text, int from, int count)
{
    if (text.size() < from + count)
        return -1;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// Read often (every charge shown), so parsed by hand rather than through a format string.
QDate dateFromText(const QString& text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    return QDate(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
}

QDateTime dateTimeFromText(const QString& text)
{
    const QDate date = dateFromText(text);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (text.size() >= 19 && text.at(10) == u' ')
        time = QTime(number(text, 11, 2), number(text, 14, 2), number(text, 17, 2));
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

} // namespace SqlDialect
