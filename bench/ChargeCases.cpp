// The charge window's records: opening at the last receipt, a move, 定位 by number and by
// name (exact, a prefix, a leading wildcard, none found) and a save with its trail row.
#include "BenchCharges.h"
#include "BenchWorld.h"
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "LikePattern.h"

#include <algorithm>
#include <functional>

namespace Bench {

namespace {

// Reads rowid and the 23 columns from 单号 to 合计, then appends the caller's WHERE, ORDER and LIMIT
// text, so every plan case fetches the same column list.
QString selectRow(const QString& rest)
{
    return QStringLiteral("SELECT rowid,单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,"
                          "计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,"
                          "Item6,Item7,Item8,Item9,合计 FROM jimian ")
        + rest;
}

// The row count is summed from the per-block counts in jimian_blocks, so jimian itself is never
// counted. The newest receipt is read by the highest rowid.
void Open_Plan(benchmark::State& state)
{
    const Plan count(QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"));
    const Plan last(selectRow(QStringLiteral("ORDER BY rowid DESC LIMIT 1")));
    for (auto _ : state) {
        count.run();
        last.run();
    }
}

// The table is built once, but a navigator is built on each iteration, so each pass times a fresh
// open.
void Open_Records(benchmark::State& state)
{
    ChargeTable table(world().db);
    for (auto _ : state) {
        ChargeNavigator navigator(table);
        benchmark::DoNotOptimize(navigator.open());
    }
}

void Move_Plan(benchmark::State& state)
{
    const Plan next(selectRow(QStringLiteral("WHERE rowid > ? ORDER BY rowid LIMIT 1")));
    const Plan previous(selectRow(QStringLiteral("WHERE rowid < ? ORDER BY rowid DESC LIMIT 1")));
    // Alternates a read forward from middleRow with a read back from middleRow + 1. The +1 makes
    // the backward read return middleRow itself, so the reads stay on the same two rows and never
    // walk away from the middle.
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : previous).run({ world().middleRow + (forward ? 0 : 1) });
        forward = !forward;
    }
}

void Move_Records(benchmark::State& state)
{
    ChargeTable table(world().db);
    // The navigator is placed on middleRow before timing starts. Alternating moveNext and
    // movePrevious then keeps it on middleRow and the row after it.
    ChargeNavigator navigator(table);
    (void)navigator.moveTo(world().middleRow);
    bool forward = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(forward ? navigator.moveNext() : navigator.movePrevious());
        forward = !forward;
    }
}

// A find and, when found, the row and its place, as 定位 does.
void findPlan(benchmark::State& state, const QString& findSql, const QVariantList& values)
{
    const Plan find(findSql);
    const Plan row(selectRow(QStringLiteral("WHERE rowid = ?")));
    // The place of a rowid in the list is the rows of every block before its own block, taken from
    // jimian_blocks, plus the rows of its own block that lie below it. For rowId 5000 the block is
    // 5000 / 1024 = 4 and it starts at 4096, so blocks 0 to 3 are summed and rows with 4096 <=
    // rowid < 5000 are counted.
    const Plan position(
        QStringLiteral("SELECT (SELECT coalesce(sum(rows), 0) FROM jimian_blocks WHERE block < ?) "
                       "+ (SELECT count(*) FROM jimian WHERE rowid >= ? AND rowid < ?)"));
    for (auto _ : state) {
        const qint64 rowId = find.run(values);
        // A result of 0 or less counts as no match, so a miss costs only the find.
        if (rowId <= 0)
            continue; // not found: the window stays where it is
        row.run({ rowId });
        position.run({ rowId / 1024, rowId / 1024 * 1024, rowId });
    }
}

void findRecords(
    benchmark::State& state, const std::function<Result<std::optional<qint64>>(ChargeTable&)>& find)
{
    ChargeTable table(world().db);
    ChargeNavigator navigator(table);
    for (auto _ : state) {
        // valueOr(std::nullopt) folds a failed find into not found, so errors and misses both skip
        // the move. As in findPlan, only a match goes on to the navigator.
        if (const auto rowId = find(table).valueOr(std::nullopt))
            benchmark::DoNotOptimize(navigator.moveTo(*rowId));
    }
}

const QString byNumber
    = QStringLiteral("SELECT rowid FROM jimian WHERE 单号 = ? ORDER BY rowid LIMIT 1");

