// bench-charge FOLDER: the charge window's interactive actions on the JiMian.dat in FOLDER
// (fill one with jimian-fill), each measured three ways in the same run:
//   Engine   the same SQL on the same file through the SQLite C API;
//   Records  the program's record access (what the window asks of the database);
//   Window   the whole action in the charge window, boxes refreshed (not painted).
#include "AppContext.h"
#include "BenchCharges.h"
#include "BenchSupport.h"
#include "ChargeNavigator.h"
#include "ChargeTable.h"
#include "Clock.h"
#include "Database.h"
#include "LikePattern.h"
#include "QuietPrompter.h"
#include "ReceiptWriter.h"
#include "SchemaSteps.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "fJM.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct World {
    QString folder;
    QTemporaryDir settingsFolder;
    Database db;
    SettingsStore settings { settingsFolder.path() };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    sqlite3* engine = nullptr;
    qint64 middleRow = 0;
    qint64 middleNumber = 0;
    QString middleName;
    qint64 lastRowAtStart = 0;
    // What 定位 is asked for besides the middle receipt: the cases that hurt.
    QString commonPrefix; // the middle name's surname and *: thousands of matches
    QString rarePrefix; // its first two characters and *: a few hundred or fewer
    QString leadingWildcard; // * and its last character: no index can help
    QString missingName = QStringLiteral("无此人甲乙");
    qint64 missingNumber = 999999999999;
};

World* world = nullptr;

// ---- the engine's own statements --------------------------------------------------------

struct Stmt : EngineStatement {
    Stmt(const char* sql)
        : EngineStatement(world->engine, QString::fromUtf8(sql))
    {
    }
};

const char* const selectRow
    = "SELECT rowid,单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,计免金,"
      "妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,"
      "Item8,Item9,合计 FROM jimian ";

// Steps a statement and reads every column of its first row, as the program does.
qint64 readRow(sqlite3_stmt* s)
{
    return readRows(s, 1);
}

qint64 readInt(sqlite3_stmt* s)
{
    const qint64 value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return value;
}

void Open_Engine(benchmark::State& state)
{
    Stmt count("SELECT coalesce(sum(rows), 0) FROM jimian_blocks");
    Stmt last((QByteArray(selectRow) + "ORDER BY rowid DESC LIMIT 1").constData());
    for (auto _ : state) {
        benchmark::DoNotOptimize(readInt(count.s));
        benchmark::DoNotOptimize(readRow(last.s));
    }
}

void Move_Engine(benchmark::State& state)
{
    Stmt next((QByteArray(selectRow) + "WHERE rowid > ? ORDER BY rowid LIMIT 1").constData());
    Stmt previous(
        (QByteArray(selectRow) + "WHERE rowid < ? ORDER BY rowid DESC LIMIT 1").constData());
    bool forward = true;
    for (auto _ : state) {
        sqlite3_stmt* s = forward ? next.s : previous.s;
        sqlite3_bind_int64(s, 1, world->middleRow + (forward ? 0 : 1));
        benchmark::DoNotOptimize(readRow(s));
        forward = !forward;
    }
}

void findEngine(
    benchmark::State& state, const char* findSql, const std::function<void(sqlite3_stmt*)>& bind)
{
    Stmt find(findSql);
    Stmt row((QByteArray(selectRow) + "WHERE rowid = ?").constData());
    Stmt position("SELECT (SELECT coalesce(sum(rows), 0) FROM jimian_blocks WHERE block < ?) + "
                  "(SELECT count(*) FROM jimian WHERE rowid >= ? AND rowid < ?)");
    for (auto _ : state) {
        bind(find.s);
        const qint64 rowId = readInt(find.s);
        if (rowId <= 0)
            continue; // not found: the window stays where it is
        sqlite3_bind_int64(row.s, 1, rowId);
        benchmark::DoNotOptimize(readRow(row.s));
        sqlite3_bind_int64(position.s, 1, rowId / 1024);
        sqlite3_bind_int64(position.s, 2, rowId / 1024 * 1024);
        sqlite3_bind_int64(position.s, 3, rowId);
        benchmark::DoNotOptimize(readInt(position.s));
    }
}

