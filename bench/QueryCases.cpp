// The charge query (单据查询: fragments, an exact name, a date range), the summary of a day, a
// month, a year and ten years (收费统计), and the chart's data.
#include "BenchQueries.h"
#include "BenchWorld.h"
#include "ChargeListSource.h"
#include "ChargeSearch.h"
#include "FeeCategories.h"
#include "ListPager.h"
#include "ListWindows.h"
#include "PeriodTotals.h"
#include "SqlDialect.h"
#include "fFind.h"
#include "fTongJi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace Bench {

namespace {

// Loaded from world().db once per process on the first call; if loading fails,
// FeeCategories::unnamed() is used instead, so every records case still gets a category set and
// only the first caller pays for the load.
const FeeCategories& categories()
{
    static const FeeCategories loaded
        = FeeCategories::load(world().db).valueOr(FeeCategories::unnamed());
    return loaded;
}

// Dereferences world().lists unchecked, so it must be set before any window case builds fTongJi or
// fFind.
ListWindows& lists()
{
    return *world().lists;
}

// The newest rows meeting a condition, as the query window and the viewer show them.
QString newest(const QString& condition, int rows)
{
    // The multi-argument arg() fills %1 and %2 in one pass, so text inside the columns is not
    // rescanned for markers; rowid DESC breaks ties within one 收费日期 so LIMIT always picks the same
    // rows, e.g. newest("x = ?", 100) ends in "ORDER BY 收费日期 DESC, rowid DESC LIMIT 100".
    return QStringLiteral(
        "SELECT %1 FROM jimian WHERE %2 ORDER BY 收费日期 DESC, rowid DESC LIMIT %3")
        .arg(world().columns, condition)
        .arg(rows);
}

// ---- the query window ----------------------------------------------------------------

// A search's count, then what the query window shows: every hit when it lists them itself
// (read from the receipts holding the gram), else the first page (walking the dates, each
// receipt looked up in the gram's index).
void countThenHits(benchmark::State& state, const QString& countSql, const QString& fragment,
    const QVariantList& values)
{
    // The three plans are run with the same values, so countSql and fragment must use their
    // placeholders in one order: the gram first, then any the fragment adds.
    const Plan count(countSql);
    // Walks the newest rows and tests each against the gram's index, stopping at the 100th hit.
    const Plan page(newest(
        QStringLiteral("EXISTS (SELECT 1 FROM jimian_grams WHERE gram = ? AND row = jimian.rowid)")
            + fragment,
        100));
    // Starts from the rows listed under the gram instead of walking dates, reading at most
    // fFind::ownListLimit of them.
    const Plan all(newest(
        readByRowId(QStringLiteral("SELECT row FROM jimian_grams WHERE gram = ?")) + fragment,
        fFind::ownListLimit));
    for (auto _ : state) {
        // With a count at or below fFind::ownListLimit, every hit is read; a larger count reads
        // only the first page of 100.
        if (count.run(values) <= fFind::ownListLimit)
            all.run(values);
        else
            page.run(values);
    }
}

void search(benchmark::State& state, const std::function<ListSource()>& make)
{
    // The factory is handed on uncalled; readAsTheQueryWindow decides when it builds the list
    // source.
    readAsTheQueryWindow(state, world().db, make);
}

void press(benchmark::State& state, const std::function<void(fFind&)>& fill, const char* button)
{
    // One window serves every iteration: fill runs once, so each click repeats the same search on
    // the same inputs.
    fFind window(*world().ctx, lists());
    // Keeps Qt from deleting this stack-owned window if a click closes it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    fill(window);
    // The button must exist under that object name, as findChild returns null otherwise.
    auto* search = window.findChild<QPushButton*>(QLatin1String(button));
    for (auto _ : state)
        search->click();
}

void typeName(fFind& window, const QString& text)
{
    window.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(text);
}

void OneCharacter_Plan(benchmark::State& state)
{
    // The character index alone counts them.
    const qint64 gram = world().oneCharacter.at(0).unicode();
    // No fragment is appended, so count and hits take only the gram, which is the first
    // character's code.
    countThenHits(
        state, QStringLiteral("SELECT count(*) FROM jimian_grams WHERE gram = ?"), {}, { gram });
}

void OneCharacter_Records(benchmark::State& state)
{
    search(state, [] {
        // The same fuzzy search the query window makes, with only the name filled.
        return ChargeSearch::fuzzy(world().db, categories(), nameSearch(world().oneCharacter));
    });
}

void OneCharacter_Window(benchmark::State& state)
{
    // cmdBeginFind is the fuzzy search; ExactName_Window presses cmdFind instead.
    press(state, [](fFind& w) { typeName(w, world().oneCharacter); }, "cmdBeginFind");
}

void TwoCharacters_Plan(benchmark::State& state)
{
    // One placeholder, bound to the two characters wrapped in %, with the condition built by
    // holdingEvery.
    const Plan rows(newest(holdingEvery(world().twoCharacters), 1000));
    for (auto _ : state)
        rows.run({ u'%' + world().twoCharacters + u'%' });
}

void TwoCharacters_PlanRarest(benchmark::State& state)
{
    // The same query and binding as TwoCharacters_Plan, with the condition built by holdingRarest
    // instead, so the two figures differ only in that condition.
    const Plan rows(newest(holdingRarest(world().twoCharacters), 1000));
    for (auto _ : state)
        rows.run({ u'%' + world().twoCharacters + u'%' });
}

void TwoCharacters_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world().db, categories(), nameSearch(world().twoCharacters));
    });
}

