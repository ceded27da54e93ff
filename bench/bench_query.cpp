// bench-query FOLDER: the charge query and the period summary on the JiMian.dat in FOLDER
// (1,000,000 receipts from jimian-fill, brought up to date by the program), each case
// measured three ways in the same run:
//   Engine   the engine's best plan for the same answer (how many, and the first page or
//            every hit up to 1000), written by hand against the same file and its indexes;
//   Records  what the query window asks of the database (ChargeSearch, ListPager);
//   Window   the whole button press: the search, and the list filled (or the viewer opened).
#include "AppContext.h"
#include "BenchQueries.h"
#include "BenchSupport.h"
#include "ChargeListSource.h"
#include "ChargeSearch.h"
#include "Clock.h"
#include "Database.h"
#include "FeeCategories.h"
#include "ListPager.h"
#include "ListWindows.h"
#include "PeriodTotals.h"
#include "QuietPrompter.h"
#include "SchemaSteps.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "fFind.h"
#include "fTongJi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct World {
    QTemporaryDir scratch;
    Database db;
    SettingsStore settings { scratch.filePath(QStringLiteral("settings")) };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ListWindows> lists;
    sqlite3* engine = nullptr;
    QString columns; // the charge list's columns, as the engine reads them
    QString oneCharacter = QStringLiteral("李");
    QString twoCharacters;
    QString numberFragment = QStringLiteral("803");
    QString exactName;
    QDate tenYearsFrom;
    QDate tenYearsTo;
    int summaryYear = 0;
};

World* world = nullptr;

struct Stmt : EngineStatement {
    explicit Stmt(const QString& sql)
        : EngineStatement(world->engine, sql)
    {
    }
};

QString page(const QString& condition, int rows)
{
    return QStringLiteral(
        "SELECT %1 FROM jimian WHERE %2 ORDER BY 收费日期 DESC, rowid DESC LIMIT %3")
        .arg(world->columns, condition)
        .arg(rows);
}

// ---- the engine: how many, then the rows the window shows -------------------------------

void OneCharacter_Engine(benchmark::State& state)
{
    // The character index alone counts them; the newest are found walking the date index,
    // each receipt looked up in the character index.
    Stmt count(QStringLiteral("SELECT count(*) FROM jimian_grams WHERE gram = unicode(?)"));
    Stmt rows(page(QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram = unicode(?) "
                                  "AND row = jimian.rowid)"),
        100));
    for (auto _ : state) {
        count.text(1, world->oneCharacter).readAll();
        rows.text(1, world->oneCharacter).readAll();
    }
}

void TwoCharacters_Engine(benchmark::State& state)
{
    // The two characters' receipts matched in the index, then read and checked.
    Stmt rows(page(
        QStringLiteral("rowid IN (SELECT row FROM jimian_grams WHERE gram = unicode(?) INTERSECT "
                       "SELECT row FROM jimian_grams WHERE gram = unicode(?)) AND 姓名 LIKE ?"),
        1000));
    for (auto _ : state)
        rows.text(1, world->twoCharacters.left(1))
            .text(2, world->twoCharacters.right(1))
            .text(3, u'%' + world->twoCharacters + u'%')
            .readAll();
}

void NumberFragment_Engine(benchmark::State& state)
{
    Stmt count(QStringLiteral(
        "SELECT count(*) FROM jimian WHERE rowid IN (SELECT row FROM jimian_grams WHERE "
        "gram = ?) AND CAST(单号 AS TEXT) LIKE ?"));
    Stmt rows(page(QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram = ? AND row = "
                                  "jimian.rowid) AND CAST(单号 AS TEXT) LIKE ?"),
        100));
    const qint64 gram = -1 - world->numberFragment.toLongLong();
    const QString pattern = u'%' + world->numberFragment + u'%';
    for (auto _ : state) {
        count.number(1, gram).text(2, pattern).readAll();
        rows.number(1, gram).text(2, pattern).readAll();
    }
}

void ExactName_Engine(benchmark::State& state)
{
    Stmt rows(QStringLiteral(
        "SELECT %1 FROM jimian WHERE 姓名 = ? COLLATE NOCASE ORDER BY 收费日期, 单号 LIMIT 1000")
                  .arg(world->columns));
    for (auto _ : state)
        rows.text(1, world->exactName).readAll();
}