void FindNumber_Engine(benchmark::State& state)
{
    findEngine(state, "SELECT rowid FROM jimian WHERE 单号 = ? ORDER BY rowid LIMIT 1",
        [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, world->middleNumber); });
}

void findTextEngine(benchmark::State& state, const char* findSql, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    findEngine(state, findSql, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    });
}

const char* const exactName
    = "SELECT rowid FROM jimian WHERE 姓名 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1";
// The two plans that can answer "the first match of a pattern in row order"; the
// engine's best for a case is the faster of them.
const char* const rowOrderScan = "SELECT rowid FROM jimian NOT INDEXED WHERE 姓名 LIKE ? "
                                 "ESCAPE '\\' ORDER BY rowid LIMIT 1";
const char* const indexMinimum = "SELECT min(rowid) FROM jimian WHERE 姓名 LIKE ? ESCAPE '\\'";

void FindName_Engine(benchmark::State& state)
{
    findTextEngine(state, exactName, world->middleName);
}

void FindMissingName_Engine(benchmark::State& state)
{
    findTextEngine(state, exactName, world->missingName);
}

QString likePattern(const QString& typed)
{
    return LikePattern::fromOperatorPattern(typed);
}

void FindCommonPrefix_EngineScan(benchmark::State& state)
{
    findTextEngine(state, rowOrderScan, likePattern(world->commonPrefix));
}

void FindCommonPrefix_EngineIndex(benchmark::State& state)
{
    findTextEngine(state, indexMinimum, likePattern(world->commonPrefix));
}

void FindRarePrefix_EngineScan(benchmark::State& state)
{
    findTextEngine(state, rowOrderScan, likePattern(world->rarePrefix));
}

void FindRarePrefix_EngineIndex(benchmark::State& state)
{
    findTextEngine(state, indexMinimum, likePattern(world->rarePrefix));
}

void FindLeadingWildcard_EngineScan(benchmark::State& state)
{
    findTextEngine(state, rowOrderScan, likePattern(world->leadingWildcard));
}

// A leading wildcard and characters no receipt holds ("*无此人甲乙"): the character index
// finds the receipts holding all of them (none), and only those are checked.
void FindMissingWildcard_EngineIndex(benchmark::State& state)
{
    const QString typed = u'*' + world->missingName;
    QStringList holding;
    for (const QChar c : world->missingName)
        holding << QStringLiteral("SELECT row FROM jimian_grams WHERE gram IN (%1, 0)").arg(c.unicode());
    const QByteArray sql = (QStringLiteral("SELECT rowid FROM jimian WHERE rowid IN (")
        + holding.join(QStringLiteral(" INTERSECT "))
        + QStringLiteral(") AND 姓名 LIKE ? ESCAPE '\\' ORDER BY rowid LIMIT 1"))
                               .toUtf8();
    findTextEngine(state, sql.constData(), likePattern(typed));
}

void FindMissingNumber_Engine(benchmark::State& state)
{
    findEngine(state, "SELECT rowid FROM jimian WHERE 单号 = ? ORDER BY rowid LIMIT 1",
        [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, world->missingNumber); });
}

void Save_Engine(benchmark::State& state)
{
    Stmt insert("INSERT INTO jimian "
                "(单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,计免金,妇幼金,"
                "接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9,合计) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    qint64 number = 9'000'000'000'000;
    for (auto _ : state) {
        // Every column bound, as the program binds them.
        sqlite3_bind_int64(insert.s, 1, number++);
        sqlite3_bind_text(insert.s, 2, "测试", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 3, "测试父", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 4, "测试母", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 5, "男", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 6, "2008-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 7, "2026-12-12 10:00:00", -1, SQLITE_STATIC);
        for (int column = 8; column <= 22; ++column)
            sqlite3_bind_int64(insert.s, column, column == 8 ? 355000 : 0);
        sqlite3_bind_int64(insert.s, 23, 355000);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
    }
}

// ---- the program's record access --------------------------------------------------------

void Open_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    for (auto _ : state) {
        ChargeNavigator navigator(table);
        benchmark::DoNotOptimize(navigator.open());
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

// Finds and, when found, moves there, as 定位 does.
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

void FindNumber_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findNumber(world->middleNumber); });
}