void TwoCharacters_Window(benchmark::State& state)
{
    press(state, [](fFind& w) { typeName(w, world().twoCharacters); }, "cmdBeginFind");
}

void AbsentName_Plan(benchmark::State& state)
{
    // Mirrors TwoCharacters_Plan for world().missingName.
    const Plan rows(newest(holdingEvery(world().missingName), 1000));
    for (auto _ : state)
        rows.run({ u'%' + world().missingName + u'%' });
}

void AbsentName_PlanRarest(benchmark::State& state)
{
    // Mirrors TwoCharacters_PlanRarest for world().missingName.
    const Plan rows(newest(holdingRarest(world().missingName), 1000));
    for (auto _ : state)
        rows.run({ u'%' + world().missingName + u'%' });
}

void AbsentName_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::fuzzy(world().db, categories(), nameSearch(world().missingName));
    });
}

void AbsentName_Window(benchmark::State& state)
{
    press(state, [](fFind& w) { typeName(w, world().missingName); }, "cmdBeginFind");
}

void NumberFragment_Plan(benchmark::State& state)
{
    // Number grams are stored below zero, apart from character grams, which are codes of 0 and up:
    // "123" gives -124, and a fragment that is not a number reads as 0 and gives -1.
    const qint64 gram = -1 - world().numberFragment.toLongLong();
    // The two texts differ only by the unary plus before the parameter; onEngine picks the first
    // for one engine and the second for the other.
    const QString numberLike = onEngine(QStringLiteral(" AND CAST(单号 AS TEXT) LIKE +?"),
        QStringLiteral(" AND CAST(单号 AS TEXT) LIKE ?"));
    // The count keeps only the gram's rows whose number text matches, and the same LIKE test is
    // the fragment for both hit plans, so the values are the gram, then the %fragment% pattern.
    countThenHits(state,
        QStringLiteral("SELECT count(*) FROM jimian WHERE rowid IN (SELECT row FROM jimian_grams "
                       "WHERE gram = ?)")
            + numberLike,
        numberLike, { gram, u'%' + world().numberFragment + u'%' });
}

void NumberFragment_Records(benchmark::State& state)
{
    search(state, [] {
        // Only the number is set; name and dates stay as ChargeSearchInput defaults.
        ChargeSearchInput in;
        in.number = world().numberFragment;
        return ChargeSearch::fuzzy(world().db, categories(), in);
    });
}

void NumberFragment_Window(benchmark::State& state)
{
    press(
        state,
        [](fFind& w) {
            // txtBanHao is the query window's number box.
            w.findChild<QLineEdit*>(QStringLiteral("txtBanHao"))->setText(world().numberFragment);
        },
        "cmdBeginFind");
}

