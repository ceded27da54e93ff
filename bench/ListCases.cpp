// The list viewer (【列表查看】): opening the charge list, the next page, the last page, 全部
// (a page of 5000 rows), a sort chosen by a click on a column's title, and the export of a
// 5000-row page beside libxlsxwriter writing the same cells directly.
#include "BenchSupport.h"
#include "BenchWorld.h"
#include "ChargeListSource.h"
#include "FeeCategories.h"
#include "ListExport.h"
#include "ListPageModel.h"
#include "ListPager.h"
#include "ListTable.h"
#include "ListWindows.h"
#include "PageWalker.h"
#include "fPView.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <xlsxwriter.h>

namespace Bench {

namespace {

// Built on the first call and kept for every later case. If the fee categories fail to load,
// FeeCategories::unnamed() is used in their place.
const ListSource& charges()
{
    static const ListSource all = ChargeListSource::allCharges(
        FeeCategories::load(world().db).valueOr(FeeCategories::unnamed()));
    return all;
}

ListWindows& lists()
{
    return *world().lists;
}

// The rows of the charge list after (or before) a row, newest first.
QString pageFrom(const char* comparison, const char* direction)
{
    // Keyset paging: the rows strictly past the pair (收费日期, rowid) in the given direction, so a
    // page starts from the last row seen without an OFFSET. rowid breaks ties between equal 收费日期.
    return QStringLiteral("SELECT %1 FROM jimian WHERE 收费日期 IS NOT NULL AND "
                          "(收费日期, rowid) %2 (?, ?) ORDER BY 收费日期 %3, rowid %3 LIMIT ?")
        .arg(world().columns, QLatin1String(comparison), QLatin1String(direction));
}

// The charge list in the viewer, with pages of so many rows (行数): the viewer keeps what the
// case before it chose.
void chargeList(int rows = 100)
{
    lists().showChargeList();
    pageRows(rows);
}

// Only the key pair is set, which is what after() and before() are given below.
ListRow keyRow(const QString& moment, qint64 rowId)
{
    ListRow row;
    row.keys = { moment, rowId };
    return row;
}

// ---- opening the charge list: its count and first page -----------------------------------

void ListOpen_Plan(benchmark::State& state)
{
    const Plan count(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"));
    const Plan page(QStringLiteral("SELECT %1 FROM jimian WHERE 收费日期 IS NOT NULL ORDER BY "
                                   "收费日期 DESC, rowid DESC LIMIT 100")
                        .arg(world().columns));
    for (auto _ : state) {
        count.run();
        page.run();
    }
}

void ListOpen_Records(benchmark::State& state)
{
    for (auto _ : state) {
        // A new pager on each iteration counts at once (Counting::Now), and PageWalker then fills
        // from the rows openWithFirst returned.
        ListPager pager(world().db, charges());
        StartRows start;
        benchmark::DoNotOptimize(
            pager.openWithFirst(100, start.rows, &start.more, ListPager::Counting::Now));
        PageWalker walker;
        walker.setPager(&pager);
        benchmark::DoNotOptimize(walker.fillFromStart(start));
    }
}

void ListOpen_Window(benchmark::State& state)
{
    chargeList();
    for (auto _ : state)
        lists().showChargeList(); // count, first page, totals row
}

// ---- 下一页 in the middle of the list (and 上一页 back) ------------------------------------

void NextPage_Plan(benchmark::State& state)
{
    // backward reads ascending from the key, as a previous page is read. Alternating it with
    // forward keeps both reads on the middle key.
    const Plan forward(pageFrom("<", "DESC"));
    const Plan backward(pageFrom(">", "ASC"));
    bool ahead = true;
    for (auto _ : state) {
        (ahead ? forward : backward)
            .run({ world().listMiddleMoment, world().listMiddleRow, 100 });
        ahead = !ahead;
    }
}

void NextPage_Records(benchmark::State& state)
{
    ListPager pager(world().db, charges());
    (void)pager.open();
    const ListRow middle = keyRow(world().listMiddleMoment, world().listMiddleRow);
    QList<ListRow> rows;
    bool more = false;
    bool ahead = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ahead ? pager.after(middle, 100, rows, &more)
                                       : pager.before(middle, 100, rows, &more));
        ahead = !ahead;
    }
}

void NextPage_Window(benchmark::State& state)
{
    chargeList();
    auto* next = lists().viewer().findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* previous = lists().viewer().findChild<QPushButton*>(QStringLiteral("cmdPre"));
    // Two clicks first move off the first page, so each 上一页 has a page to go back to. The loop
    // then swaps between the second and third pages.
    next->click();
    next->click();
    bool ahead = true;
    for (auto _ : state) {
        (ahead ? next : previous)->click();
        ahead = !ahead;
    }
}

// ---- the last page: the oldest hundred receipts ------------------------------------------

void LastPage_Plan(benchmark::State& state)
{
    const Plan last(pageFrom("<", "DESC"));
    for (auto _ : state)
        last.run({ world().lastPageMoment, world().lastPageRow, 100 });
}

void LastPage_Records(benchmark::State& state)
{
    ListPager pager(world().db, charges());
    (void)pager.open();
    const ListRow before = keyRow(world().lastPageMoment, world().lastPageRow);
    QList<ListRow> rows;
    bool more = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(pager.after(before, 100, rows, &more));
}

// ---- 全部 (a page of 5000 rows) -------------------------------------------------------------

void All5000_Plan(benchmark::State& state)
{
    const Plan page(QStringLiteral("SELECT %1 FROM jimian WHERE 收费日期 IS NOT NULL ORDER BY "
                                   "收费日期 DESC, rowid DESC LIMIT 5000")
                        .arg(world().columns));
    for (auto _ : state)
        page.run();
}

void All5000_Records(benchmark::State& state)
{
    ListPager pager(world().db, charges());
    (void)pager.open();
    QList<ListRow> rows;
    bool more = false;
    // The pager is opened once, and each iteration reads the newest 5000 rows into the same list.
    for (auto _ : state)
        benchmark::DoNotOptimize(pager.first(5000, rows, &more));
}

void All5000_Window(benchmark::State& state)
{
    chargeList();
    fPView& viewer = lists().viewer();
    for (auto _ : state) {
        // Refilling the viewer with the charge list is left untimed, so only the switch to 5000
        // rows is measured. The size goes back to 100 afterwards for the cases that follow.
        state.PauseTiming();
        viewer.doFill(charges());
        state.ResumeTiming();
        pageRows(5000);
    }
    pageRows(100);
}

// ---- a click on 单号's title: the list in receipt number order, one way then the other ------

void SortByNumber_Plan(benchmark::State& state)
{
    const QString sql = QStringLiteral(
        "SELECT %1 FROM jimian WHERE rowid <= ? ORDER BY 单号 %2, rowid %2 LIMIT 101");
    const Plan ascending(sql.arg(world().columns, QStringLiteral("ASC")));
    const Plan descending(sql.arg(world().columns, QStringLiteral("DESC")));
    bool up = true;
    for (auto _ : state) {
        (up ? ascending : descending).run({ world().lastRowAtStart });
        up = !up;
    }
}

void SortByNumber_Window(benchmark::State& state)
{
    chargeList();
    fPView& viewer = lists().viewer();
    const ListPageModel& model = viewer.model();
    int column = -1;
    // Finds the column titled 单号. If no title matches, column stays -1.
    for (int c = 0; c < model.columnCount(); ++c) {
        if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("单号"))
            column = c;
    }
    QHeaderView* header = viewer.findChild<QTableView*>(QStringLiteral("Lvw"))->horizontalHeader();
    // Emitting sectionClicked runs the slots connected to the header, as a click would, without
    // any mouse events.
    for (auto _ : state)
        emit header->sectionClicked(column);
}