void FindMissingNumber_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findNumber(world->missingNumber); });
}

void FindName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->middleName); });
}

void FindMissingName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->missingName); });
}

void FindCommonPrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->commonPrefix); });
}

void FindRarePrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->rarePrefix); });
}

void FindLeadingWildcard_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world->leadingWildcard); });
}

void FindMissingWildcard_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(u'*' + world->missingName); });
}

// The database work of a save: the new charge under a free number. The counter steps on
// in memory only; storing it is measured on its own (Save_CounterWrite).
void Save_Records(benchmark::State& state)
{
    ChargeTable table(world->db);
    ReceiptCounter& counter = world->ctx->counter;
    counter.setValue(500'000);
    for (auto _ : state) {
        ChargeRecord record = sampleCharge(counter.number(), world->clock.now());
        benchmark::DoNotOptimize(writeNewCharge(table, counter, record, {}));
        counter.setValue(counter.value() + 1);
    }
}

// Storing the counter in the settings after a save.
void Save_CounterWrite(benchmark::State& state)
{
    ReceiptCounter& counter = world->ctx->counter;
    for (auto _ : state)
        counter.advance();
}

void Save_RecordsWithoutCounter(benchmark::State& state)
{
    ChargeTable table(world->db);
    qint64 number = 8'000'000'000'000;
    for (auto _ : state) {
        ChargeRecord record;
        record.number = number++;
        record.name = QStringLiteral("测试");
        record.amounts[0] = Money::fromUnits(355000);
        record.total = record.amounts[0];
        record.chargedAt = world->clock.now();
        benchmark::DoNotOptimize(table.insert(record));
    }
}

// ---- the whole action in the window -----------------------------------------------------

void Open_Window(benchmark::State& state)
{
    for (auto _ : state) {
        fJM window(*world->ctx);
        benchmark::DoNotOptimize(&window);
    }
}

void Move_Window(benchmark::State& state)
{
    fJM window(*world->ctx);
    window.bFind(QString::number(world->middleNumber));
    auto* next = window.findChild<QToolButton*>(QStringLiteral("dtaNext"));
    auto* previous = window.findChild<QToolButton*>(QStringLiteral("dtaPrevious"));
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : previous)->click();
        forward = !forward;
    }
}

void FindNumber_Window(benchmark::State& state)
{
    fJM window(*world->ctx);
    const QString number = QString::number(world->middleNumber);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.bFind(number));
}

void findWindow(benchmark::State& state, const QString& typed)
{
    fJM window(*world->ctx);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.bFind(typed));
}

void FindName_Window(benchmark::State& state)
{
    findWindow(state, world->middleName);
}

void FindCommonPrefix_Window(benchmark::State& state)
{
    findWindow(state, world->commonPrefix);
}

void FindRarePrefix_Window(benchmark::State& state)
{
    findWindow(state, world->rarePrefix);
}

void FindLeadingWildcard_Window(benchmark::State& state)
{
    findWindow(state, world->leadingWildcard);
}

