// bench-cash FOLDER: the day's close and the save with its trail row, on the JiMian.dat in
// FOLDER (a copy: the file is upgraded to the current schema and, when its trail is empty,
// given one: a 新增 row for every receipt under one of three operators, an edit for every
// 40th and a deletion for every 97th). Each figure stands beside the engine's own time
// for the same statements on the same file through the SQLite C API:
//   DayClose_*           the whole desk's close of the busiest day
//   DayCloseOperator_*   one operator's close of that day
//   Save_*               a new receipt: the insert alone (as before the trail), and the
//                        insert with its trail row in one transaction
#include "AppContext.h"
#include "BenchSupport.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "Clock.h"
#include "Database.h"
#include "DayCloseReader.h"
#include "DayCloseReport.h"
#include "FeeCategories.h"
#include "QuietPrompter.h"
#include "SchemaSteps.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "SqlDialect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct World {
    QTemporaryDir settingsFolder;
    Database db;
    SettingsStore settings { settingsFolder.path() };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    sqlite3* engine = nullptr;
    QDate day; // the day with the most receipts
    QString operatorName; // the operator with the most trail rows on that day
    qint64 lastRowAtStart = 0;
    qint64 nextNumber = 9'000'000'000'000; // receipt numbers of the saves, none taken
};

World* world = nullptr;

// The moment of every save benchmarked: far from the file's receipts, so the trail rows of
// these saves (which stay) never enter the day closed.
const char* const saveMoment = "2099-01-01 10:00:00";

const char* const amountFields = "疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,"
                                 "Item4,Item5,Item6,Item7,Item8,Item9,合计";

