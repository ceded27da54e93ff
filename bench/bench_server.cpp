// bench-server ADDRESS: the program on a PostgreSQL server (postgresql://…, a database with
// 1,000,000 receipts moved there by jimian-migrate), each action measured two ways in the
// same run, over the same client library on the same connection kind:
//   Server   the server's best plan for the same answer, written by hand and run through
//            libpq directly (prepared once, values bound);
//   Records  what the program asks of the database for it (ChargeTable, ChargeNavigator,
//            ListPager, ChargeSearch, PeriodTotals).
// The charge window's moves, finds and saves, the list's page turns, the fragment searches
// and the year summary.
#include "AppContext.h"
#include "BenchCharges.h"
#include "BenchQueries.h"
#include "ChargeListSource.h"
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeSearch.h"
#include "ChargeTable.h"
#include "Clock.h"
#include "Database.h"
#include "FeeCategories.h"
#include "ListPager.h"
#include "PeriodTotals.h"
#include "QuietPrompter.h"
#include "ReceiptCounter.h"
#include "ReceiptWriter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "SqlDialect.h"
#include "fFind.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

struct World {
    QString address;
    QTemporaryDir scratch;
    Database db;
    SettingsStore settings { scratch.filePath(QStringLiteral("settings")) };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    PGconn* server = nullptr;
    QString columns; // the charge list's columns
    qint64 middleRow = 0;
    qint64 middleNumber = 0;
    QString middleName;
    QString middleMoment;
    QString commonPrefix; // the middle name's surname and *: thousands of matches
    QString rarePrefix; // its first two characters and *
    QString leadingWildcard; // * and its last character
    QString missingName = QStringLiteral("无此人甲乙");
    QString oneCharacter = QStringLiteral("李");
    QString twoCharacters;
    QString numberFragment = QStringLiteral("803");
    QDate firstDay;
    QDate lastDay;
    int summaryYear = 0;
    qint64 lastRowAtStart = 0;
};

World* world = nullptr;

// ---- the server through libpq directly -------------------------------------------------

// A statement prepared on the server once; each run binds text values and reads every value
// of every row, as the program does.
class Statement {
public:
    explicit Statement(const QString& sql)
        : m_name("b" + QByteArray::number(++count()))
    {
        PGresult* result
            = PQprepare(world->server, m_name.constData(), sql.toUtf8().constData(), 0, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            fprintf(stderr, "%s: %s", qPrintable(sql), PQerrorMessage(world->server));
        PQclear(result);
    }
    // The first value of the first row, as a whole number.
    qint64 run(const QList<QByteArray>& values = {}) const
    {
        std::vector<const char*> pointers;
        for (const QByteArray& value : values)
            pointers.push_back(value.constData());
        PGresult* result = PQexecPrepared(world->server, m_name.constData(), int(pointers.size()),
            pointers.data(), nullptr, nullptr, 0);
        qint64 first = -1;
        for (int row = 0; row < PQntuples(result); ++row) {
            for (int column = 0; column < PQnfields(result); ++column)
                benchmark::DoNotOptimize(PQgetvalue(result, row, column));
        }
        if (PQntuples(result) > 0 && !PQgetisnull(result, 0, 0))
            first = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
        PQclear(result);
        return first;
    }

private:
    static int& count()
    {
        static int made = 0;
        return made;
    }
    QByteArray m_name;
};

QByteArray text(const QString& value)
{
    return value.toUtf8();
}

QByteArray text(qint64 value)
{
    return QByteArray::number(value);
}

QString selectRow(const char* rest)
{
    return QStringLiteral(
               "SELECT rowid,单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,计免金,"
               "妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,"
               "Item8,Item9,合计 FROM jimian ")
        + QLatin1String(rest);
}

// ---- the charge window -------------------------------------------------------------------

void Open_Server(benchmark::State& state)
{
    const Statement count(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"));
    const Statement last(selectRow("ORDER BY rowid DESC LIMIT 1"));
    for (auto _ : state) {
        count.run();
        last.run();
    }
}

void Open_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    for (auto _ : state) {
        ChargeNavigator navigator(table);
        benchmark::DoNotOptimize(navigator.open());
    }
}

void Move_Server(benchmark::State& state)
{
    const Statement next(selectRow("WHERE rowid > $1 ORDER BY rowid LIMIT 1"));
    const Statement previous(selectRow("WHERE rowid < $1 ORDER BY rowid DESC LIMIT 1"));
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : previous).run({ text(world->middleRow + (forward ? 0 : 1)) });
        forward = !forward;
    }
}

