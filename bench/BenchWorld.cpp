/*
 * Holds the one BenchWorld the benchmarks share and builds everything around it, in the order
 * `run` keeps. `run` points `current` at a local world, opens the database (a folder's JiMian.dat
 * or a postgres address), builds the program's context and list windows, then learns facts of the
 * data. It then registers and runs the cases, and at the end deletes the receipts the saves added
 * and closes the connections. `Plan` prepares hand-written statements on the engine's own
 * connection and runs them. `add` names every case "ACTION/side", and `TableReporter` gathers
 * those names into a table setting the program's time beside the fastest plan.
 */
#include "BenchWorld.h"

#include "ChargeListSource.h"
#include "ChargeTable.h"
#include "FeeCategories.h"
#include "ProcessHeap.h"
#include "SchemaSteps.h"
#include "SearchGrams.h"
#include "SqlDialect.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace Bench {

namespace {

// Set only while `run` is inside its body; `world()` dereferences it without a check, so
// `world()`, `Plan`, `onEngine` and `add` may only be used between `current = &w` and `current =
// nullptr`.
BenchWorld* current = nullptr;

// ? becomes $1, $2 … for the server (no statement of the best plans holds a ? in a text).
QByteArray numberedPlaceholders(const QString& sql)
{
    // Works byte by byte on UTF-8: bytes of multi-byte characters are all 0x80 or above, so
    // Chinese column names never produce a false '?'. Example: "a = ? AND b = ?" becomes "a = $1
    // AND b = $2".
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    int number = 0;
    for (const char c : in) {
        if (c == '?')
            out += '$' + QByteArray::number(++number);
        else
            out += c;
    }
    return out;
}

// A failing query ends the process through qFatal; a query that returns no row gives an empty
// optional, which callers test before reading.
std::optional<Row> fact(const QString& sql, const QVariantList& values = {})
{
    Result<std::optional<Row>> row = world().db.firstRow(sql, values);
    if (row.failed())
        qFatal("%s: %s", qPrintable(sql), qPrintable(row.error().text));
    return std::move(row).value();
}

// The figures of the run by action: the engine's best plan and the program's parts.
struct Figures {
    QMap<QString, QMap<QString, double>> byAction; // action → side → microseconds
    QStringList actions; // in the order they ran
};

// Prints the console report as usual and also keeps each iteration run's time under its action and
// side, split from the "ACTION/side" name.
class TableReporter : public benchmark::ConsoleReporter {
public:
    explicit TableReporter(bool realTime)
        : m_realTime(realTime)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Errored runs and the aggregate rows that repetitions add (mean, median …) stay out
            // of the table.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const QStringList parts
                = QString::fromStdString(run.run_name.function_name).split(u'/');
            if (parts.size() < 2)
                continue;
            const double time = m_realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            // Adjusted time is in the run's own unit, so this converts it to microseconds: 2.5 in
            // milliseconds gives 2.5 × 1e6 / 1e3 = 2500 µs; under kMicrosecond the figure passes
            // unchanged.
            const double micro = time * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Only the first side of an action appends it, so the table keeps the order in which
            // the actions first ran.
            if (!m_figures.byAction.contains(parts.at(0)))
                m_figures.actions << parts.at(0);
            m_figures.byAction[parts.at(0)][parts.at(1)] = micro;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printf("\n%s time, µs: the program's whole action (window when measured, else records) "
               "beside the engine's best plan\n",
            m_realTime ? "real" : "CPU");
        printf("%-28s %12s %12s %12s %8s\n", "action", "plan", "records", "window", "ratio");
        for (const QString& action : std::as_const(m_figures.actions)) {
            // A copy, so the "plan" entry added below never changes the stored figures.
            QMap<QString, double> sides = m_figures.byAction[action];
            // The engine's best is the fastest of its plans.
            double plan = 0;
            // Every side whose name starts with "plan" counts, with 0 meaning none seen yet: plan
            // 12.0 and plan2 8.5 give 8.5.
            for (auto side = sides.cbegin(); side != sides.cend(); ++side) {
                if (side.key().startsWith(QStringLiteral("plan")) && (plan == 0 || *side < plan))
                    plan = *side;
            }
            if (plan > 0)
                sides[QStringLiteral("plan")] = plan;
            const auto shown = [&](const char* side) {
                return sides.contains(QLatin1String(side))
                    ? QString::number(sides.value(QLatin1String(side)), 'f', 1)
                    : QStringLiteral("-");
            };
            // The window's time when measured, else the records', else 0, which makes the ratio
            // "-". Example: window 30.0 against plan 8.5 gives 3.53.
            const double whole = sides.value(QStringLiteral("window"),
                sides.value(QStringLiteral("records"), 0));
            const QString ratio
                = plan > 0 && whole > 0 ? QString::number(whole / plan, 'f', 2) : QStringLiteral("-");
            printf("%-28s %12s %12s %12s %8s\n", qPrintable(action), qPrintable(shown("plan")),
                qPrintable(shown("records")), qPrintable(shown("window")), qPrintable(ratio));
        }
    }

private:
    bool m_realTime;
    Figures m_figures;
};