// ---- export of a 5000-row page ---------------------------------------------------------

ListTable page5000()
{
    // The table is taken while 5000 rows are shown, and the size is set back to 100 before
    // returning.
    chargeList(5000);
    ListTable table = lists().viewer().shownTable();
    pageRows(100);
    return table;
}

void ExportXlsx_Plan(benchmark::State& state)
{
    const ListTable table = page5000();
    const QByteArray path = world().scratch.filePath(QStringLiteral("raw.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook* workbook = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        for (int r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < table.titles.size(); ++c) {
                // double and 64-bit integer values are written as numbers, other valid values as
                // the cell's shown text, and invalid values leave the cell empty.
                const QVariant value = table.values.at(r).value(c);
                if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
                    worksheet_write_number(
                        sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), nullptr);
                else if (value.isValid())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                        table.rows.at(r).at(c).toUtf8().constData(), nullptr);
            }
        }
        // workbook_close writes the file and frees the workbook, so each iteration times the whole
        // write.
        workbook_close(workbook);
    }
}

void exportTo(benchmark::State& state, const char* file)
{
    const ListTable table = page5000();
    const QString path = world().scratch.filePath(QLatin1String(file));
    // The xlsx and csv cases differ only in the file name; the title and table passed to
    // ListExport::write are the same.
    for (auto _ : state)
        benchmark::DoNotOptimize(ListExport::write(path, QStringLiteral("门诊计免凭证列表"), table));
}

void ExportXlsx_Records(benchmark::State& state)
{
    exportTo(state, "list.xlsx");
}

void ExportCsv_Records(benchmark::State& state)
{
    exportTo(state, "list.csv");
}

void ShownTable5000_Records(benchmark::State& state)
{
    chargeList(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(lists().viewer().shownTable());
    pageRows(100);
}

} // namespace

void pageRows(int rows)
{
    // The count is put in as the prompter's next input before cmdListCount is clicked, so the
    // click takes rows from world().prompter.
    world().prompter.nextInput = QString::number(rows);
    lists().viewer().findChild<QPushButton*>(QStringLiteral("cmdListCount"))->click();
}

void registerLists()
{
    add("ListOpen", "plan", ListOpen_Plan);
    add("ListOpen", "records", ListOpen_Records);
    add("ListOpen", "window", ListOpen_Window);
    add("NextPage", "plan", NextPage_Plan);
    add("NextPage", "records", NextPage_Records);
    add("NextPage", "window", NextPage_Window);
    add("LastPage", "plan", LastPage_Plan);
    add("LastPage", "records", LastPage_Records);
    add("All5000", "plan", All5000_Plan);
    add("All5000", "records", All5000_Records);
    add("All5000", "window", All5000_Window);
    add("SortByNumber", "plan", SortByNumber_Plan);
    add("SortByNumber", "window", SortByNumber_Window);
    add("ExportXlsx", "plan", ExportXlsx_Plan);
    add("ExportXlsx", "records", ExportXlsx_Records);
    add("ExportCsv", "records", ExportCsv_Records);
    add("ShownTable5000", "records", ShownTable5000_Records);
}

// Memory while paging through a thousand pages: it must not grow with the pages read.
void reportMemoryWhilePaging()
{
    chargeList();
    auto* next = lists().viewer().findChild<QPushButton*>(QStringLiteral("cmdNext"));
    // VmRSS is read before and after a thousand clicks on 下一页. Both values are printed, not
    // compared.
    const long before = residentKb("VmRSS:");
    for (int page = 0; page < 1000; ++page)
        next->click();
    const long after = residentKb("VmRSS:");
    printf("memory paging 1000 pages: before %ld kB, after %ld kB\n", before, after);
}

} // namespace Bench