void Move_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    ChargeNavigator navigator(table);
    navigator.moveTo(world->middleRow);
    bool forward = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(forward ? navigator.moveNext() : navigator.movePrevious());
        forward = !forward;
    }
}

// A find and, when found, the row and its place, as 定位 does.
void findServer(benchmark::State& state, const QString& findSql, const QByteArray& value)
{
    const Statement find(findSql);
    const Statement row(selectRow("WHERE rowid = $1"));
    const Statement position(
        QStringLiteral("SELECT (SELECT coalesce(sum(rows), 0) FROM jimian_blocks WHERE block < $1) "
                       "+ (SELECT count(*) FROM jimian WHERE rowid >= $2 AND rowid < $3)"));
    for (auto _ : state) {
        const qint64 rowId = find.run({ value });
        if (rowId <= 0)
            continue;
        row.run({ text(rowId) });
        position.run({ text(rowId / 1024), text(rowId / 1024 * 1024), text(rowId) });
    }
}

void findRecords(
    benchmark::State& state, const std::function<std::optional<qint64>(ChargeTable&)>& find)
{
    ChargeTable table(world->db);
    ChargeNavigator navigator(table);
    for (auto _ : state) {
        if (const auto rowId = find(table))
            benchmark::DoNotOptimize(navigator.moveTo(*rowId));
    }
}

const QString byNumber
    = QStringLiteral("SELECT rowid FROM jimian WHERE 单号 = $1 ORDER BY rowid LIMIT 1");
const QString byName = QStringLiteral(
    "SELECT rowid FROM jimian WHERE lower(姓名) = lower($1 COLLATE \"C\") ORDER BY rowid LIMIT 1");
// The two plans that can answer "the first match of a pattern in row order"; the server's
// best for a case is the faster of them.
const QString rowOrderScan = QStringLiteral("SELECT rowid FROM jimian WHERE lower(姓名) LIKE "
                                            "lower($1 COLLATE \"C\") ORDER BY rowid LIMIT 1");
const QString indexMinimum = QStringLiteral(
    "SELECT min(rowid) FROM jimian WHERE lower(姓名) LIKE lower($1 COLLATE \"C\")");

QByteArray pattern(const QString& typed)
{
    QString like = typed;
    return like.replace(u'*', u'%').toUtf8();
}

void FindNumber_Server(benchmark::State& state)
{
    findServer(state, byNumber, text(world->middleNumber));
}

void FindNumber_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findNumber(world->middleNumber); });
}

void FindName_Server(benchmark::State& state)
{
    findServer(state, byName, text(world->middleName));
}

void FindName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->middleName); });
}

void FindMissingName_Server(benchmark::State& state)
{
    findServer(state, byName, text(world->missingName));
}

void FindMissingName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->missingName); });
}

void FindCommonPrefix_ServerScan(benchmark::State& state)
{
    findServer(state, rowOrderScan, pattern(world->commonPrefix));
}

void FindCommonPrefix_ServerIndex(benchmark::State& state)
{
    findServer(state, indexMinimum, pattern(world->commonPrefix));
}

void FindCommonPrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->commonPrefix); });
}

void FindRarePrefix_ServerScan(benchmark::State& state)
{
    findServer(state, rowOrderScan, pattern(world->rarePrefix));
}

void FindRarePrefix_ServerIndex(benchmark::State& state)
{
    findServer(state, indexMinimum, pattern(world->rarePrefix));
}

void FindRarePrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->rarePrefix); });
}

void FindLeadingWildcard_ServerScan(benchmark::State& state)
{
    findServer(state, rowOrderScan, pattern(world->leadingWildcard));
}

void FindLeadingWildcard_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->leadingWildcard); });
}

// A new charge and its row of the trail, committed together: the server's best is one
// statement (every column bound, as the program binds them).
void Save_Server(benchmark::State& state)
{
    const Statement insert(QStringLiteral(
        "WITH c AS (INSERT INTO jimian (单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,"
        "计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9,"
        "合计,收费员,SaveToken) VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,"
        "$17,$18,$19,$20,$21,$22,$23,$24,$25) ON CONFLICT DO NOTHING RETURNING *) "
        "INSERT INTO CaoZuoJiLu (时间,操作员,操作,单号,姓名,疫苗款,计免金,妇幼金,接种证,出生证明,"
        "其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9,合计) SELECT 收费日期,收费员,"
        "'新增',单号,姓名,疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,"
        "Item6,Item7,Item8,Item9,合计 FROM c RETURNING 单号"));
    qint64 number = 9'000'000'000'000;
    qint64 token = 9'000'000'000'000;
    for (auto _ : state) {
        QList<QByteArray> values { text(number++), "测试", "测试父", "测试母", "男", "2008-01-01",
            "2026-12-12 10:00:00" };
        for (int column = 8; column <= 22; ++column)
            values << (column == 8 ? "355000" : "0");
        values << "355000"
               << "测试员" << text(token++);
        insert.run(values);
    }
}

// The program's save: the charge under a free number and its row of the trail, in one
// transaction (the route of 确定 on 修改, so that the desk's counter is stepped on in
// memory only: its settings file is on the desk's own disk, not the server).
void Save_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    ReceiptCounter counter(world->settings, world->clock);
    counter.setValue(500'000);
    ChargeSaver saver(table, counter);
    for (auto _ : state) {
        ChargeRecord record = sampleCharge(counter.number(), world->clock.now());
        record.saveToken = ChargeSaver::newSaveToken();
        benchmark::DoNotOptimize(
            saver.save(record, ChargeSaver::Route::ConfirmEdit, QStringLiteral("测试员")));
        counter.setValue(counter.value() + 1);
    }
}

// ---- the list viewer ---------------------------------------------------------------------

QString pageAfter(const char* comparison, const char* direction)
{
    return QStringLiteral("SELECT %1, rowid FROM jimian WHERE 收费日期 IS NOT NULL AND "
                          "(收费日期, rowid) %2 ($1, $2) ORDER BY 收费日期 %3, rowid %3 LIMIT $3")
        .arg(world->columns, QLatin1String(comparison), QLatin1String(direction));
}

void ListOpen_Server(benchmark::State& state)
{
    const Statement count(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"));
    const Statement last(QStringLiteral("SELECT max(rowid) FROM jimian"));
    const Statement page(QStringLiteral("SELECT %1, rowid FROM jimian WHERE 收费日期 IS NOT NULL "
                                        "ORDER BY 收费日期 DESC, rowid DESC LIMIT 100")
                             .arg(world->columns));
    for (auto _ : state) {
        count.run();
        last.run();
        page.run();
    }
}

void ListOpen_Records(benchmark::State& state)
{
    const ListSource charges = ChargeListSource::allCharges(FeeCategories::load(world->db).value());
    for (auto _ : state) {
        ListPager pager(world->db, charges);
        pager.open();
        QList<ListRow> rows;
        benchmark::DoNotOptimize(pager.first(100, rows));
    }
}

void PageTurn_Server(benchmark::State& state)
{
    const Statement forward(pageAfter("<", "DESC"));
    const Statement backward(pageAfter(">", "ASC"));
    bool ahead = true;
    for (auto _ : state) {
        (ahead ? forward : backward)
            .run({ text(world->middleMoment), text(world->middleRow), "100" });
        ahead = !ahead;
    }
}

void PageTurn_Records(benchmark::State& state)
{
    ListPager pager(
        world->db, ChargeListSource::allCharges(FeeCategories::load(world->db).value()));
    pager.open();
    ListRow middle;
    middle.keys = { world->middleMoment, world->middleRow };
    QList<ListRow> rows;
    bool ahead = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ahead ? pager.after(middle, 100, rows) : pager.before(middle, 100, rows));
        ahead = !ahead;
    }
}