// Opens the database at the location and the engine's own connection beside it.
QString open(BenchWorld& w)
{
    // On a server the location itself is both the program's connection string and libpq's; the
    // schema is brought up to date before the engine's own connection opens.
    if (w.server) {
        if (const DbError error = w.db.open(w.location); error.failed())
            return error.text;
        if (const DbError error = SchemaSteps::applyPending(w.db); error.failed())
            return error.text;
        w.serverConnection = PQconnectdb(w.location.toUtf8().constData());
        if (PQstatus(w.serverConnection) != CONNECTION_OK)
            return QString::fromUtf8(PQerrorMessage(w.serverConnection));
        // The best plans read pages and a few rows: no parallel workers, as at a desk.
        PQclear(PQexec(w.serverConnection, "SET max_parallel_workers_per_gather = 0"));
        return {};
    }
    // A missing file is reported here instead of being handed to `db.open`.
    const QString path = w.location + QStringLiteral("/JiMian.dat");
    if (!QFile::exists(path))
        return path + QStringLiteral(": no such file");
    if (const DbError error = w.db.open(path); error.failed())
        return error.text;
    if (const DbError error = SchemaSteps::applyPending(w.db); error.failed())
        return error.text;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &w.engine, SQLITE_OPEN_READWRITE,
            nullptr)
        != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(w.engine));
    // The engine connection runs in WAL mode with full syncs; the result of this call is not
    // checked.
    sqlite3_exec(
        w.engine, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    return {};
}

// Needs `open` to have succeeded: every fact below is read through `w.db`.
void learnFacts(BenchWorld& w)
{
    QStringList columns;
    for (const ListColumn& column :
        ChargeListSource::allCharges(FeeCategories::load(w.db).valueOr(FeeCategories::unnamed()))
            .columns)
        columns << column.expression;
    w.columns = columns.join(u',');

    ChargeTable table(w.db);
    w.receipts = table.count().value();
    // 0 when the table is empty, which makes the middle lookup below start from row 0.
    w.lastRowAtStart = table.last().value() ? table.last().value()->rowId : 0;
    // The first receipt after half the last row id: with a last row of 10000, the row after 5000.
    // With none, the middle fields keep their defaults.
    if (const auto middle = table.after(w.lastRowAtStart / 2).value()) {
        w.middleRow = middle->rowId;
        w.middleNumber = middle->number;
        w.middleName = middle->name;
    }
    // Example: a middle name 张小明 gives 张*, 张小*, *明 and 小明.
    w.commonPrefix = w.middleName.left(1) + u'*';
    w.rarePrefix = w.middleName.left(2) + u'*';
    w.leadingWildcard = u'*' + w.middleName.right(1);
    w.twoCharacters = w.middleName.right(2);

    // Middle of the newest-first order; rows without a date are skipped, so the offset can pass
    // the end and leave both fields empty.
    if (const auto middle = fact(QStringLiteral("SELECT 收费日期, rowid FROM jimian WHERE 收费日期 "
                                                "IS NOT NULL ORDER BY 收费日期 DESC, rowid DESC "
                                                "LIMIT 1 OFFSET %1")
                                     .arg(w.receipts / 2))) {
        w.listMiddleMoment = middle->value(0).toString();
        w.listMiddleRow = middle->value(1).toLongLong();
    }
    // Oldest-first order with OFFSET 100, giving the 101st oldest receipt.
    if (const auto last = fact(QStringLiteral("SELECT 收费日期, rowid FROM jimian WHERE 收费日期 "
                                              "IS NOT NULL ORDER BY 收费日期, rowid LIMIT 1 "
                                              "OFFSET 100"))) {
        w.lastPageMoment = last->value(0).toString();
        w.lastPageRow = last->value(1).toLongLong();
    }
    if (const auto span = fact(QStringLiteral("SELECT min(day), max(day) FROM jimian_days WHERE receipts > 0"))) {
        w.firstDay = SqlDialect::dateFromText(span->value(0).toString());
        w.lastDay = SqlDialect::dateFromText(span->value(1).toString());
    }
    // Ties in receipts go to the latest day.
    if (const auto busiest = fact(QStringLiteral(
            "SELECT day FROM jimian_days ORDER BY receipts DESC, day DESC LIMIT 1")))
        w.busiestDay = SqlDialect::dateFromText(busiest->value(0).toString());
}

} // namespace