void TenYears_Engine(benchmark::State& state)
{
    Stmt count(QStringLiteral("SELECT sum(receipts) FROM jimian_days WHERE day >= ? AND day <= ?"));
    Stmt rows(page(QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"), 100));
    const QString from = world->tenYearsFrom.toString(Qt::ISODate);
    const QString to = world->tenYearsTo.toString(Qt::ISODate);
    for (auto _ : state) {
        count.text(1, from).text(2, to).readAll();
        rows.text(1, from + QStringLiteral(" 00:00:00"))
            .text(2, to + QStringLiteral(" 23:59:59"))
            .readAll();
    }
}

void YearSummary_Engine(benchmark::State& state)
{
    Stmt totals(
        QStringLiteral("SELECT sum(receipts), sum(疫苗款), sum(计免金), sum(妇幼金), sum(接种证), "
                       "sum(出生证明), sum(其它), sum(Item1), sum(Item2), sum(Item3), sum(Item4), "
                       "sum(Item5), sum(Item6), sum(Item7), sum(Item8), sum(Item9), sum(合计) "
                       "FROM jimian_days WHERE day >= ? AND day <= ?"));
    Stmt days(
        QStringLiteral("SELECT day, receipts, 合计 FROM jimian_days WHERE day >= ? AND day <= ?"));
    Stmt rows(QStringLiteral(
        "SELECT %1 FROM jimian WHERE 收费日期 >= ? AND 收费日期 <= ? ORDER BY 收费日期, "
        "rowid LIMIT 100")
                  .arg(world->columns));
    const QString from = QStringLiteral("%1-01-01").arg(world->summaryYear);
    const QString to = QStringLiteral("%1-12-31").arg(world->summaryYear);
    for (auto _ : state) {
        totals.text(1, from).text(2, to).readAll();
        days.text(1, from).text(2, to).readAll();
        rows.text(1, from + QStringLiteral(" 00:00:00"))
            .text(2, to + QStringLiteral(" 23:59:59"))
            .readAll();
    }
}

// ---- the program's records ---------------------------------------------------------------

void search(benchmark::State& state, const std::function<ListSource()>& make)
{
    readAsTheQueryWindow(state, world->db, make);
}

const FeeCategories& categories()
{
    static const FeeCategories loaded = FeeCategories::load(world->db).value();
    return loaded;
}

void OneCharacter_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world->db, categories(), nameSearch(world->oneCharacter));
    });
}

void TwoCharacters_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world->db, categories(), nameSearch(world->twoCharacters));
    });
}

void NumberFragment_Records(benchmark::State& state)
{
    search(state, [] {
        ChargeSearchInput in;
        in.number = world->numberFragment;
        return ChargeSearch::fuzzy(world->db, categories(), in);
    });
}

void ExactName_Records(benchmark::State& state)
{
    search(state,
        [] { return ChargeSearch::exact(world->db, categories(), nameSearch(world->exactName)); });
}

void TenYears_Records(benchmark::State& state)
{
    search(state, [] {
        ChargeSearchInput in;
        in.useDates = true;
        in.from = QDateTime(world->tenYearsFrom, QTime(0, 0));
        in.to = QDateTime(world->tenYearsTo, QTime(23, 59));
        return ChargeSearch::fuzzy(world->db, categories(), in);
    });
}