// Both texts give a case-blind exact match. The first uses NOCASE collation; the second uses
// lower() on both sides, with the bound value put under the "C" collation. onEngine chooses
// between them.
QString byName()
{
    return onEngine(
        QStringLiteral(
            "SELECT rowid FROM jimian WHERE 姓名 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        QStringLiteral("SELECT rowid FROM jimian WHERE lower(姓名) = lower(? COLLATE \"C\") ORDER "
                       "BY rowid LIMIT 1"));
}

// The plans that can answer "the first match of a pattern in row order"; the engine's best
// for a case is the fastest of them.
QString rowOrderScan()
{
    // NOT INDEXED, in the first text, keeps the engine off any index, so rows are read in rowid
    // order and LIMIT 1 stops at the first match. nameLike() supplies the pattern test.
    return onEngine(QStringLiteral("SELECT rowid FROM jimian NOT INDEXED WHERE "),
               QStringLiteral("SELECT rowid FROM jimian WHERE "))
        + nameLike() + QStringLiteral(" ORDER BY rowid LIMIT 1");
}

QString nameIndexMinimum()
{
    // min(rowid) has to see every name that nameLikeByIndex() matches before it can answer, so its
    // cost grows with the number of matches. rowOrderScan instead stops at the first match in row
    // order.
    return QStringLiteral("SELECT min(rowid) FROM jimian WHERE ") + nameLikeByIndex();
}

// Only the receipts holding every character of the name (the index of name characters),
// each checked against the whole pattern.
QString characterIndex(const QString& typed)
{
    return QStringLiteral("SELECT rowid FROM jimian WHERE ") + holdingEvery(typed)
        + QStringLiteral(" ORDER BY rowid LIMIT 1");
}

QString rarestCharacter(const QString& typed)
{
    return QStringLiteral("SELECT rowid FROM jimian WHERE ") + holdingRarest(typed)
        + QStringLiteral(" ORDER BY rowid LIMIT 1");
}

QVariantList like(const QString& typed)
{
    return { LikePattern::fromOperatorPattern(typed) };
}

void FindNumber_Plan(benchmark::State& state)
{
    findPlan(state, byNumber, { world().middleNumber });
}

void FindNumber_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findNumber(world().middleNumber); });
}

void FindMissingNumber_Plan(benchmark::State& state)
{
    // With missingNumber the find returns nothing, and findPlan then skips both the row read and
    // the position, so only the lookup is timed.
    findPlan(state, byNumber, { world().missingNumber });
}

void FindMissingNumber_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findNumber(world().missingNumber); });
}

void FindName_Plan(benchmark::State& state)
{
    findPlan(state, byName(), { world().middleName });
}

void FindName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world().middleName); });
}

void FindMissingName_Plan(benchmark::State& state)
{
    findPlan(state, byName(), { world().missingName });
}

void FindMissingName_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world().missingName); });
}

void FindCommonPrefix_PlanScan(benchmark::State& state)
{
    findPlan(state, rowOrderScan(), like(world().commonPrefix));
}

void FindCommonPrefix_PlanIndex(benchmark::State& state)
{
    findPlan(state, nameIndexMinimum(), like(world().commonPrefix));
}

void FindCommonPrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world().commonPrefix); });
}

void FindRarePrefix_PlanScan(benchmark::State& state)
{
    findPlan(state, rowOrderScan(), like(world().rarePrefix));
}

void FindRarePrefix_PlanIndex(benchmark::State& state)
{
    findPlan(state, nameIndexMinimum(), like(world().rarePrefix));
}

void FindRarePrefix_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world().rarePrefix); });
}

void FindLeadingWildcard_PlanScan(benchmark::State& state)
{
    findPlan(state, rowOrderScan(), like(world().leadingWildcard));
}

// A leading wildcard gives an index on 姓名 no prefix to work from. The index plan therefore goes
// through characterIndex while still binding the whole pattern.
void FindLeadingWildcard_PlanIndex(benchmark::State& state)
{
    findPlan(state, characterIndex(world().leadingWildcard), like(world().leadingWildcard));
}

void FindLeadingWildcard_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(world().leadingWildcard); });
}

// A leading '*' before missingName makes a wildcard pattern. The character plans and findName are
// all given the same text.
QString missingWildcard()
{
    return u'*' + world().missingName;
}

void FindMissingWildcard_PlanIndex(benchmark::State& state)
{
    findPlan(state, characterIndex(missingWildcard()), like(missingWildcard()));
}

void FindMissingWildcard_PlanRarest(benchmark::State& state)
{
    findPlan(state, rarestCharacter(missingWildcard()), like(missingWildcard()));
}

void FindMissingWildcard_Records(benchmark::State& state)
{
    findRecords(state, [](ChargeTable& t) { return t.findName(missingWildcard()); });
}