void Save_Window(benchmark::State& state)
{
    fJM window(*world->ctx);
    world->ctx->counter.setValue(700'000);
    auto* add = window.findChild<QPushButton*>(QStringLiteral("cmdNew"));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("cmdSave"));
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("txtMingCheng"));
    auto* vaccine = window.findChild<QLineEdit*>(QStringLiteral("txtYiMiao"));
    for (auto _ : state) {
        state.PauseTiming();
        add->click();
        name->setText(QStringLiteral("测试"));
        vaccine->setText(QStringLiteral("35.5"));
        state.ResumeTiming();
        save->click();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv, "bench-charge", "a JiMian.dat");
    if (folder.isEmpty())
        return 2;
    World w;
    world = &w;
    w.folder = folder;
    if (!openBenchDatabase(w.db, &w.engine, folder, SQLITE_OPEN_READWRITE))
        return 1;
    const QString path = folder + QStringLiteral("/JiMian.dat");
    w.ctx = std::make_unique<AppContext>(w.db, w.settings, w.clock, w.prompter, w.sound, w.folder);
    w.ctx->counter.load();
    sqlite3_exec(
        w.engine, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);

    ChargeTable table(w.db);
    const qint64 rows = table.count();
    w.lastRowAtStart = table.last() ? table.last()->rowId : 0;
    w.middleRow = qMax<qint64>(1, w.lastRowAtStart / 2);
    if (const auto middle = table.byRowId(w.middleRow)) {
        w.middleNumber = middle->number;
        w.middleName = middle->name;
    }
    w.commonPrefix = w.middleName.left(1) + u'*';
    w.rarePrefix = w.middleName.left(2) + u'*';
    w.leadingWildcard = u'*' + w.middleName.right(1);
    const long rssBefore = residentKb("VmRSS:");
    printf("%s: %lld receipts; middle receipt %lld, name %s; memory before %ld kB\n",
        qPrintable(path), static_cast<long long>(rows), static_cast<long long>(w.middleNumber),
        qPrintable(w.middleName), rssBefore);
    for (const QString& pattern : { w.commonPrefix, w.rarePrefix, w.leadingWildcard }) {
        Query matches = w.db.query(
            QStringLiteral("SELECT count(*) FROM jimian WHERE 姓名 LIKE ? ESCAPE '\\'"),
            { LikePattern::fromOperatorPattern(pattern) });
        matches.next();
        printf("  %s matches %lld receipts\n", qPrintable(pattern),
            static_cast<long long>(matches.int64(0)));
    }

    for (auto [name, fn] :
        std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> {
            { "Open_Engine", Open_Engine },
            { "Open_Records", Open_Records },
            { "Open_Window", Open_Window },
            { "Move_Engine", Move_Engine },
            { "Move_Records", Move_Records },
            { "Move_Window", Move_Window },
            { "FindNumber_Engine", FindNumber_Engine },
            { "FindNumber_Records", FindNumber_Records },
            { "FindNumber_Window", FindNumber_Window },
            { "FindName_Engine", FindName_Engine },
            { "FindName_Records", FindName_Records },
            { "FindName_Window", FindName_Window },
            { "FindMissingNumber_Engine", FindMissingNumber_Engine },
            { "FindMissingNumber_Records", FindMissingNumber_Records },
            { "FindMissingName_Engine", FindMissingName_Engine },
            { "FindMissingName_Records", FindMissingName_Records },
            { "FindCommonPrefix_EngineScan", FindCommonPrefix_EngineScan },
            { "FindCommonPrefix_EngineIndex", FindCommonPrefix_EngineIndex },
            { "FindCommonPrefix_Records", FindCommonPrefix_Records },
            { "FindCommonPrefix_Window", FindCommonPrefix_Window },
            { "FindRarePrefix_EngineScan", FindRarePrefix_EngineScan },
            { "FindRarePrefix_EngineIndex", FindRarePrefix_EngineIndex },
            { "FindRarePrefix_Records", FindRarePrefix_Records },
            { "FindRarePrefix_Window", FindRarePrefix_Window },
            { "FindLeadingWildcard_EngineScan", FindLeadingWildcard_EngineScan },
            { "FindLeadingWildcard_Records", FindLeadingWildcard_Records },
            { "FindLeadingWildcard_Window", FindLeadingWildcard_Window },
            { "FindMissingWildcard_EngineIndex", FindMissingWildcard_EngineIndex },
            { "FindMissingWildcard_Records", FindMissingWildcard_Records },
            { "Save_Engine", Save_Engine },
            { "Save_Records", Save_Records },
            { "Save_CounterWrite", Save_CounterWrite },
            { "Save_RecordsWithoutCounter", Save_RecordsWithoutCounter },
            { "Save_Window", Save_Window },
        })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();

    printf("memory: now %ld kB, peak %ld kB\n", residentKb("VmRSS:"), residentKb("VmHWM:"));
    // Leave the file as it was: remove what the save benchmarks added.
    w.db.run(QStringLiteral("DELETE FROM jimian WHERE rowid > ?"), { w.lastRowAtStart });
    sqlite3_close(w.engine);
    benchmark::Shutdown();
    return 0;
}