void YearSummary_Records(benchmark::State& state)
{
    const QDateTime from(QDate(world->summaryYear, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(world->summaryYear, 12, 31), QTime(23, 59, 59));
    for (auto _ : state) {
        ListSource source = ChargeListSource::make(categories(),
            QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"),
            { from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) },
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

// ---- the whole button press ------------------------------------------------------------

void press(benchmark::State& state, const std::function<void(fFind&)>& fill, const char* button)
{
    fFind window(*world->ctx, *world->lists);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    fill(window);
    auto* search = window.findChild<QPushButton*>(QLatin1String(button));
    for (auto _ : state)
        search->click();
}

void setText(fFind& window, const char* box, const QString& text)
{
    window.findChild<QLineEdit*>(QLatin1String(box))->setText(text);
}

void OneCharacter_Window(benchmark::State& state)
{
    press(
        state, [](fFind& w) { setText(w, "txtName", world->oneCharacter); }, "cmdBeginFind");
}

void TwoCharacters_Window(benchmark::State& state)
{
    press(
        state, [](fFind& w) { setText(w, "txtName", world->twoCharacters); }, "cmdBeginFind");
}

void NumberFragment_Window(benchmark::State& state)
{
    press(
        state, [](fFind& w) { setText(w, "txtBanHao", world->numberFragment); }, "cmdBeginFind");
}

void ExactName_Window(benchmark::State& state)
{
    press(
        state, [](fFind& w) { setText(w, "txtName", world->exactName); }, "cmdFind");
}

void TenYears_Window(benchmark::State& state)
{
    press(
        state,
        [](fFind& w) {
            w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            w.findChild<QDateTimeEdit*>(QStringLiteral("dtp1"))
                ->setDateTime(QDateTime(world->tenYearsFrom, QTime(0, 0)));
            w.findChild<QDateTimeEdit*>(QStringLiteral("dtp2"))
                ->setDateTime(QDateTime(world->tenYearsTo, QTime(23, 59)));
        },
        "cmdBeginFind");
}

void YearSummary_Window(benchmark::State& state)
{
    fTongJi dialog(*world->ctx, *world->lists, nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* start = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"));
    auto* end = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"));
    for (auto _ : state) {
        start->setDateTime(QDateTime(QDate(world->summaryYear, 1, 1), QTime(0, 0)));
        end->setDateTime(QDateTime(QDate(world->summaryYear, 12, 31), QTime(23, 59)));
        dialog.cmdOk_Click();
        state.PauseTiming();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("fTongJiChart"))
                delete w;
        }
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QString folder = benchFolder(argc, argv, "bench-query", "a JiMian.dat");
    if (folder.isEmpty())
        return 2;
    World w;
    world = &w;
    if (!openBenchDatabase(w.db, &w.engine, folder, SQLITE_OPEN_READONLY))
        return 1;
    const QString path = folder + QStringLiteral("/JiMian.dat");
    w.ctx = std::make_unique<AppContext>(
        w.db, w.settings, w.clock, w.prompter, w.sound, w.scratch.path());
    w.lists = std::make_unique<ListWindows>(*w.ctx, [](QWidget*) {});
    QStringList columns;
    for (const ListColumn& column :
        ChargeListSource::allCharges(FeeCategories::load(w.db).value()).columns)
        columns << column.expression;
    w.columns = columns.join(u',');
    Query facts = w.db.query(QStringLiteral(
        "SELECT (SELECT 姓名 FROM jimian WHERE rowid = (SELECT max(rowid) / 2 FROM jimian)), "
        "min(收费日期), max(收费日期) FROM jimian"));
    facts.next();
    w.exactName = facts.text(0);
    w.twoCharacters = w.exactName.right(2);
    w.tenYearsFrom = QDate::fromString(facts.text(1).left(10), Qt::ISODate);
    w.tenYearsTo = QDate::fromString(facts.text(2).left(10), Qt::ISODate);
    w.summaryYear = w.tenYearsTo.year() - 1;
    printf("%s: 李; %s; 803; %s; %s … %s; the year %d\n", qPrintable(path),
        qPrintable(w.twoCharacters), qPrintable(w.exactName),
        qPrintable(w.tenYearsFrom.toString(Qt::ISODate)),
        qPrintable(w.tenYearsTo.toString(Qt::ISODate)), w.summaryYear);

    for (auto [name, fn] :
        std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> {
            { "OneCharacter_Engine", OneCharacter_Engine },
            { "OneCharacter_Records", OneCharacter_Records },
            { "OneCharacter_Window", OneCharacter_Window },
            { "TwoCharacters_Engine", TwoCharacters_Engine },
            { "TwoCharacters_Records", TwoCharacters_Records },
            { "TwoCharacters_Window", TwoCharacters_Window },
            { "NumberFragment_Engine", NumberFragment_Engine },
            { "NumberFragment_Records", NumberFragment_Records },
            { "NumberFragment_Window", NumberFragment_Window },
            { "ExactName_Engine", ExactName_Engine },
            { "ExactName_Records", ExactName_Records },
            { "ExactName_Window", ExactName_Window },
            { "TenYears_Engine", TenYears_Engine },
            { "TenYears_Records", TenYears_Records },
            { "TenYears_Window", TenYears_Window },
            { "YearSummary_Engine", YearSummary_Engine },
            { "YearSummary_Records", YearSummary_Records },
            { "YearSummary_Window", YearSummary_Window },
        })
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    sqlite3_close(w.engine);
    benchmark::Shutdown();
    return 0;
}
