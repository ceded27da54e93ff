// bench-items FOLDER: the catalogue and the pricing dialog on the JiMian.dat in FOLDER
// (fill one with jimian-items), each action measured three ways in the same run:
//   Engine   the same SQL on the same file through the SQLite C API, every column of
//            every row found read;
//   Records  the program's record access (what the window asks of the database);
//   Window   the whole action in the window, the found list or the catalogue shown and
//            painted.
#include "AppContext.h"
#include "BenchSupport.h"
#include "CatalogueRecords.h"
#include "Clock.h"
#include "Database.h"
#include "ItemSearch.h"
#include "ProcessHeap.h"
#include "QuietPrompter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "fJMHuaJia.h"
#include "fXiangMu.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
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
    QHash<QByteArray, sqlite3_stmt*> statements;
};

World* world = nullptr;

// ---- the engine's own statements --------------------------------------------------------

// One query of a search: the condition and its one bound value.
struct Step {
    const char* condition;
    QByteArray value;
};

const char* const selectItems
    = "SELECT rowid,编号,名称,拼音码,单价,单位,费用归类,备注 FROM XiangMu ";

sqlite3_stmt* prepared(const QByteArray& sql)
{
    // Prepared once per text and kept, as the program's connection keeps its statements.
    sqlite3_stmt*& statement = world->statements[sql];
    if (!statement)
        sqlite3_prepare_v3(world->engine, sql.constData(), int(sql.size()),
            SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return statement;
}

// Steps through the rows of a statement reading every column; the count of rows.
int countRows(sqlite3_stmt* s)
{
    int rows = 0;
    qint64 checksum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        checksum += sqlite3_column_int64(s, 0) + sqlite3_column_int64(s, 4);
        for (int column : { 1, 2, 3, 5, 6, 7 })
            checksum += sqlite3_column_bytes(s, column);
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(checksum);
    return rows;
}

// Runs the steps until one finds rows; the rows found.
int engineSearch(const QList<Step>& steps)
{
    for (const Step& step : steps) {
        sqlite3_stmt* s
            = prepared(QByteArray(selectItems) + "WHERE " + step.condition + " ORDER BY rowid");
        sqlite3_bind_text(s, 1, step.value.constData(), int(step.value.size()), SQLITE_STATIC);
        if (const int rows = countRows(s))
            return rows;
    }
    return 0;
}

QList<Step> typingSteps(const QString& text)
{
    const QByteArray t = text.toUtf8();
    QList<Step> steps { { "编号 = ?", t }, { "拼音码 = ?", t }, { "名称 = ?", t },
        { "名称 LIKE ? ESCAPE '\\'", t + '%' } };
    if (text.size() >= 2)
        steps.append({ "名称 LIKE ? ESCAPE '\\'", '%' + t + '%' });
    return steps;
}

QList<Step> enterSteps(const QString& text)
{
    const QByteArray t = text.toUtf8();
    QList<Step> steps;
    if (text.size() == 1)
        steps << Step { "拼音码 LIKE ? ESCAPE '\\'", t + '%' }
              << Step { "编号 LIKE ? ESCAPE '\\'", t + '%' };
    else
        steps << Step { "拼音码 LIKE ? ESCAPE '\\'", '%' + t + '%' };
    steps << Step { "编号 = ?", t } << Step { "名称 = ?", t }
          << Step { "名称 LIKE ? ESCAPE '\\'", '%' + t + '%' }
          << Step { "编号 LIKE ? ESCAPE '\\'", '%' + t + '%' };
    return steps;
}

// The two searches of the pricing dialog: on every key typed, and on Enter.
struct Search {
    const char* name;
    QList<Step> (*steps)(const QString& text);
    Result<QList<qint64>> (ItemSearch::*records)(const QString& text);
    bool onEnter;
};

const Search typing { "Typing", typingSteps, &ItemSearch::whileTyping, false };
const Search enter { "Enter", enterSteps, &ItemSearch::onEnter, true };

void Search_Engine(benchmark::State& state, const Search& search, const QString& text)
{
    const QList<Step> steps = search.steps(text);
    int rows = 0;
    for (auto _ : state)
        rows = engineSearch(steps);
    state.counters["rows"] = rows;
}

void Search_Records(benchmark::State& state, const Search& search, const QString& text)
{
    ItemSearch items(world->db);
    for (auto _ : state)
        benchmark::DoNotOptimize((items.*search.records)(text));
}

// A key released in the input box: the live search, the found list and the drop list
// filled and painted. Enter with nothing chosen: the search, the lists filled, the first
// entry chosen and painted.
void Search_Window(benchmark::State& state, const Search& search, const QString& text)
{
    fJMHuaJia dialog(*world->ctx);
    dialog.show();
    QApplication::processEvents();
    auto* input = dialog.findChild<QLineEdit*>(QStringLiteral("txtEnter"));
    input->setText(text);
    for (auto _ : state) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        if (search.onEnter) {
            state.PauseTiming();
            input->setText(text);
            QApplication::sendEvent(input, &release); // drops the choice of the last search
            input->setFocus();
            state.ResumeTiming();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(input, &press);
        } else {
            QApplication::sendEvent(input, &release);
        }
        QApplication::processEvents();
    }
}

