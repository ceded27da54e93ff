// The day close of the busiest day (the whole desk's, and its busiest operator's) and a
// month of the trail (操作记录).
#include "BenchWorld.h"
#include "DayCloseReader.h"
#include "DayCloseReport.h"
#include "FeeCategories.h"
#include "ListPager.h"
#include "ListWindows.h"
#include "PageWalker.h"
#include "SqlDialect.h"
#include "TrailListSource.h"
#include "fCaoZuoJiLu.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QPushButton>

namespace Bench {

namespace {

const char* const amountFields = "疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,"
                                 "Item4,Item5,Item6,Item7,Item8,Item9,合计";

// A trail as a desk that used it from its first receipt would have: a 新增 row for every
// receipt under one of three operators, an edit for every 40th and a deletion for every
// 97th (the file's own functions: a server's data comes with the trail of the file it was
// moved from).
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

QString dayStart(QDate day)
{
    return SqlDialect::dateTimeText(day.startOfDay());
}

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

void closePlan(benchmark::State& state, bool byOperator)
{
    const Plan takings(closeStatement(true, byOperator));
    const Plan changes(closeStatement(false, byOperator));
    QVariantList values { dayStart(world().busiestDay), dayStart(world().busiestDay.addDays(1)) };
    if (byOperator)
        values << world().busiestOperator;
    for (auto _ : state) {
        takings.run(values);
        changes.run(values);
    }
}

void DayClose_Plan(benchmark::State& state)
{
    closePlan(state, false);
}

void DayClose_Records(benchmark::State& state)
{
    DayCloseReader reader(world().db);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(world().busiestDay, std::nullopt));
}

void DayCloseOperator_Plan(benchmark::State& state)
{
    closePlan(state, true);
}

void DayCloseOperator_Records(benchmark::State& state)
{
    DayCloseReader reader(world().db);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(world().busiestDay, world().busiestOperator));
}

// What 预览 and 打印 build before drawing: the close read and laid out as a table.
void DayCloseReport_Records(benchmark::State& state)
{
    DayCloseReader reader(world().db);
    for (auto _ : state) {
        const FeeCategories categories
            = FeeCategories::load(world().db).valueOr(FeeCategories::unnamed());
        benchmark::DoNotOptimize(DayCloseReport::table(
            reader.read(world().busiestDay, std::nullopt).valueOr({}), categories));
    }
}

// ---- a month of the trail: its count and first page, newest first -------------------------

QDate monthStart()
{
    return QDate(world().busiestDay.year(), world().busiestDay.month(), 1);
}

void TrailMonth_Plan(benchmark::State& state)
{
    const Plan count(
        QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ?"));
    QStringList columns;
    for (const ListColumn& column :
        TrailListSource::make(
            FeeCategories::load(world().db).valueOr(FeeCategories::unnamed()), {}, {}, std::nullopt)
            .columns)
        columns << column.expression;
    const Plan page(QStringLiteral("SELECT %1 FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ? ORDER "
                                   "BY 时间 DESC, rowid DESC LIMIT 100")
                        .arg(columns.join(u',')));
    const QVariantList month { dayStart(monthStart()), dayStart(monthStart().addMonths(1)) };
    for (auto _ : state) {
        count.run(month);
        page.run(month);
    }
}

void TrailMonth_Records(benchmark::State& state)
{
    const ListSource source
        = TrailListSource::make(FeeCategories::load(world().db).valueOr(FeeCategories::unnamed()),
            monthStart().startOfDay(), monthStart().addMonths(1).startOfDay(), std::nullopt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrailListSource::hasRows(world().db, source));
        ListPager pager(world().db, source);
        StartRows start;
        benchmark::DoNotOptimize(
            pager.openWithFirst(100, start.rows, &start.more, ListPager::Counting::Now));
        PageWalker walker;
        walker.setPager(&pager);
        benchmark::DoNotOptimize(walker.fillFromStart(start));
    }
}

// 确定 in 操作记录 with a month chosen: the list shown in the viewer.
void TrailMonth_Window(benchmark::State& state)
{
    fCaoZuoJiLu dialog(*world().ctx, nullptr);
    dialog.show();
    dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpTimeStart"))
        ->setDateTime(monthStart().startOfDay());
    dialog.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnd"))
        ->setDateTime(QDateTime(monthStart().addMonths(1).addDays(-1), QTime(23, 59)));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"));
    pageRows(100);
    for (auto _ : state)
        ok->click();
}

} // namespace

void registerCash()
{
    BenchWorld& w = world();
    // A file whose busiest day has no trail is from before the trail was kept (the few rows
    // that bench-charge's saves leave today do not make it one that was).
    const auto trailRows
        = w.db.firstRow(
                  QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ?"),
                  { dayStart(w.busiestDay), dayStart(w.busiestDay.addDays(1)) })
              .valueOr({});
    if (!w.server && trailRows && trailRows->value(0).toLongLong() == 0) {
        if (const QString failure = fillTrail(w.db); !failure.isEmpty())
            fprintf(stderr, "the trail: %s\n", qPrintable(failure));
    }
    // The operator with the most rows in the trail of that day, whatever the data calls them.
    if (const auto busiest
        = w.db.firstRow(QStringLiteral("SELECT 操作员 FROM CaoZuoJiLu WHERE 时间 >= ? AND 时间 < ? "
                                       "GROUP BY 操作员 ORDER BY count(*) DESC, 操作员 LIMIT 1"),
                  { dayStart(w.busiestDay), dayStart(w.busiestDay.addDays(1)) })
              .valueOr({}))
        w.busiestOperator = busiest->value(0).toString();
    printf("the day close of %s; busiest operator %s\n",
        qPrintable(w.busiestDay.toString(Qt::ISODate)), qPrintable(w.busiestOperator));
    if (w.busiestOperator.isEmpty())
        printf("  (no trail that day: on a server, move a file whose trail bench-cash filled)\n");

    add("DayClose", "plan", DayClose_Plan);
    add("DayClose", "records", DayClose_Records);
    add("DayCloseOperator", "plan", DayCloseOperator_Plan);
    add("DayCloseOperator", "records", DayCloseOperator_Records);
    add("DayCloseReport", "records", DayCloseReport_Records);
    add("TrailMonth", "plan", TrailMonth_Plan);
    add("TrailMonth", "records", TrailMonth_Records);
    add("TrailMonth", "window", TrailMonth_Window);
}

} // namespace Bench
