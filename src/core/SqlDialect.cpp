#include "SqlDialect.h"

const SqlDialect& SqlDialect::of(Engine engine)
{
    static const SqlDialect file(Engine::File);
    static const SqlDialect server(Engine::Server);
    return engine == Engine::File ? file : server;
}

QString SqlDialect::schemaFolder() const
{
    return m_engine == Engine::File ? QStringLiteral(":/schema/schema/sqlite/")
                                    : QStringLiteral(":/schema/schema/postgresql/");
}

QString SqlDialect::readProbe() const
{
    return m_engine == Engine::File ? QStringLiteral("SELECT count(*) FROM sqlite_master")
                                    : QStringLiteral("SELECT 1");
}

QStringList SqlDialect::connectionSetup() const
{
    // WAL with synchronous FULL: a saved row survives a crash or a power cut. Reads from
    // years of receipts go through memory-mapped pages and a larger cache, not a system
    // call per page.
    // The server: a desk waits for another desk's save as long as for a busy file. A desk
    // reads a page or a few rows at a time, where starting parallel workers costs more than
    // the whole statement: it plans no parallel work.
    if (m_engine == Engine::File)
        return { QStringLiteral("PRAGMA journal_mode=WAL"),
            QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("PRAGMA cache_size=-32768"),
            QStringLiteral("PRAGMA mmap_size=1073741824") };
    return { QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs),
        QStringLiteral("SET max_parallel_workers_per_gather = 0") };
}

QStringList SqlDialect::closingStatements() const
{
    // The file stands alone at rest, without a write-ahead log beside it.
    if (m_engine == Engine::File)
        return { QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") };
    return {};
}

// Text columns on the server compare byte for byte (collation "C"), where lower() folds
// ASCII letters only, as the file's NOCASE and LIKE do. The server's names are indexed as
// lower(姓名), which these forms use.
QString SqlDialect::equalsIgnoringCase(const QString& column) const
{
    if (m_engine == Engine::File)
        return column + QStringLiteral(" = ? COLLATE NOCASE");
    return QStringLiteral("lower(%1) = lower(? COLLATE \"C\")").arg(column);
}

QString SqlDialect::likeIgnoringCase(const QString& expression) const
{
    // "+?" is the value itself, but not a pattern the engine could read while planning.
    return likePattern(
        expression, m_engine == Engine::File ? QStringLiteral("+?") : QStringLiteral("?"));
}

QString SqlDialect::likeByIndex(const QString& column) const
{
    return likePattern(column, QStringLiteral("?"));
}

QString SqlDialect::likePattern(const QString& expression, const QString& pattern) const
{
    if (m_engine == Engine::File)
        return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(expression, pattern);
    return QStringLiteral("lower(%1) LIKE lower(%2 COLLATE \"C\") ESCAPE '\\'")
        .arg(expression, pattern);
}

QString SqlDialect::rowIdAmong(const QString& rowIds) const
{
    if (m_engine == Engine::File)
        return QStringLiteral("rowid IN (%1)").arg(rowIds);
    return QStringLiteral("rowid = ANY (ARRAY(%1))").arg(rowIds);
}

QString SqlDialect::inBoundList(const QString& column) const
{
    if (m_engine == Engine::File)
        return column + QStringLiteral(" IN (SELECT value FROM json_each(?))");
    return column + QStringLiteral(" = ANY (CAST(translate(?, '[]', '{}') AS BIGINT[]))");
}

QString SqlDialect::lockingRead() const
{
    return m_engine == Engine::File ? QString() : QStringLiteral(" FOR UPDATE");
}

QString SqlDialect::withoutIndex(const QString& table) const
{
    // The server's planner takes no such hint; it weighs the order of the rows itself.
    return m_engine == Engine::File ? table + QStringLiteral(" NOT INDEXED") : table;
}

QString SqlDialect::tablesStatement() const
{
    if (m_engine == Engine::File)
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                              "AND name NOT LIKE 'sqlite%' ORDER BY rowid");
    return QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                          "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' "
                          "ORDER BY c.oid");
}

QString SqlDialect::columnsStatement() const
{
    if (m_engine == Engine::File)
        return QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    // Straight from the catalogue: information_schema.columns checks privileges on every
    // table of the database, and fails outright when another session drops one meanwhile.
    return QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = "
                          "a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                          "n.nspname = current_schema() AND c.relname = lower(?) AND "
                          "a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
}

QString SqlDialect::rowIdsFollowCopiedRows(const QString& table) const
{
    if (m_engine == Engine::File)
        return {};
    return QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), max(rowid)) "
                          "FROM %1 HAVING count(*) > 0")
        .arg(table);
}

QString SqlDialect::serverClock() const
{
    if (m_engine == Engine::File)
        return {};
    return QStringLiteral("SELECT floor(extract(epoch FROM clock_timestamp()) * 1000)");
}

QString SqlDialect::afterBulkCopy(const QStringList& tables) const
{
    // A file is this desk's alone: all of it.
    if (m_engine == Engine::File)
        return QStringLiteral("ANALYZE");
    // With the search tables the receipts' triggers filled along the way.
    return QStringLiteral("VACUUM ANALYZE ")
        + (tables + QStringList { QStringLiteral("jimian_grams"), QStringLiteral("jimian_days") })
              .join(QStringLiteral(", "));
}

QString SqlDialect::dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SqlDialect::dateTimeText(const QDateTime& moment)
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
QDate SqlDialect::dateFromText(const QString& text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    return QDate(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
}

QDateTime SqlDialect::dateTimeFromText(const QString& text)
{
    const QDate date = dateFromText(text);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (text.size() >= 19 && text.at(10) == u' ')
        time = QTime(number(text, 11, 2), number(text, 14, 2), number(text, 17, 2));
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

QString SqlDialect::schemaStepLock() const
{
    // The file: a write that changes nothing takes its write lock. The server: a number of
    // the program's own among its advisory locks.
    return m_engine == Engine::File ? QStringLiteral("UPDATE System SET Ver = Ver WHERE 0")
                                    : QStringLiteral("SELECT pg_advisory_xact_lock(20080315)");
}
