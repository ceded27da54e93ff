// bench-lists FOLDER: the list viewer on the JiMian.dat in FOLDER (fill one with
// jimian-fill), each action measured three ways in the same run:
//   Engine   the same rows read through the SQLite C API with the plan the index allows
//            (count from the block table, pages by the keys of the charge date index);
//   Records  the program's paging (ListPager and PageWalker), rows read, no window;
//   Window   the whole action in the viewer: rows read, page model filled, view laid out.
// Export compares the program's export of a 5000-row page with libxlsxwriter writing the
// same cells directly.
#include "AppContext.h"
#include "BenchSupport.h"
#include "ChargeListSource.h"
#include "Clock.h"
#include "Database.h"
#include "FeeCategories.h"
#include "ListExport.h"
#include "ListPageModel.h"
#include "ListPager.h"
#include "ListTable.h"
#include "ListWindows.h"
#include "PageWalker.h"
#include "QuietPrompter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "fPView.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

struct World {
    QString folder;
    QTemporaryDir scratch;
    Database db;
    SettingsStore settings { scratch.filePath(QStringLiteral("settings")) };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    sqlite3* engine = nullptr;
    ListSource charges;
    QString selectList; // the charge list's columns, as the engine reads them
    QString middleMoment;
    qint64 middleRow = 0;
};

World* world = nullptr;

struct Stmt : EngineStatement {
    explicit Stmt(const QString& sql)
        : EngineStatement(world->engine, sql)
    {
    }
};

// Steps through every row and reads every column, as a page is read.
qint64 readAll(sqlite3_stmt* s)
{
    return readRows(s);
}

QString pageAfter(const char* comparison, const char* direction)
{
    return QStringLiteral("SELECT 收费日期, rowid, %1 FROM jimian WHERE 收费日期 IS NOT NULL AND "
                          "(收费日期, rowid) %2 (?, ?) ORDER BY 收费日期 %3, rowid %3 LIMIT ?")
        .arg(world->selectList, QLatin1String(comparison), QLatin1String(direction));
}

void bindKey(sqlite3_stmt* s, int rows)
{
    const QByteArray moment = world->middleMoment.toUtf8();
    sqlite3_bind_text(s, 1, moment.constData(), int(moment.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, world->middleRow);
    sqlite3_bind_int(s, 3, rows);
}

// ---- opening the charge list: count and first page -----------------------------------

void Open_Engine(benchmark::State& state)
{
    Stmt count(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"));
    Stmt last(QStringLiteral("SELECT max(rowid) FROM jimian"));
    Stmt page(QStringLiteral("SELECT 收费日期, rowid, %1 FROM jimian WHERE 收费日期 IS NOT NULL "
                             "ORDER BY 收费日期 DESC, rowid DESC LIMIT 100")
                  .arg(world->selectList));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readAll(count.s));
        benchmark::DoNotOptimize(readAll(last.s));
        benchmark::DoNotOptimize(readAll(page.s));
    }
}

void Open_Records(benchmark::State& state)
{
    for (auto _ : state) {
        ListPager pager(world->db, world->charges);
        pager.open();
        PageWalker walker;
        walker.setPager(&pager);
        benchmark::DoNotOptimize(walker.fillFromStart());
    }
}

void Open_Window(benchmark::State& state)
{
    ListWindows lists(*world->ctx, {});
    for (auto _ : state)
        lists.showChargeList(); // count, first page, totals row
}

// ---- a page turn anywhere in the list ------------------------------------------------

void PageTurn_Engine(benchmark::State& state)
{
    Stmt forward(pageAfter("<", "DESC"));
    Stmt backward(pageAfter(">", "ASC"));
    bool ahead = true;
    for (auto _ : state) {
        sqlite3_stmt* s = ahead ? forward.s : backward.s;
        bindKey(s, 100);
        benchmark::DoNotOptimize(readAll(s));
        ahead = !ahead;
    }
}

ListRow middleRow()
{
    ListRow row;
    row.keys = { world->middleMoment, world->middleRow };
    return row;
}

void PageTurn_Records(benchmark::State& state)
{
    ListPager pager(world->db, world->charges);
    pager.open();
    const ListRow middle = middleRow();
    QList<ListRow> rows;
    bool ahead = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ahead ? pager.after(middle, 100, rows) : pager.before(middle, 100, rows));
        ahead = !ahead;
    }
}

void PageTurn_Window(benchmark::State& state)
{
    ListWindows lists(*world->ctx, {});
    lists.showChargeList();
    auto* next = lists.viewer().findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* previous = lists.viewer().findChild<QPushButton*>(QStringLiteral("cmdPre"));
    next->click();
    next->click();
    bool ahead = true;
    for (auto _ : state) {
        (ahead ? next : previous)->click();
        ahead = !ahead;
    }
}

// ---- a page of 5000 rows (全部, 行数 5000) ----------------------------------------------

void Page5000_Engine(benchmark::State& state)
{
    Stmt forward(pageAfter("<", "DESC"));
    for (auto _ : state) {
        bindKey(forward.s, 5000);
        benchmark::DoNotOptimize(readAll(forward.s));
    }
}