BenchWorld& world()
{
    return *current;
}

Plan::Plan(const QString& sql)
{
    BenchWorld& w = world();
    if (w.server) {
        // One counter for every Plan in the process, so each prepared statement gets a name
        // (plan1, plan2 …) that no other statement on the connection has.
        static int made = 0;
        m_name = "plan" + QByteArray::number(++made);
        PGresult* result = PQprepare(w.serverConnection, m_name.constData(),
            numberedPlaceholders(sql).constData(), 0, nullptr);
        // A failed preparation is printed but not fatal.
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            fprintf(stderr, "%s: %s", qPrintable(sql), PQerrorMessage(w.serverConnection));
        PQclear(result);
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept and reused across many runs.
    if (sqlite3_prepare_v3(w.engine, utf8.constData(), -1, SQLITE_PREPARE_PERSISTENT,
            &m_statement, nullptr)
        != SQLITE_OK)
        fprintf(stderr, "%s: %s\n", utf8.constData(), sqlite3_errmsg(w.engine));
}

// Server statements are deallocated by name, so a Plan must be destroyed before `run` calls
// PQfinish; the cases keep theirs as locals of the case function.
Plan::~Plan()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
    } else if (!m_name.isEmpty() && world().serverConnection) {
        PQclear(PQexec(world().serverConnection, ("DEALLOCATE " + m_name).constData()));
    }
}

namespace {

// Only integer types bind as numbers; doubles, booleans and everything else go through `toString`
// and bind as text.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

qint64 Plan::run(const QVariantList& values) const
{
    qint64 first = -1;
    if (m_statement) {
        sqlite3_stmt* s = m_statement;
        // SQLite parameters count from 1.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            if (value.isNull()) {
                sqlite3_bind_null(s, i + 1);
            } else if (isNumber(value)) {
                sqlite3_bind_int64(s, i + 1, value.toLongLong());
            } else {
                const QByteArray utf8 = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone at the end of
                // this block.
                sqlite3_bind_text(s, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
        }
        bool firstRow = true;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(s);
            for (int c = 0; c < columns; ++c) {
                // Asking for UTF-16 bytes makes SQLite convert each text to UTF-16.
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_bytes16(s, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
            }
            // Only column 0 of the first row is kept, as a whole number; a NULL there leaves -1.
            if (firstRow && columns > 0 && sqlite3_column_type(s, 0) != SQLITE_NULL)
                first = sqlite3_column_int64(s, 0);
            firstRow = false;
        }
        // Reset so the next `run` executes the statement from the start; every value is bound
        // again on each call.
        sqlite3_reset(s);
        return first;
    }
    // On a server every value goes as text and a null as a null pointer; `texts` keeps the bytes
    // alive until PQexecPrepared has sent them.
    QList<QByteArray> texts;
    std::vector<const char*> pointers;
    texts.reserve(values.size());
    for (const QVariant& value : values)
        texts << (value.isNull() ? QByteArray() : value.toString().toUtf8());
    for (int i = 0; i < values.size(); ++i)
        pointers.push_back(values.at(i).isNull() ? nullptr : texts.at(i).constData());
    PGconn* connection = world().serverConnection;
    PGresult* result = PQexecPrepared(connection, m_name.constData(), int(pointers.size()),
        pointers.data(), nullptr, nullptr, 0);
    // An error is only printed; the loop below then reads whatever rows the result holds.
    if (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK)
        fprintf(stderr, "%s", PQerrorMessage(connection));
    for (int row = 0; row < PQntuples(result); ++row) {
        for (int column = 0; column < PQnfields(result); ++column)
            benchmark::DoNotOptimize(PQgetvalue(result, row, column));
    }
    if (PQntuples(result) > 0 && PQnfields(result) > 0 && !PQgetisnull(result, 0, 0))
        first = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return first;
}

void add(const char* action, const char* side, Case run)
{
    const std::string name = std::string(action) + '/' + side;
    // The name is "ACTION/side", the form `TableReporter` splits on '/'.
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), run);
    b->Unit(benchmark::kMicrosecond);
    // On a server the work is the server's as much as the program's: its time is the time
    // that passes, not the time this process spends.
    if (world().server)
        b->UseRealTime();
}

