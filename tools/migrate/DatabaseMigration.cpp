/*
 * Copies a charge desk's embedded database file into a server database and keeps the copy only
 * once it is proved. run opens both sides, creating the server tables through openTarget when
 * needed, and applies pending schema steps. It refuses a server that already holds receipts, and
 * checks that every file table and column exists there before anything is written. Copying and
 * checking then share one transaction that commits only when the Report from checkTable and
 * checkKeptTotals matches.
 */
#include "DatabaseMigration.h"

#include "ChargeAudit.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "DatabaseFile.h"
#include "FeeCategories.h"
#include "Money.h"
#include "SchemaSteps.h"
#include "SqlDialect.h"

namespace DatabaseMigration {

// Units are ten-thousandths of a yuan. A multiple of 100 has no third or fourth decimal, so 60000
// gives "6.00". Otherwise zeros pad the text to four decimals: for "12.345" the point is at index
// 2, decimals is 6 - 2 - 1 = 3, and one zero makes "12.3450".
QString yuanText(qint64 units)
{
    const Money amount = Money::fromUnits(units);
    if (units % 100 == 0)
        return amount.toFixed2(); // whole fen: nothing is rounded
    const QString text = amount.toPlainText();
    const qsizetype decimals = text.size() - text.indexOf(u'.') - 1;
    return text + QString(4 - decimals, u'0');
}

// Counts must agree and so must every sum; a table with no amount columns matches on its counts
// alone.
bool TableCheck::matches() const
{
    if (fileRows != serverRows)
        return false;
    return std::all_of(
        sums.begin(), sums.end(), [](const Sum& sum) { return sum.file == sum.server; });
}

bool Report::matches() const
{
    return std::all_of(
        tables.begin(), tables.end(), [](const TableCheck& table) { return table.matches(); });
}

QStringList Report::lines(const QString& sourceSide, const QString& targetSide) const
{
    QStringList lines;
    for (const TableCheck& table : tables) {
        // Each arg call fills the lowest remaining placeholders, and %4 appears twice, so the
        // counted word follows both counts: "jimian：文件 1200 行，服务器 1200 行".
        QString line = QStringLiteral("%1：%2 %3 %4，%5 %6 %4")
                           .arg(table.table, sourceSide)
                           .arg(table.fileRows)
                           .arg(table.counted)
                           .arg(targetSide)
                           .arg(table.serverRows);
        for (const Sum& sum : table.sums)
            line += QStringLiteral("；%1 合计 %2 元 / %3 元")
                        .arg(sum.column, yuanText(sum.file), yuanText(sum.server));
        lines << line + (table.matches() ? QStringLiteral("  相符") : QStringLiteral("  不符！"));
    }
    return lines;
}

namespace {

// Rows per INSERT: few statements, well under the server's limit of bound values.
constexpr int rowsPerInsert = 500;

// Reads the first column of every row as text; error is set to the query's own outcome once the
// rows are read.
QStringList firstColumn(
    Database& db, const QString& sql, const QVariantList& values, DbError& error)
{
    QStringList texts;
    Query rows = db.query(sql, values);
    while (rows.next())
        texts << rows.text(0);
    error = rows.error();
    return texts;
}

// Returns the first column of the first row, or 0 when there is no row. error is written only on
// failure, so a failure already in it stays.
qint64 number(Database& db, const QString& sql, DbError& error)
{
    const auto row = db.firstRow(sql);
    if (row.failed()) {
        error = row.error();
        return 0;
    }
    return *row ? (*row)->value(0).toLongLong() : 0;
}

// Case-insensitive, so "JiMian" and "jimian" name the same table or column.
bool has(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The columns holding money.
QStringList amountColumns(const QString& table)
{
    // For jimian, every fee category field plus the total. Tables not named here get no sums, so
    // only their row counts are compared.
    if (table.compare(u"jimian", Qt::CaseInsensitive) == 0) {
        QStringList columns(FeeCategories::fields().begin(), FeeCategories::fields().end());
        return columns << QStringLiteral("合计");
    }
    if (table.compare(u"XiangMu", Qt::CaseInsensitive) == 0)
        return { QStringLiteral("单价") };
    if (table.compare(ChargeAudit::table, Qt::CaseInsensitive) == 0) {
        QStringList columns;
        for (int i = 0; i <= FeeCategories::count; ++i) // the categories and the total
            columns << ChargeAudit::beforeField(i) << ChargeAudit::afterField(i);
        return columns;
    }
    return {};
}

// Empties the target table, then streams the source rows in rowid order into multi-row INSERTs.
// With three columns one row is "(?,?,?)", and a full batch of 500 rows binds 1500 values.
DbError copyTable(Database& source, Database& target, const QString& table,
    const QStringList& columns, const std::function<void(const QString&)>& progress)
{
    DbError error = target.run(QStringLiteral("DELETE FROM ") + table); // the first rows
    if (error.failed())
        return error;
    const QString list = columns.join(u',');
    Query rows = source.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(list, table));
    const QString one = u'(' + QStringLiteral("?,").repeated(columns.size()).chopped(1) + u')';
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, list);
    QVariantList batch;
    int inBatch = 0;
    qint64 copied = 0;
    const auto flush = [&] {
        if (inBatch > 0)
            error = target.run(head + QStringList(inBatch, one).join(u','), batch);
        copied += inBatch;
        batch.clear();
        inBatch = 0;
    };
    while (!error.failed() && rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            batch << rows.value(i);
        if (++inBatch == rowsPerInsert) {
            flush();
            // Here copied grows in steps of 500, so 100000 is reached every 200 batches, and
            // progress is reported then.
            if (progress && copied % 100000 == 0)
                progress(QStringLiteral("%1：已复制 %2 行").arg(table).arg(copied));
        }
    }
    if (!error.failed())
        flush();
    // A read failure on the source ends the loop the same way the last row does, so the query's
    // error is checked afterwards.
    if (!error.failed())
        error = rows.error();
    const QString follow = target.dialect().rowIdsFollowCopiedRows(table);
    // The dialect's row-id statement for the table runs only when the dialect has one and the
    // row-id column was among those copied.
    if (!error.failed() && !follow.isEmpty() && has(columns, SqlDialect::rowIdColumn()))
        error = target.run(follow);
    return error;
}

TableCheck checkTable(Database& source, Database& target, const QString& table,
    const QStringList& columns, DbError& error)
{
    TableCheck check;
    check.table = table;
    const QString count = QStringLiteral("SELECT count(*) FROM ") + table;
    check.fileRows = number(source, count, error);
    if (!error.failed())
        check.serverRows = number(target, count, error);
    for (const QString& column : amountColumns(table)) {
        if (error.failed() || !has(columns, column))
            continue;
        // coalesce makes an empty table sum to 0 on both sides instead of null.
        const QString sum
            = QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2").arg(column, table);
        Sum checked { column, number(source, sum, error), 0 };
        if (!error.failed())
            checked.server = number(target, sum, error);
        check.sums << checked;
    }
    return check;
}

// The per-day totals and the navigator's blocks the server built from the copied receipts:
// what they count are the receipts they cover, not their own rows.
void checkKeptTotals(Database& source, Database& target, Report& report, DbError& error)
{
    const QString receipts = QStringLiteral("张单据");
    TableCheck days;
    days.table = QStringLiteral("jimian_days（按日合计）");
    days.counted = receipts;
    // Only dated receipts enter the per-day totals. Three dated receipts totalling 90000 units
    // must show as jimian_days receipts summing to 3 and 合计 summing to 90000.
    days.fileRows = number(
        source, QStringLiteral("SELECT count(*) FROM jimian WHERE 收费日期 IS NOT NULL"), error);
    days.serverRows = number(
        target, QStringLiteral("SELECT coalesce(sum(receipts), 0) FROM jimian_days"), error);
    days.sums << Sum { QStringLiteral("合计"),
        number(source,
            QStringLiteral("SELECT coalesce(sum(合计), 0) FROM jimian WHERE 收费日期 IS NOT NULL"),
            error),
        number(target, QStringLiteral("SELECT coalesce(sum(合计), 0) FROM jimian_days"), error) };
    TableCheck blocks;
    blocks.table = QStringLiteral("jimian_blocks（单据分块计数）");
    blocks.counted = receipts;
    // Every receipt, dated or not, is counted against the rows the blocks record; the first error
    // is the one kept.
    blocks.fileRows = number(source, QStringLiteral("SELECT count(*) FROM jimian"), error);
    blocks.serverRows
        = number(target, QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"), error);
    report.tables << days << blocks;
}

} // namespace

DbError openTarget(Database& target, const QString& address)
{
    // Only an open that finds the database not its own leads to creation; any other failure, or
    // success, is returned as is.
    DbError error = target.open(address);
    if (error.kind != DbError::Kind::NotOurs)
        return error;
    const QString made = DatabaseCreator::create(address); // refuses a database that is not empty
    if (!made.isEmpty())
        return DbError::other(made);
    return target.open(address);
}

DbError run(const QString& file, const QString& address, Report& report,
    const std::function<void(const QString&)>& progress)
{
    report = {};
    if (DatabaseFile::inUseElsewhere(file))
        return DbError::other(
            QStringLiteral("“%1”正被其他程序使用：请先关闭所有收费台的程序。").arg(file));
    Database source;
    DbError error = source.open(file);
    if (error.failed())
        return error;
    Database target;
    error = openTarget(target, address);
    // Pending schema steps bring the server up to date before its tables and columns are compared
    // with the file's.
    if (!error.failed())
        error = SchemaSteps::applyPending(target);
    if (error.failed())
        return error;
    const qint64 receipts = number(target, QStringLiteral("SELECT count(*) FROM jimian"), error);
    if (error.failed())
        return error;
    if (receipts > 0)
        return DbError::other(
            QStringLiteral("服务器上的数据库已有 %1 张收费单据，未作任何改动。").arg(receipts));

    // Every table of the file but those a database fills itself, with every column: a
    // column the server lacks would be lost, so it stops the move.
    const QStringList tables = firstColumn(source, source.dialect().tablesStatement(), {}, error);
    const QStringList serverTables
        = firstColumn(target, target.dialect().tablesStatement(), {}, error);
    QList<std::pair<QString, QStringList>> copies;
    for (const QString& table : tables) {
        if (error.failed() || has(SchemaSteps::ownTables(), table))
            continue;
        // All tables and columns are checked before the transaction starts, so a missing one
        // refuses the move with nothing written.
        if (!has(serverTables, table))
            return DbError::other(
                QStringLiteral("服务器上的数据库没有表 %1，未作任何改动。").arg(table));
        QStringList columns
            = firstColumn(source, source.dialect().columnsStatement(), { table }, error);
        const QStringList serverColumns
            = firstColumn(target, target.dialect().columnsStatement(), { table }, error);
        for (const QString& column : std::as_const(columns)) {
            if (!has(serverColumns, column))
                return DbError::other(
                    QStringLiteral("服务器上的表 %1 没有列 %2，未作任何改动。").arg(table, column));
        }
        // Row numbers go along, so every list keeps its order.
        if (has(serverColumns, SqlDialect::rowIdColumn()))
            columns.prepend(SqlDialect::rowIdColumn());
        copies << std::pair { table, columns };
    }
    if (error.failed())
        return error;

    // Every delete and insert runs in this transaction. The checks read through the same
    // connection, so they see the uncommitted copy.
    Database::Transaction transaction(target);
    for (const auto& [table, columns] : std::as_const(copies)) {
        if (progress)
            progress(QStringLiteral("正在复制 %1").arg(table));
        error = copyTable(source, target, table, columns, progress);
        if (error.failed())
            return error;
    }
    if (progress)
        progress(QStringLiteral("正在核对"));
    for (const auto& [table, columns] : std::as_const(copies)) {
        report.tables << checkTable(source, target, table, columns, error);
        if (error.failed())
            return error;
    }
    checkKeptTotals(source, target, report, error);
    if (error.failed())
        return error;
    if (!report.matches())
        return DbError::other(QStringLiteral("核对不符，服务器上的数据库未作任何改动。"));
    error = transaction.commit();
    if (error.failed())
        return error;
    if (progress)
        progress(QStringLiteral("正在整理服务器上的统计信息"));
    QStringList written;
    for (const auto& copy : std::as_const(copies))
        written << copy.first;
    // Runs after commit, so a failure here is returned while the copied data stays on the server.
    return target.runScript(target.dialect().afterBulkCopy(written));
}

} // namespace DatabaseMigration