void ExactName_Plan(benchmark::State& state)
{
    // Unlike newest(), this orders oldest first with 单号 as the tie-break, and compares the whole
    // name without regard to case, with one placeholder.
    const Plan rows(QStringLiteral("SELECT %1 FROM jimian WHERE %2 ORDER BY 收费日期, 单号 LIMIT 1000")
                        .arg(world().columns,
                            onEngine(QStringLiteral("姓名 = ? COLLATE NOCASE"),
                                QStringLiteral("lower(姓名) = lower(? COLLATE \"C\")"))));
    for (auto _ : state)
        rows.run({ world().middleName });
}

void ExactName_Records(benchmark::State& state)
{
    search(state, [] {
        return ChargeSearch::exact(world().db, categories(), nameSearch(world().middleName));
    });
}

void ExactName_Window(benchmark::State& state)
{
    press(state, [](fFind& w) { typeName(w, world().middleName); }, "cmdFind");
}

void DateRange_Plan(benchmark::State& state)
{
    // The count comes from the per-day totals keyed by date text, while the rows are read from
    // jimian with date-time text.
    const Plan count(QStringLiteral("SELECT sum(receipts) FROM jimian_days WHERE day >= ? AND day <= ?"));
    const Plan rows(newest(QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"), 100));
    const QString from = SqlDialect::dateText(world().firstDay);
    const QString to = SqlDialect::dateText(world().lastDay);
    for (auto _ : state) {
        count.run({ from, to });
        // Stretching the bounds to 00:00:00 and 23:59:59 keeps every charge of the last day inside
        // the range.
        rows.run({ from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59") });
    }
}

void DateRange_Records(benchmark::State& state)
{
    search(state, [] {
        ChargeSearchInput in;
        in.useDates = true;
        in.from = QDateTime(world().firstDay, QTime(0, 0));
        // Ends at 23:59, the same value DateRange_Window puts in its picker.
        in.to = QDateTime(world().lastDay, QTime(23, 59));
        return ChargeSearch::fuzzy(world().db, categories(), in);
    });
}

void DateRange_Window(benchmark::State& state)
{
    press(
        state,
        [](fFind& w) {
            // Check1 turns on the date bounds; without it the pickers are ignored and the search
            // has no condition.
            w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
            w.findChild<QDateTimeEdit*>(QStringLiteral("dtp1"))
                ->setDateTime(QDateTime(world().firstDay, QTime(0, 0)));
            w.findChild<QDateTimeEdit*>(QStringLiteral("dtp2"))
                ->setDateTime(QDateTime(world().lastDay, QTime(23, 59)));
        },
        "cmdBeginFind");
}

// ---- the summary -----------------------------------------------------------------------

struct Period {
    // Both bounds are inclusive days; each period builder below gives from no later than to.
    QDate from;
    QDate to;
};

// Each summary case alternates between its period (back 0) and the one just before it, as
// an operator going through months does: the window draws a new period every time.
Period dayPeriod(int back)
{
    // Back 0 is the busiest day itself and back 1 the day before it.
    const QDate day = world().busiestDay.addDays(-back);
    return { day, day };
}

Period monthPeriod(int back)
{
    const QDate day = world().busiestDay;
    // A busiest day in March gives 1 March to 31 March for back 0; back 1 gives 1 February to the
    // last day of February, since the end is the next month's first minus one day.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(-back);
    return { first, first.addMonths(1).addDays(-1) };
}

Period yearPeriod(int back)
{
    // Back 0 is the whole calendar year before lastDay's year, and back 1 the year before that.
    const int year = world().lastDay.year() - 1 - back;
    return { QDate(year, 1, 1), QDate(year, 12, 31) };
}

Period tenYearsPeriod(int back)
{
    const QDate last = world().lastDay.addYears(-back);
    // Adding one day back to the start makes exactly ten years inclusive, ending on last; back 1
    // shifts the whole window one year earlier.
    return { last.addYears(-10).addDays(1), last };
}

using PeriodOf = Period (*)(int back);

// The totals of every category, the first page in date order and the takings of each day
// for the chart: all from the per-day totals but the page.
void summaryPlan(benchmark::State& state, PeriodOf periodOf)
{
    // The sums run receipts, then one per FeeCategories field in its order, then 合计, giving the
    // totals row its column order.
    QStringList sums { QStringLiteral("sum(receipts)") };
    for (const QString& field : FeeCategories::fields())
        sums << QStringLiteral("sum(%1)").arg(field);
    sums << QStringLiteral("sum(合计)");
    const Plan totals(QStringLiteral("SELECT %1 FROM jimian_days WHERE day >= ? AND day <= ?")
                          .arg(sums.join(u',')));
    const Plan days(QStringLiteral("SELECT day, receipts, 合计 FROM jimian_days WHERE day >= ? AND "
                                   "day <= ? AND receipts > 0"));
    const Plan rows(QStringLiteral("SELECT %1 FROM jimian WHERE 收费日期 >= ? AND 收费日期 <= ? "
                                   "ORDER BY 收费日期, rowid LIMIT 100")
                        .arg(world().columns));
    // Flips 0, 1, 0, … so consecutive iterations never ask for the same period twice in a row.
    int back = 0;
    for (auto _ : state) {
        const Period period = periodOf(back);
        back = 1 - back;
        const QString from = SqlDialect::dateText(period.from);
        const QString to = SqlDialect::dateText(period.to);
        totals.run({ from, to });
        rows.run({ from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59") });
        // Leaves out empty days, so the chart gets only days with receipts.
        days.run({ from, to });
    }
}

void summaryRecords(benchmark::State& state, PeriodOf periodOf)
{
    int back = 0;
    for (auto _ : state) {
        const Period period = periodOf(back);
        back = 1 - back;
        const QDateTime from(period.from, QTime(0, 0));
        const QDateTime to(period.to, QTime(23, 59, 59));
        // A new PeriodTotals each iteration, so nothing is carried over from the other period.
        PeriodTotals totals(world().db, from, to);
        PeriodTotals::Sums sums;
        // The sums must be read first: their receipt count becomes the list source's knownCount
        // below.
        benchmark::DoNotOptimize(totals.sums(sums));
        ListSource source = ChargeListSource::make(categories(),
            QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"),
            { SqlDialect::dateTimeText(from), SqlDialect::dateTimeText(to) },
            { { QStringLiteral("收费日期"), false } });
        // With the count known and 收费日期 marked as never empty, the pager is given what the window
        // itself would hand it.
        source.neverEmpty << QStringLiteral("收费日期");
        source.knownCount = sums.receipts;
        ListPager pager(world().db, source);
        QList<ListRow> rows;
        bool more = false;
        // Opens on the first 100 rows with counting done at once, as the summary's viewer does.
        benchmark::DoNotOptimize(pager.openWithFirst(100, rows, &more, ListPager::Counting::Now));
        QList<PeriodTotals::Day> days;
        benchmark::DoNotOptimize(totals.days(days));
    }
}

// 确定 in 收费统计: the viewer filled with the period's first page and totals, the chart drawn.
void summaryWindow(benchmark::State& state, PeriodOf periodOf)
{
    // Built once; only the period changes between iterations.
    fTongJi dialog(*world().ctx, lists(), nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* start = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"));
    auto* end = dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"));
    int back = 0;
    for (auto _ : state) {
        // The period is picked before 确定 is pressed: the pickers' own work is not timed.
        state.PauseTiming();
        const Period period = periodOf(back);
        back = 1 - back;
        start->setDateTime(QDateTime(period.from, QTime(0, 0)));
        end->setDateTime(QDateTime(period.to, QTime(23, 59)));
        state.ResumeTiming();
        // Calls the 确定 handler directly, so the timing starts with the handler's own work.
        dialog.cmdOk_Click();
    }
}

void DaySummary_Plan(benchmark::State& state)
{
    // The day, month, year and ten-year cases each run one of the three helpers with their period
    // builder.
    summaryPlan(state, dayPeriod);
}

void DaySummary_Records(benchmark::State& state)
{
    summaryRecords(state, dayPeriod);
}

void DaySummary_Window(benchmark::State& state)
{
    summaryWindow(state, dayPeriod);
}

void MonthSummary_Plan(benchmark::State& state)
{
    summaryPlan(state, monthPeriod);
}

void MonthSummary_Records(benchmark::State& state)
{
    summaryRecords(state, monthPeriod);
}

void MonthSummary_Window(benchmark::State& state)
{
    summaryWindow(state, monthPeriod);
}

void YearSummary_Plan(benchmark::State& state)
{
    summaryPlan(state, yearPeriod);
}

void YearSummary_Records(benchmark::State& state)
{
    summaryRecords(state, yearPeriod);
}

void YearSummary_Window(benchmark::State& state)
{
    summaryWindow(state, yearPeriod);
}

void TenYearSummary_Plan(benchmark::State& state)
{
    summaryPlan(state, tenYearsPeriod);
}

void TenYearSummary_Records(benchmark::State& state)
{
    summaryRecords(state, tenYearsPeriod);
}

void TenYearSummary_Window(benchmark::State& state)
{
    summaryWindow(state, tenYearsPeriod);
}

// The chart's data: the takings of every day of ten years.
void ChartData_Plan(benchmark::State& state)
{
    // The same per-day query summaryPlan runs, here alone.
    const Plan days(QStringLiteral("SELECT day, receipts, 合计 FROM jimian_days WHERE day >= ? AND "
                                   "day <= ? AND receipts > 0"));
    // A fixed period, computed once outside the loop, so every iteration reads the same ten years.
    const Period period = tenYearsPeriod(0);
    const QString from = SqlDialect::dateText(period.from);
    const QString to = SqlDialect::dateText(period.to);
    for (auto _ : state)
        days.run({ from, to });
}

void ChartData_Records(benchmark::State& state)
{
    const Period period = tenYearsPeriod(0);
    for (auto _ : state) {
        // A new PeriodTotals each iteration; only days() is asked of it, leaving out the sums.
        PeriodTotals totals(
            world().db, QDateTime(period.from, QTime(0, 0)), QDateTime(period.to, QTime(23, 59, 59)));
        QList<PeriodTotals::Day> days;
        benchmark::DoNotOptimize(totals.days(days));
    }
}

} // namespace

void registerQueries()
{
    // Each case registers under its name with a plan, records or window variant; ChartData has no
    // window, and only TwoCharacters and AbsentName add plan-rarest.
    add("OneCharacter", "plan", OneCharacter_Plan);
    add("OneCharacter", "records", OneCharacter_Records);
    add("OneCharacter", "window", OneCharacter_Window);
    add("TwoCharacters", "plan", TwoCharacters_Plan);
    add("TwoCharacters", "plan-rarest", TwoCharacters_PlanRarest);
    add("TwoCharacters", "records", TwoCharacters_Records);
    add("TwoCharacters", "window", TwoCharacters_Window);
    add("AbsentName", "plan", AbsentName_Plan);
    add("AbsentName", "plan-rarest", AbsentName_PlanRarest);
    add("AbsentName", "records", AbsentName_Records);
    add("AbsentName", "window", AbsentName_Window);
    add("NumberFragment", "plan", NumberFragment_Plan);
    add("NumberFragment", "records", NumberFragment_Records);
    add("NumberFragment", "window", NumberFragment_Window);
    add("ExactName", "plan", ExactName_Plan);
    add("ExactName", "records", ExactName_Records);
    add("ExactName", "window", ExactName_Window);
    add("DateRange", "plan", DateRange_Plan);
    add("DateRange", "records", DateRange_Records);
    add("DateRange", "window", DateRange_Window);
    add("DaySummary", "plan", DaySummary_Plan);
    add("DaySummary", "records", DaySummary_Records);
    add("DaySummary", "window", DaySummary_Window);
    add("MonthSummary", "plan", MonthSummary_Plan);
    add("MonthSummary", "records", MonthSummary_Records);
    add("MonthSummary", "window", MonthSummary_Window);
    add("YearSummary", "plan", YearSummary_Plan);
    add("YearSummary", "records", YearSummary_Records);
    add("YearSummary", "window", YearSummary_Window);
    add("TenYearSummary", "plan", TenYearSummary_Plan);
    add("TenYearSummary", "records", TenYearSummary_Records);
    add("TenYearSummary", "window", TenYearSummary_Window);
    add("ChartData", "plan", ChartData_Plan);
    add("ChartData", "records", ChartData_Records);
}

} // namespace Bench
