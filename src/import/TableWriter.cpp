/*
 * Batches rows for one table into multi-row INSERT statements. For the tables listed in
 * uniqueRules, it also checks each new row's unique values against the rows already taken. The
 * constructor builds the statement head and one row's placeholder group, and keeps only the rules
 * whose columns are all written. add checks a row, buffers it and writes the batch when it fills.
 * flush writes the remainder and is needed after the last add. write sends a prepared stretch
 * unchecked.
 */
#include "TableWriter.h"

#include "Database.h"

namespace {

struct UniqueRule {
    const char* table;
    QStringList columns;
    const char* rule;
};

// The unique indexes (the schema's first step) of the tables an import fills from a source's
// small tables: an index added to one of them belongs here too.
const QList<UniqueRule>& uniqueRules()
{
    static const QList<UniqueRule> rules {
        { "Sysuser", { QStringLiteral("ID") }, "操作员的 ID 不能重复" },
        { "Sysuser", { QStringLiteral("Name") }, "操作员不能重名" },
        { "Item", { QStringLiteral("Item") }, "费用类别不能重复" },
        { "Item", { QStringLiteral("项目名称") }, "费用类别的名称不能重复" },
        { "XiangMu", { QStringLiteral("编号") }, "收费项目的编号不能重复" },
        { "XiangMu", { QStringLiteral("名称") }, "收费项目的名称不能重复" },
        { "PrintSetup", { QStringLiteral("Section"), QStringLiteral("Key") },
            "列表的同一项打印设置只能有一个" },
    };
    return rules;
}

} // namespace

// With columns ID and Name, m_head becomes "INSERT INTO t (ID,Name) VALUES " and m_one becomes
// "(?,?)".
TableWriter::TableWriter(Database& db, const QString& table, const QStringList& columns)
    : m_db(db)
    , m_table(table)
    , m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(u',')))
    , m_one(u'(' + QStringLiteral("?,").repeated(columns.size()).chopped(1) + u')')
{
    for (const UniqueRule& rule : uniqueRules()) {
        // Table names are matched without regard to case.
        if (table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) != 0)
            continue;
        UniqueKey key;
        for (const QString& name : rule.columns) {
            // Each rule column is looked up case-insensitively among the written columns, giving
            // its position in a row.
            for (int i = 0; i < columns.size(); ++i) {
                if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                    key.columns << i;
            }
        }
        if (key.columns.size() != rule.columns.size())
            continue; // not written here: nothing to repeat
        key.columnNames = rule.columns.join(QStringLiteral("、"));
        key.rule = QString::fromUtf8(rule.rule);
        m_keys << key;
    }
}

DbError TableWriter::add(const QVariantList& values)
{
    for (UniqueKey& key : m_keys) {
        QStringList parts;
        for (int column : std::as_const(key.columns))
            parts << values.value(column).toString();
        // The parts joined by a character no text of theirs holds.
        const QString value = parts.join(QChar(0));
        // A repeat is refused before the row is buffered, so none of its values reach a statement.
        // Keys checked earlier for this row have already recorded its values.
        if (key.seen.contains(value))
            return DbError::other(
                QStringLiteral(
                    "原数据库的表 %1 中有不止一行的 %2 是“%3”，而%4：原数据库可能已经损坏，"
                    "请先在 Access 中改正。")
                    .arg(m_table, key.columnNames, parts.join(QStringLiteral("”、“")), key.rule));
        key.seen.insert(value);
    }
    m_values << values;
    // m_values holds the buffered rows' values flat, and m_rows counts the rows. The 500th row
    // triggers the write.
    if (++m_rows < rowsPerInsert)
        return {};
    return flush();
}

DbError TableWriter::flush()
{
    if (m_rows == 0)
        return {};
    const DbError error = write(m_values, m_rows);
    // The buffer is emptied even when the write failed, so a later flush does not send those rows
    // again.
    m_values.clear();
    m_rows = 0;
    return error;
}

DbError TableWriter::write(const QVariantList& values, int rows)
{
    // Three rows give m_head followed by (?,?),(?,?),(?,?). values must hold rows × columns
    // values, in row order.
    const DbError error = m_db.run(m_head + QStringList(rows, m_one).join(u','), values);
    // The rows are counted whether or not the statement succeeded.
    m_written += rows;
    return error;
}