// ---- the charge query and the summary ----------------------------------------------------

QString page(const QString& condition, int rows)
{
    return QStringLiteral(
        "SELECT %1 FROM jimian WHERE %2 ORDER BY 收费日期 DESC, rowid DESC LIMIT %3")
        .arg(world->columns, condition)
        .arg(rows);
}

const FeeCategories& categories()
{
    static const FeeCategories loaded = FeeCategories::load(world->db).value();
    return loaded;
}

void search(benchmark::State& state, const std::function<ListSource()>& make)
{
    readAsTheQueryWindow(state, world->db, make);
}

QByteArray code(const QString& character)
{
    return QByteArray::number(character.at(0).unicode());
}

void OneCharacter_Server(benchmark::State& state)
{
    // The character index alone counts them; the newest are found walking the date index.
    const Statement count(QStringLiteral("SELECT count(*) FROM jimian_grams WHERE gram = $1"));
    const Statement rows(page(QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram = $1 "
                                             "AND row = jimian.rowid)"),
        100));
    for (auto _ : state) {
        count.run({ code(world->oneCharacter) });
        rows.run({ code(world->oneCharacter) });
    }
}

void OneCharacter_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world->db, categories(), nameSearch(world->oneCharacter));
    });
}

void TwoCharacters_Server(benchmark::State& state)
{
    // The two characters' receipts matched in the index, then read and checked.
    const Statement rows(page(
        QStringLiteral("rowid IN (SELECT row FROM jimian_grams WHERE gram = $1 INTERSECT "
                       "SELECT row FROM jimian_grams WHERE gram = $2) AND lower(姓名) LIKE $3"),
        1000));
    for (auto _ : state)
        rows.run({ code(world->twoCharacters.left(1)), code(world->twoCharacters.right(1)),
            text(u'%' + world->twoCharacters + u'%') });
}

void TwoCharacters_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world->db, categories(), nameSearch(world->twoCharacters));
    });
}

void NumberFragment_Server(benchmark::State& state)
{
    const Statement count(QStringLiteral(
        "SELECT count(*) FROM jimian WHERE rowid IN (SELECT row FROM jimian_grams WHERE "
        "gram = $1) AND CAST(单号 AS TEXT) LIKE $2"));
    const Statement rows(
        page(QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram = $1 AND row = "
                            "jimian.rowid) AND CAST(单号 AS TEXT) LIKE $2"),
            100));
    const QByteArray gram = text(-1 - world->numberFragment.toLongLong());
    const QByteArray like = text(u'%' + world->numberFragment + u'%');
    for (auto _ : state) {
        count.run({ gram, like });
        rows.run({ gram, like });
    }
}

void NumberFragment_Records(benchmark::State& state)
{
    search(state, [] {
        ChargeSearchInput in;
        in.number = world->numberFragment;
        return ChargeSearch::fuzzy(world->db, categories(), in);
    });
}

void ExactName_Server(benchmark::State& state)
{
    const Statement rows(QStringLiteral("SELECT %1 FROM jimian WHERE lower(姓名) = lower($1 "
                                        "COLLATE \"C\") ORDER BY 收费日期, 单号 LIMIT 1000")
                             .arg(world->columns));
    for (auto _ : state)
        rows.run({ text(world->middleName) });
}

void ExactName_Records(benchmark::State& state)
{
    search(state,
        [] { return ChargeSearch::exact(world->db, categories(), nameSearch(world->middleName)); });
}