// A trail as a desk that used it from its first receipt would have.
QString fillTrail(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    const QString amounts = QString::fromUtf8(amountFields);
    const QString before = u'原' + amounts.split(u',').join(QStringLiteral(",原"));
    const QString insert
        = QStringLiteral("INSERT INTO CaoZuoJiLu (时间,操作员,操作,单号,姓名,%1,%2) ")
              .arg(before, amounts);
    const QString editedAmounts
        = QStringLiteral("疫苗款 + 100000") + amounts.mid(amounts.indexOf(u','));
    const QString editedTotal
        = editedAmounts.left(editedAmounts.lastIndexOf(u',')) + QStringLiteral(",合计 + 100000");
    const QString nothing = QStringLiteral("NULL,").repeated(16).chopped(1);
    Database::Transaction transaction(db);
    const QString statements[] = {
        insert
            + QStringLiteral(
                "SELECT 收费日期,'收费员' || (rowid % 3),'新增',单号,姓名,%1,%2 FROM jimian "
                "ORDER BY rowid")
                  .arg(nothing, amounts),
        insert
            + QStringLiteral(
                "SELECT datetime(收费日期,'+10 minutes'),'收费员' || (rowid % 3),'修改',"
                "单号,姓名,%1,%2 FROM jimian WHERE rowid % 40 = 0")
                  .arg(amounts, editedTotal),
        insert
            + QStringLiteral(
                "SELECT datetime(收费日期,'+20 minutes'),'收费员' || (rowid % 3),'删除',"
                "单号,姓名,%1,%2 FROM jimian WHERE rowid % 97 = 0")
                  .arg(amounts, nothing),
    };
    for (const QString& statement : statements) {
        const DbError error = db.run(statement);
        if (error.failed())
            return error.text;
    }
    const DbError error = transaction.commit();
    printf("  trail filled in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return error.text;
}

// ---- the engine's own statements --------------------------------------------------------

struct Stmt : EngineStatement {
    explicit Stmt(const QString& sql)
        : EngineStatement(world->engine, sql)
    {
    }
    void bind(int index, const QString& value) { text(index, value); }
};

// The close's two statements: the day's takings, then its edits and deletions.
QString closeStatement(bool takings, bool byOperator)
{
    const QString amounts = QString::fromUtf8(amountFields);
    const QString where = QStringLiteral(" FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ?")
        + (byOperator ? QStringLiteral(" AND 操作员 = ?") : QString());
    if (takings)
        return QStringLiteral("SELECT count(*),sum(")
            + amounts.split(u',').join(QStringLiteral("),sum(")) + u')' + where
            + QStringLiteral(" AND 操作 = '新增'");
    return QStringLiteral("SELECT 时间,操作,操作员,单号,姓名,原")
        + amounts.split(u',').join(QStringLiteral(",原")) + u',' + amounts + where
        + QStringLiteral(" AND 操作 <> '新增' ORDER BY 时间,rowid");
}

void closeEngine(benchmark::State& state, bool byOperator)
{
    Stmt takings(closeStatement(true, byOperator));
    Stmt changes(closeStatement(false, byOperator));
    const QString from = world->day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const QString to = world->day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    for (auto _ : state) {
        for (Stmt* statement : { &takings, &changes }) {
            statement->bind(1, from);
            statement->bind(2, to);
            if (byOperator)
                statement->bind(3, world->operatorName);
            benchmark::DoNotOptimize(readRows(statement->s));
        }
    }
}

void DayClose_Engine(benchmark::State& state)
{
    closeEngine(state, false);
}

void DayCloseOperator_Engine(benchmark::State& state)
{
    closeEngine(state, true);
}

void Save_Engine(benchmark::State& state)
{
    Stmt insert(QStringLiteral("INSERT INTO jimian (单号,姓名,收费日期,%1,收费员) "
                               "VALUES (?,'测试','%2',?,0,0,0,0,0,0,0,0,0,0,0,0,0,0,?,"
                               "'收费员1')")
                    .arg(QString::fromUtf8(amountFields), QLatin1String(saveMoment)));
    for (auto _ : state) {
        sqlite3_bind_int64(insert.s, 1, world->nextNumber++);
        sqlite3_bind_int64(insert.s, 2, 355000);
        sqlite3_bind_int64(insert.s, 3, 355000);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
    }
}

// The same insert, and the trail row, in one transaction.
void Save_EngineWithTrail(benchmark::State& state)
{
    Stmt begin(QStringLiteral("BEGIN"));
    Stmt commit(QStringLiteral("COMMIT"));
    Stmt insert(QStringLiteral("INSERT INTO jimian (单号,姓名,收费日期,%1,收费员) "
                               "VALUES (?,'测试','%2',?,0,0,0,0,0,0,0,0,0,0,0,0,0,0,?,"
                               "'收费员1')")
                    .arg(QString::fromUtf8(amountFields), QLatin1String(saveMoment)));
    Stmt trail(QStringLiteral("INSERT INTO CaoZuoJiLu (时间,操作员,操作,单号,姓名,%1) "
                              "VALUES ('%2','收费员1','新增',?,'测试',?,0,0,0,0,0,"
                              "0,0,0,0,0,0,0,0,0,?)")
                   .arg(QString::fromUtf8(amountFields), QLatin1String(saveMoment)));
    for (auto _ : state) {
        const qint64 number = world->nextNumber++;
        sqlite3_step(begin.s);
        sqlite3_reset(begin.s);
        for (sqlite3_stmt* s : { insert.s, trail.s }) {
            sqlite3_bind_int64(s, 1, number);
            sqlite3_bind_int64(s, 2, 355000);
            sqlite3_bind_int64(s, 3, 355000);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_step(commit.s);
        sqlite3_reset(commit.s);
    }
}

// ---- the program ------------------------------------------------------------------------

void DayClose_Records(benchmark::State& state)
{
    DayCloseReader reader(world->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(world->day, std::nullopt));
}

void DayCloseOperator_Records(benchmark::State& state)
{
    DayCloseReader reader(world->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(world->day, world->operatorName));
}

// What 预览 and 打印 build before drawing: the close read and laid out as a table.
void DayClose_Report(benchmark::State& state)
{
    DayCloseReader reader(world->db);
    for (auto _ : state) {
        const FeeCategories categories = FeeCategories::load(world->db).value();
        benchmark::DoNotOptimize(
            DayCloseReport::table(reader.read(world->day, std::nullopt).value(), categories));
    }
}

ChargeRecord newReceipt(qint64 number)
{
    ChargeRecord record;
    record.number = number;
    record.name = QStringLiteral("测试");
    for (auto& amount : record.amounts)
        amount = Money();
    record.amounts[0] = Money::fromUnits(355000);
    record.total = record.amounts[0];
    record.chargedAt = SqlDialect::dateTimeFromText(QLatin1String(saveMoment));
    return record;
}

// A save as it was before the trail: the insert alone, and the counter stored.
void Save_RecordsWithoutTrail(benchmark::State& state)
{
    ChargeTable table(world->db);
    for (auto _ : state) {
        ChargeRecord record = newReceipt(world->nextNumber++);
        benchmark::DoNotOptimize(table.insert(record));
        world->ctx->counter.advance();
    }
}

// A save now: a free number, the receipt and its trail row in one transaction, the counter
// stored.
void Save_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    ChargeSaver saver(table, world->ctx->counter);
    for (auto _ : state) {
        ChargeRecord record = newReceipt(world->nextNumber++);
        benchmark::DoNotOptimize(saver.save(record, ChargeSaver::Route::Save, world->operatorName));
    }
}

// The day with the most receipts of the file.
QDate busiestDay(Database& db)
{
    const auto row = db.firstRow(QStringLiteral("SELECT substr(收费日期, 1, 10) AS day FROM jimian "
                                                "WHERE 收费日期 < ? GROUP BY day "
                                                "ORDER BY count(*) DESC LIMIT 1"),
        { QString::fromLatin1(saveMoment) }).value();
    return row ? QDate::fromString(row->value(0).toString(), QStringLiteral("yyyy-MM-dd"))
               : QDate();
}

// The operator with the most rows in the trail of that day, whatever the file calls them.
QString busiestOperator(Database& db, QDate day)
{
    const auto row = db.firstRow(
        QStringLiteral("SELECT 操作员 FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ? "
                       "GROUP BY 操作员 ORDER BY count(*) DESC LIMIT 1"),
        { day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
            day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")) }).value();
    return row ? row->value(0).toString() : QString();
}

void printPlan(const QString& sql)
{
    Stmt plan(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (sqlite3_step(plan.s) == SQLITE_ROW)
        printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan.s, 3)));
}

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr,
            "usage: bench-cash [benchmark flags] FOLDER (holding a copy of a JiMian.dat)\n");
        return 2;
    }
    World w;
    world = &w;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString path = folder + QStringLiteral("/JiMian.dat");
    DbError error = w.db.open(path);
    if (!error.failed())
        error = SchemaSteps::applyPending(w.db);
    QString failure = error.text;
    if (failure.isEmpty()
        && w.db.firstRow(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")).value()->value(0).toLongLong()
            == 0)
        failure = fillTrail(w.db);
    if (!failure.isEmpty()) {
        fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(failure));
        return 1;
    }
    w.ctx = std::make_unique<AppContext>(w.db, w.settings, w.clock, w.prompter, w.sound, folder);
    w.ctx->counter.load();
    sqlite3_open_v2(QFile::encodeName(path).constData(), &w.engine, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(
        w.engine, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    w.day = busiestDay(w.db);
    w.operatorName = busiestOperator(w.db, w.day);
    w.lastRowAtStart
        = w.db.firstRow(QStringLiteral("SELECT max(rowid) FROM jimian")).value()->value(0).toLongLong();

    const QVariantList day { w.day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
        w.day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")) };
    const QVariantList dayOfOperator = QVariantList(day) << QVariant(w.operatorName);
    const auto count = [&](const char* condition, const QVariantList& values) {
        return w.db
            .firstRow(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ?")
                    + QString::fromUtf8(condition),
                values).value()
            ->value(0)
            .toLongLong();
    };
    printf("%s: %lld receipts, %lld trail rows; busiest day %s: %lld trail rows, %lld of %s\n",
        qPrintable(path), static_cast<long long>(w.lastRowAtStart),
        static_cast<long long>(count(" OR 1", day)), qPrintable(w.day.toString(Qt::ISODate)),
        static_cast<long long>(count("", day)),
        static_cast<long long>(count(" AND 操作员 = ?", dayOfOperator)),
        qPrintable(w.operatorName));
    for (bool byOperator : { false, true })
        for (bool takings : { true, false }) {
            printf("  plan, %s %s:\n", byOperator ? "operator" : "desk",
                takings ? "takings" : "changes");
            printPlan(closeStatement(takings, byOperator));
        }

    for (auto [name, fn] :
        std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> {
            { "DayClose_Engine", DayClose_Engine },
            { "DayClose_Records", DayClose_Records },
            { "DayClose_Report", DayClose_Report },
            { "DayCloseOperator_Engine", DayCloseOperator_Engine },
            { "DayCloseOperator_Records", DayCloseOperator_Records },
            { "Save_Engine", Save_Engine },
            { "Save_RecordsWithoutTrail", Save_RecordsWithoutTrail },
            { "Save_EngineWithTrail", Save_EngineWithTrail },
            { "Save_Records", Save_Records },
        })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();

    // The receipts the saves added go again; their trail rows stay, as every trail row does.
    w.db.run(QStringLiteral("DELETE FROM jimian WHERE rowid > ?"), { w.lastRowAtStart });
    sqlite3_close(w.engine);
    benchmark::Shutdown();
    return 0;
}