// A new charge and its row of the trail, committed together; on a server one statement
// does both. Every column bound, as the program binds them.
void Save_Plan(benchmark::State& state)
{
    const QString columns = QStringLiteral(
        "单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,计免金,妇幼金,接种证,出生证明,"
        "其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,Item9,合计,收费员,SaveToken");
    const QString amounts = QStringLiteral(
        "疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,Item8,"
        "Item9,合计");
    // 25 placeholders, one for each name in columns: "?," is repeated 25 times and the last comma
    // is chopped off.
    const QString values = QStringLiteral("?,").repeated(25).chopped(1);
    // 5 fixed columns plus the 16 amounts make 21, the placeholder count used by trail below.
    const QString trailColumns = QStringLiteral("时间,操作员,操作,单号,姓名,") + amounts;
    // On a server the data-modifying WITH inserts the receipt, and from its RETURNING row inserts
    // the trail row, taking 时间 from 收费日期 and 操作员 from 收费员. Otherwise the insert writes only the
    // receipt.
    const Plan insert(world().server
            ? QStringLiteral(
                "WITH c AS (INSERT INTO jimian (%1) VALUES (%2) RETURNING *) "
                "INSERT INTO CaoZuoJiLu (%3) SELECT 收费日期,收费员,'新增',单号,姓名,%4 "
                "FROM c")
                  .arg(columns, values, trailColumns, amounts)
            : QStringLiteral("INSERT INTO jimian (%1) VALUES (%2)").arg(columns, values));
    const Plan begin(QStringLiteral("BEGIN"));
    const Plan commit(QStringLiteral("COMMIT"));
    const Plan trail(QStringLiteral("INSERT INTO CaoZuoJiLu (%1) VALUES (%2)")
                         .arg(trailColumns, QStringLiteral("?,").repeated(21).chopped(1)));
    // Above every token saved before, by earlier runs on the same database too: a token met
    // again would make each insert fail, and a failed insert is quick.
    const auto saved = world().db.firstRow(QStringLiteral("SELECT max(SaveToken) FROM jimian"));
    qint64 token = 9'000'000'000'000;
    // With no readable maximum (a failed read, no row, or a NULL max on an empty table) the token
    // stays at its starting floor.
    if (!saved.failed() && *saved && !(*saved)->isNull(0))
        token = std::max(token, (*saved)->value(0).toLongLong() + 1);
    for (auto _ : state) {
        const qint64 number = world().nextNumber++;
        const QString moment = QStringLiteral("2099-01-01 10:00:00");
        QVariantList row { number, QStringLiteral("测试"), QStringLiteral("测试父"),
            QStringLiteral("测试母"), QStringLiteral("男"), QStringLiteral("2008-01-01"), moment };
        // 16 amounts: 355000 for 疫苗款, 14 NULLs for the categories not charged, and 355000 again
        // for 合计. With the 7 values in row and the two at the end that makes the 25 that insert
        // binds.
        QVariantList amountValues { qint64(355000) };
        for (int i = 1; i < 15; ++i)
            amountValues << QVariant();
        amountValues << qint64(355000);
        if (world().server) {
            insert.run(row + amountValues + QVariantList { QStringLiteral("测试员"), token++ });
            continue;
        }
        // Without a server the receipt and its trail row share one BEGIN and COMMIT, so each
        // iteration times two writes and a commit.
        begin.run();
        insert.run(row + amountValues + QVariantList { QStringLiteral("测试员"), token++ });
        trail.run(QVariantList { moment, QStringLiteral("测试员"), QStringLiteral("新增"), number,
                      QStringLiteral("测试") }
            + amountValues);
        commit.run();
    }
}

// A save now: a free number, the receipt and its trail row in one transaction, the counter
// stored.
void Save_Records(benchmark::State& state)
{
    ChargeTable table(world().db);
    ChargeSaver saver(table, world().ctx->counter);
    for (auto _ : state) {
        ChargeRecord record
            = sampleCharge(world().nextNumber++, QDateTime(QDate(2099, 1, 1), QTime(10, 0)));
        record.saveToken = ChargeSaver::newSaveToken();
        benchmark::DoNotOptimize(
            saver.save(record, ChargeSaver::Route::Save, QStringLiteral("测试员")));
    }
}

} // namespace

void registerChargeTable()
{
    add("Open", "records", Open_Records);
    add("Open", "plan", Open_Plan);
    add("Move", "records", Move_Records);
    add("Move", "plan", Move_Plan);
    add("FindNumber", "records", FindNumber_Records);
    add("FindNumber", "plan", FindNumber_Plan);
    add("FindMissingNumber", "records", FindMissingNumber_Records);
    add("FindMissingNumber", "plan", FindMissingNumber_Plan);
    add("FindName", "records", FindName_Records);
    add("FindName", "plan", FindName_Plan);
    add("FindMissingName", "records", FindMissingName_Records);
    add("FindMissingName", "plan", FindMissingName_Plan);
    add("FindCommonPrefix", "records", FindCommonPrefix_Records);
    add("FindCommonPrefix", "plan-scan", FindCommonPrefix_PlanScan);
    add("FindCommonPrefix", "plan-index", FindCommonPrefix_PlanIndex);
    add("FindRarePrefix", "records", FindRarePrefix_Records);
    add("FindRarePrefix", "plan-scan", FindRarePrefix_PlanScan);
    add("FindRarePrefix", "plan-index", FindRarePrefix_PlanIndex);
    add("FindLeadingWildcard", "records", FindLeadingWildcard_Records);
    add("FindLeadingWildcard", "plan-scan", FindLeadingWildcard_PlanScan);
    add("FindLeadingWildcard", "plan-index", FindLeadingWildcard_PlanIndex);
    add("FindMissingWildcard", "records", FindMissingWildcard_Records);
    add("FindMissingWildcard", "plan-index", FindMissingWildcard_PlanIndex);
    add("FindMissingWildcard", "plan-rarest", FindMissingWildcard_PlanRarest);
    add("Save", "records", Save_Records);
    add("Save", "plan", Save_Plan);
}

} // namespace Bench