void AllYears_Server(benchmark::State& state)
{
    const Statement count(
        QStringLiteral("SELECT sum(receipts) FROM jimian_days WHERE day >= $1 AND day <= $2"));
    const Statement rows(page(QStringLiteral("收费日期 >= $1 AND 收费日期 <= $2"), 100));
    const QByteArray from = text(world->firstDay.toString(Qt::ISODate));
    const QByteArray to = text(world->lastDay.toString(Qt::ISODate));
    for (auto _ : state) {
        count.run({ from, to });
        rows.run({ from + " 00:00:00", to + " 23:59:59" });
    }
}

void AllYears_Records(benchmark::State& state)
{
    search(state, [] {
        ChargeSearchInput in;
        in.useDates = true;
        in.from = QDateTime(world->firstDay, QTime(0, 0));
        in.to = QDateTime(world->lastDay, QTime(23, 59));
        return ChargeSearch::fuzzy(world->db, categories(), in);
    });
}

void YearSummary_Server(benchmark::State& state)
{
    const Statement totals(QStringLiteral(
        "SELECT sum(receipts), sum(疫苗款), sum(计免金), sum(妇幼金), sum(接种证), sum(出生证明), "
        "sum(其它), sum(Item1), sum(Item2), sum(Item3), sum(Item4), sum(Item5), sum(Item6), "
        "sum(Item7), sum(Item8), sum(Item9), sum(合计) FROM jimian_days WHERE day >= $1 AND "
        "day <= $2"));
    const Statement days(QStringLiteral(
        "SELECT day, receipts, 合计 FROM jimian_days WHERE day >= $1 AND day <= $2"));
    const Statement rows(
        QStringLiteral("SELECT %1 FROM jimian WHERE 收费日期 >= $1 AND 收费日期 <= "
                       "$2 ORDER BY 收费日期, rowid LIMIT 100")
            .arg(world->columns));
    const QByteArray from = text(QStringLiteral("%1-01-01").arg(world->summaryYear));
    const QByteArray to = text(QStringLiteral("%1-12-31").arg(world->summaryYear));
    for (auto _ : state) {
        totals.run({ from, to });
        days.run({ from, to });
        rows.run({ from + " 00:00:00", to + " 23:59:59" });
    }
}