int run(int argc, char* argv[], const char* program, const std::function<void()>& registerCases,
    const std::function<void()>& afterRun)
{
    // Set before QApplication exists, so windows open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ProcessHeap::keepFreedMemory(); // as the program does
    // Called before QApplication so the benchmark library strips its own flags: with
    // `--benchmark_filter=X /data`, argv[1] becomes "/data".
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr,
            "usage: %s [benchmark flags] LOCATION (a folder holding a JiMian.dat, or "
            "postgresql://USER@HOST:PORT/NAME)\n",
            program);
        return 2;
    }
    BenchWorld w;
    current = &w;
    w.location = QString::fromLocal8Bit(argv[1]);
    // Either scheme means a server; anything else is taken as a folder.
    w.server = w.location.startsWith(QStringLiteral("postgresql://"))
        || w.location.startsWith(QStringLiteral("postgres://"));
    if (const QString failure = open(w); !failure.isEmpty()) {
        fprintf(stderr, "%s: %s\n", qPrintable(w.location), qPrintable(failure));
        return 1;
    }
    // The context needs the open database; the list windows are then handed back to it, and that
    // link is cleared again before they are destroyed.
    w.ctx = std::make_unique<AppContext>(
        w.db, w.settings, w.clock, w.prompter, w.sound, w.scratch.path());
    w.ctx->counter.load();
    w.lists = std::make_unique<ListWindows>(*w.ctx, [](QWidget*) {});
    w.ctx->lists = w.lists.get();
    learnFacts(w);
    printf("%s: %lld receipts, %s … %s; middle receipt %lld, name %s; busiest day %s\n",
        qPrintable(w.location), static_cast<long long>(w.receipts),
        qPrintable(w.firstDay.toString(Qt::ISODate)), qPrintable(w.lastDay.toString(Qt::ISODate)),
        static_cast<long long>(w.middleNumber), qPrintable(w.middleName),
        qPrintable(w.busiestDay.toString(Qt::ISODate)));

    registerCases();
    // Real time on a server, matching `add`'s UseRealTime.
    TableReporter reporter(w.server);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (afterRun)
        afterRun();

    // Leave the data as it was: the receipts the saves added go again (their trail rows
    // stay, as every trail row does).
    (void)w.db.run(QStringLiteral("DELETE FROM jimian WHERE rowid > ?"), { w.lastRowAtStart });
    if (w.engine)
        sqlite3_close(w.engine);
    if (w.serverConnection)
        PQfinish(w.serverConnection);
    w.ctx->lists = nullptr;
    w.lists.reset();
    benchmark::Shutdown();
    current = nullptr;
    return 0;
}

QString nameLike()
{
    // On a server this is the same statement as `nameLikeByIndex`; only the file's form puts a
    // unary + before the bound pattern.
    return onEngine(QStringLiteral("姓名 LIKE +? ESCAPE '\\'"), nameLikeByIndex());
}

QString nameLikeByIndex()
{
    // The server form lowers both sides and takes the pattern in the "C" collation; both forms
    // escape with a backslash.
    return onEngine(QStringLiteral("姓名 LIKE ? ESCAPE '\\'"),
        QStringLiteral("lower(姓名) LIKE lower(? COLLATE \"C\") ESCAPE '\\'"));
}

namespace {

QString receiptsHolding(qint64 gram)
{
    // Rows holding this gram or the SearchGrams::longName gram.
    return QStringLiteral("SELECT row FROM jimian_grams WHERE gram IN (%1, %2)")
        .arg(gram)
        .arg(SearchGrams::longName);
}

QString amongRows(const QString& rows)
{
    // Only the listed rows, each checked against the name's LIKE pattern; the pattern is the
    // statement's one bound value.
    return readByRowId(rows) + QStringLiteral(" AND ") + nameLike();
}

} // namespace

QString readByRowId(const QString& rows)
{
    // The server turns the subquery into an array and matches each row id against it.
    return onEngine(QStringLiteral("rowid IN (%1)"), QStringLiteral("rowid = ANY (ARRAY(%1))"))
        .arg(rows);
}

QString holdingEvery(const QString& name)
{
    QStringList holding;
    for (const qint64 gram : SearchGrams::ofName(name))
        holding << receiptsHolding(gram);
    // INTERSECT keeps only the rows present in every gram's list.
    return amongRows(holding.join(QStringLiteral(" INTERSECT ")));
}

QString holdingRarest(const QString& name)
{
    qint64 rarest = SearchGrams::longName;
    qint64 fewest = -1;
    for (const qint64 gram : SearchGrams::ofName(name)) {
        // Counted now, while the statement is written, so the count never falls inside a measured
        // plan; a count always returns one row.
        const qint64 receipts
            = fact(QStringLiteral("SELECT count(*) FROM (%1) AS g").arg(receiptsHolding(gram)))
                  ->value(0)
                  .toLongLong();
        // Strictly fewer wins, so ties keep the earlier gram: counts 5000, 300 and 1200 choose the
        // second. A name with no grams falls back to longName.
        if (fewest < 0 || receipts < fewest) {
            rarest = gram;
            fewest = receipts;
        }
    }
    return amongRows(receiptsHolding(rarest));
}

} // namespace Bench