void OpenCatalogue_Engine(benchmark::State& state)
{
    int rows = 0;
    sqlite3_stmt* all = prepared(QByteArray(selectItems) + "ORDER BY rowid");
    for (auto _ : state)
        rows = countRows(all);
    state.counters["rows"] = rows;
}

void OpenCatalogue_Records(benchmark::State& state)
{
    for (auto _ : state) {
        CatalogueRecords records(world->db);
        benchmark::DoNotOptimize(records.load(QString()));
    }
}

// The catalogue for every item, shown and painted.
void OpenCatalogue_Window(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<fXiangMu>(*world->ctx, QString());
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The pricing dialog's first showing: its category tree of every item.
void OpenPricing_Window(benchmark::State& state)
{
    for (auto _ : state) {
        auto dialog = std::make_unique<fJMHuaJia>(*world->ctx);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ProcessHeap::keepFreedMemory(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv, "bench-items", "a JiMian.dat");
    if (folder.isEmpty())
        return 2;
    World w;
    world = &w;
    if (!openBenchDatabase(w.db, &w.engine, folder, SQLITE_OPEN_READONLY))
        return 1;
    const QString path = folder + QStringLiteral("/JiMian.dat");
    w.ctx = std::make_unique<AppContext>(w.db, w.settings, w.clock, w.prompter, w.sound, folder);
    const auto items = w.db.firstRow(QStringLiteral("SELECT count(*) FROM XiangMu")).value();
    printf("%s: %lld fee items\n", qPrintable(path),
        static_cast<long long>(items ? items->value(0).toLongLong() : 0));

    // What an operator types: a number, pinyin letters that find nothing while typing, the
    // start of a name, a name part found in hundreds of items and one found in thousands.
    const QList<std::tuple<const Search*, const char*, QString>> searches {
        { &typing, "number", QStringLiteral("YM00123") },
        { &typing, "letter", QStringLiteral("y") },
        { &typing, "pinyin", QStringLiteral("ygym") },
        { &typing, "name", QStringLiteral("乙肝") },
        { &typing, "common", QStringLiteral("疫苗") },
        { &enter, "letter", QStringLiteral("y") },
        { &enter, "pinyin", QStringLiteral("ygym") },
    };
    for (const auto& [search, label, text] : searches) {
        for (auto [way, fn] :
            { std::pair { "Engine", &Search_Engine }, std::pair { "Records", &Search_Records },
                std::pair { "Window", &Search_Window } }) {
            const QByteArray name = QByteArray(search->name) + '_' + label + '_' + way;
            benchmark::RegisterBenchmark(name.constData(),
                [fn = fn, search = search, text = text](
                    benchmark::State& state) { fn(state, *search, text); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("OpenCatalogue_Engine", OpenCatalogue_Engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenCatalogue_Records", OpenCatalogue_Records)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenCatalogue_Window", OpenCatalogue_Window)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenPricing_Window", OpenPricing_Window)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (sqlite3_stmt* statement : std::as_const(w.statements))
        sqlite3_finalize(statement);
    sqlite3_close(w.engine);
    benchmark::Shutdown();
    return 0;
}