void YearSummary_Records(benchmark::State& state)
{
    const QDateTime from(QDate(world->summaryYear, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(world->summaryYear, 12, 31), QTime(23, 59, 59));
    for (auto _ : state) {
        ListSource source = ChargeListSource::make(categories(),
            QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"),
            { SqlDialect::dateTimeText(from), SqlDialect::dateTimeText(to) },
            { { QStringLiteral("收费日期"), false } });
        std::tie(source.countSql, source.countValues) = PeriodTotals::countStatement(from, to);
        ListPager pager(world->db, source);
        pager.open();
        QList<ListRow> rows;
        pager.first(100, rows);
        PeriodTotals totals(world->db, from, to);
        PeriodTotals::Sums sums;
        totals.sums(sums);
        QList<PeriodTotals::Day> days;
        totals.days(days);
        benchmark::DoNotOptimize(sums);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: bench-server [benchmark flags] postgresql://USER@HOST:PORT/NAME\n");
        return 2;
    }
    World w;
    world = &w;
    w.address = QString::fromLocal8Bit(argv[1]);
    if (const DbError error = w.db.open(w.address); error.failed()) {
        fprintf(stderr, "%s\n", qPrintable(error.text));
        return 1;
    }
    w.ctx = std::make_unique<AppContext>(
        w.db, w.settings, w.clock, w.prompter, w.sound, w.scratch.path());
    w.server = PQconnectdb(argv[1]);
    if (PQstatus(w.server) != CONNECTION_OK) {
        fprintf(stderr, "%s", PQerrorMessage(w.server));
        return 1;
    }
    // The best plans read pages and a few rows: no parallel workers, as at a desk.
    PQclear(PQexec(w.server, "SET max_parallel_workers_per_gather = 0"));
    QStringList columns;
    for (const ListColumn& column : ChargeListSource::allCharges(categories()).columns)
        columns << column.expression;
    w.columns = columns.join(u',');

    ChargeTable table(w.db);
    const qint64 rows = table.count();
    w.lastRowAtStart = table.last() ? table.last()->rowId : 0;
    const auto middle = table.after(w.lastRowAtStart / 2);
    if (middle) {
        w.middleRow = middle->rowId;
        w.middleNumber = middle->number;
        w.middleName = middle->name;
        w.middleMoment = SqlDialect::dateTimeText(middle->chargedAt);
    }
    w.commonPrefix = w.middleName.left(1) + u'*';
    w.rarePrefix = w.middleName.left(2) + u'*';
    w.leadingWildcard = u'*' + w.middleName.right(1);
    w.twoCharacters = w.middleName.right(2);
    const auto span = w.db.firstRow(QStringLiteral("SELECT min(day), max(day) FROM jimian_days")).value();
    w.firstDay = SqlDialect::dateFromText(span->value(0).toString());
    w.lastDay = SqlDialect::dateFromText(span->value(1).toString());
    w.summaryYear = w.lastDay.year() - 1;
    printf("%s: %lld receipts; middle receipt %lld, name %s; %s … %s\n", argv[1],
        static_cast<long long>(rows), static_cast<long long>(w.middleNumber),
        qPrintable(w.middleName), qPrintable(w.firstDay.toString(Qt::ISODate)),
        qPrintable(w.lastDay.toString(Qt::ISODate)));

    for (auto [name, fn] :
        std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> {
            { "Open_Server", Open_Server },
            { "Open_Records", Open_Records },
            { "Move_Server", Move_Server },
            { "Move_Records", Move_Records },
            { "FindNumber_Server", FindNumber_Server },
            { "FindNumber_Records", FindNumber_Records },
            { "FindName_Server", FindName_Server },
            { "FindName_Records", FindName_Records },
            { "FindMissingName_Server", FindMissingName_Server },
            { "FindMissingName_Records", FindMissingName_Records },
            { "FindCommonPrefix_ServerScan", FindCommonPrefix_ServerScan },
            { "FindCommonPrefix_ServerIndex", FindCommonPrefix_ServerIndex },
            { "FindCommonPrefix_Records", FindCommonPrefix_Records },
            { "FindRarePrefix_ServerScan", FindRarePrefix_ServerScan },
            { "FindRarePrefix_ServerIndex", FindRarePrefix_ServerIndex },
            { "FindRarePrefix_Records", FindRarePrefix_Records },
            { "FindLeadingWildcard_ServerScan", FindLeadingWildcard_ServerScan },
            { "FindLeadingWildcard_Records", FindLeadingWildcard_Records },
            { "Save_Server", Save_Server },
            { "Save_Records", Save_Records },
            { "ListOpen_Server", ListOpen_Server },
            { "ListOpen_Records", ListOpen_Records },
            { "PageTurn_Server", PageTurn_Server },
            { "PageTurn_Records", PageTurn_Records },
            { "OneCharacter_Server", OneCharacter_Server },
            { "OneCharacter_Records", OneCharacter_Records },
            { "TwoCharacters_Server", TwoCharacters_Server },
            { "TwoCharacters_Records", TwoCharacters_Records },
            { "NumberFragment_Server", NumberFragment_Server },
            { "NumberFragment_Records", NumberFragment_Records },
            { "ExactName_Server", ExactName_Server },
            { "ExactName_Records", ExactName_Records },
            { "AllYears_Server", AllYears_Server },
            { "AllYears_Records", AllYears_Records },
            { "YearSummary_Server", YearSummary_Server },
            { "YearSummary_Records", YearSummary_Records },
        })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();

    // Leave the database as it was: remove what the save benchmarks added.
    w.db.run(QStringLiteral("DELETE FROM jimian WHERE rowid > ?"), { w.lastRowAtStart });
    PQfinish(w.server);
    benchmark::Shutdown();
    return 0;
}