void Page5000_Records(benchmark::State& state)
{
    ListPager pager(world->db, world->charges);
    pager.open();
    const ListRow middle = middleRow();
    QList<ListRow> rows;
    for (auto _ : state)
        benchmark::DoNotOptimize(pager.after(middle, 5000, rows));
}

void Page5000_Window(benchmark::State& state)
{
    ListWindows lists(*world->ctx, {});
    lists.showChargeList();
    fPView& viewer = lists.viewer();
    for (auto _ : state) {
        state.PauseTiming();
        viewer.doFill(world->charges);
        state.ResumeTiming();
        world->prompter.nextInput = QStringLiteral("5000");
        viewer.findChild<QPushButton*>(QStringLiteral("cmdListCount"))->click();
    }
}

// ---- export of a 5000-row page ---------------------------------------------------------

ListTable page5000()
{
    ListWindows lists(*world->ctx, {});
    lists.showChargeList();
    world->prompter.nextInput = QStringLiteral("5000");
    lists.viewer().findChild<QPushButton*>(QStringLiteral("cmdListCount"))->click();
    return lists.viewer().shownTable();
}

void Export5000_LibraryAlone(benchmark::State& state)
{
    const ListTable table = page5000();
    const QByteArray path = world->scratch.filePath(QStringLiteral("raw.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook* workbook = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (int r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < table.titles.size(); ++c) {
                const QVariant value = table.values.at(r).value(c);
                if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
                    worksheet_write_number(
                        sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), nullptr);
                else if (value.isValid())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                        table.rows.at(r).at(c).toUtf8().constData(), nullptr);
            }
        }
        workbook_close(workbook);
    }
}

void Export5000_Xlsx(benchmark::State& state)
{
    const ListTable table = page5000();
    const QString path = world->scratch.filePath(QStringLiteral("list.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ListExport::write(path, QStringLiteral("门诊计免凭证列表"), table));
}

void Export5000_Csv(benchmark::State& state)
{
    const ListTable table = page5000();
    const QString path = world->scratch.filePath(QStringLiteral("list.csv"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ListExport::write(path, QStringLiteral("门诊计免凭证列表"), table));
}

void ShownTable5000(benchmark::State& state)
{
    ListWindows lists(*world->ctx, {});
    lists.showChargeList();
    world->prompter.nextInput = QStringLiteral("5000");
    lists.viewer().findChild<QPushButton*>(QStringLiteral("cmdListCount"))->click();
    for (auto _ : state)
        benchmark::DoNotOptimize(lists.viewer().shownTable());
}

// Memory while paging through a thousand pages: it must not grow with the pages read.
void reportMemoryWhilePaging()
{
    ListWindows lists(*world->ctx, {});
    lists.showChargeList();
    auto* next = lists.viewer().findChild<QPushButton*>(QStringLiteral("cmdNext"));
    const long before = residentKb("VmRSS:");
    for (int page = 0; page < 1000; ++page)
        next->click();
    const long after = residentKb("VmRSS:");
    printf("memory paging 1000 pages: before %ld kB, after %ld kB\n", before, after);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv, "bench-lists", "a JiMian.dat");
    if (folder.isEmpty())
        return 2;
    World w;
    world = &w;
    w.folder = folder;
    if (!openBenchDatabase(w.db, &w.engine, folder, SQLITE_OPEN_READONLY))
        return 1;
    const QString path = folder + QStringLiteral("/JiMian.dat");
    w.ctx = std::make_unique<AppContext>(
        w.db, w.settings, w.clock, w.prompter, w.sound, w.scratch.path());
    w.charges = ChargeListSource::allCharges(FeeCategories::load(w.db).value());
    QStringList columns;
    for (const ListColumn& column : w.charges.columns)
        columns << column.expression;
    w.selectList = columns.join(u',');
    Query middle = w.db.query(QStringLiteral(
        "SELECT 收费日期, rowid FROM jimian ORDER BY 收费日期 DESC, rowid DESC LIMIT 1 OFFSET "
        "(SELECT count(*) / 2 FROM jimian)"));
    if (middle.next()) {
        w.middleMoment = middle.text(0);
        w.middleRow = middle.int64(1);
    }
    printf("%s: middle of the list at %s (row %lld)\n", qPrintable(path),
        qPrintable(w.middleMoment), static_cast<long long>(w.middleRow));

    for (auto [name, fn] :
        std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> {
            { "Open_Engine", Open_Engine },
            { "Open_Records", Open_Records },
            { "Open_Window", Open_Window },
            { "PageTurn_Engine", PageTurn_Engine },
            { "PageTurn_Records", PageTurn_Records },
            { "PageTurn_Window", PageTurn_Window },
            { "Page5000_Engine", Page5000_Engine },
            { "Page5000_Records", Page5000_Records },
            { "Page5000_Window", Page5000_Window },
            { "ShownTable5000", ShownTable5000 },
            { "Export5000_LibraryAlone", Export5000_LibraryAlone },
            { "Export5000_Xlsx", Export5000_Xlsx },
            { "Export5000_Csv", Export5000_Csv },
        })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    reportMemoryWhilePaging();
    sqlite3_close(w.engine);
    benchmark::Shutdown();
    return 0;
}
