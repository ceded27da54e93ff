#include "AccessImport.h"

#include "AccessFile.h"
#include "AmountSum.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "DatabaseFile.h"
#include "PasswordHash.h"
#include "PrivateFiles.h"
#include "SchemaSteps.h"
#include "ShiftBook.h"
#include "SqlDialect.h"
#include "TableWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace AccessImport {

namespace {

// The fifteen amounts of a receipt in their fixed order, then its total.
const std::array<QString, 15> amountFields { QStringLiteral("疫苗款"), QStringLiteral("计免金"),
    QStringLiteral("妇幼金"), QStringLiteral("接种证"), QStringLiteral("出生证明"),
    QStringLiteral("其它"), QStringLiteral("Item1"), QStringLiteral("Item2"),
    QStringLiteral("Item3"), QStringLiteral("Item4"), QStringLiteral("Item5"),
    QStringLiteral("Item6"), QStringLiteral("Item7"), QStringLiteral("Item8"),
    QStringLiteral("Item9") };
const QString totalField = QStringLiteral("合计");

QStringList receiptFields()
{
    QStringList fields { QStringLiteral("单号"), QStringLiteral("姓名"), QStringLiteral("父亲姓名"),
        QStringLiteral("母亲姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
        QStringLiteral("收费日期") };
    for (const QString& field : amountFields)
        fields << field;
    return fields << totalField;
}

// The tables a clinic's file holds, each with the fields this program takes from it
// (those of PrintSetup belong to the list printing and are taken whatever they are).
struct SourceTable {
    QString name;
    QStringList fields;
};

const QList<SourceTable>& dataModel()
{
    static const QList<SourceTable> tables {
        { QStringLiteral("jimian"), receiptFields() },
        { QStringLiteral("XiangMu"),
            { QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("拼音码"),
                QStringLiteral("单价"), QStringLiteral("单位"), QStringLiteral("费用归类"),
                QStringLiteral("备注") } },
        { QStringLiteral("Item"), { QStringLiteral("Item"), QStringLiteral("项目名称") } },
        { QStringLiteral("Setup"), QStringList(amountFields.begin(), amountFields.end()) },
        { QStringLiteral("Sysuser"),
            { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Pwd") } },
        { QStringLiteral("System"), { QStringLiteral("Ver") } },
        { QStringLiteral("PrintSetup"), {} },
    };
    return tables;
}

// Receipts read and made ready for one INSERT.
struct Stretch {
    QVariantList values;
    int rows = 0;
};

// Stretches handed from the reading thread to the writing one; the reader waits while a
// few are waiting to be written.
class StretchQueue {
public:
    // False when the queue was closed: nobody takes any more.
    bool put(Stretch stretch)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || m_waiting.size() < capacity; });
        if (m_closed)
            return false;
        m_waiting.push_back(std::move(stretch));
        m_changed.notify_all();
        return true;
    }

    // The next stretch; nullopt once the queue is closed and empty.
    std::optional<Stretch> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || !m_waiting.empty(); });
        if (m_waiting.empty())
            return std::nullopt;
        Stretch stretch = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_changed.notify_all();
        return stretch;
    }

    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    static constexpr size_t capacity = 8;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Stretch> m_waiting;
    bool m_closed = false;
};

DbError cancelled()
{
    return DbError::other(QStringLiteral("导入已取消，未作任何改动。"));
}

QVariant textValue(const AccessTable& table, int column)
{
    return table.isNull(column) ? QVariant() : QVariant(table.text(column));
}

qint64 count(Database& db, const QString& sql, DbError& error)
{
    if (error.failed())
        return 0;
    const auto row = db.firstRow(sql);
    if (row.failed()) {
        error = row.error();
        return 0;
    }
    return *row ? (*row)->value(0).toLongLong() : 0;
}

// What was read from one table of the source: rows, and the sum of each amount column.
struct SourceSide {
    qint64 storedRows = 0; // as the table's definition records it
    qint64 readRows = 0;
    QList<std::pair<QString, AmountSum>> sums;

    // The sum of that column, which is listed from its first use on.
    AmountSum& sum(const QString& column)
    {
        for (auto& [name, sum] : sums) {
            if (name == column)
                return sum;
        }
        sums << std::pair { column, AmountSum() };
        return sums.last().second;
    }
};

QString yuan(qint64 units)
{
    return DatabaseMigration::yuanText(units) + QStringLiteral(" 元");
}

// Every refusal and failure ends by saying that the target was left as it was.
DbError leftUnchanged(DbError error)
{
    if (!error.failed() || error.text.contains(QStringLiteral("未作任何改动")))
        return error;
    const QString text = error.text.trimmed();
    const bool ended = !text.isEmpty() && QStringLiteral("。！？").contains(text.back());
    error.text
        = text + (ended ? QString() : QStringLiteral("。")) + QStringLiteral("未作任何改动。");
    return error;
}

class Importer {
public:
    Importer(const QString& source, Database& target, const Options& options, Report& report,
        const std::function<bool(const Progress&)>& progress)
        : m_source(source)
        , m_target(target)
        , m_options(options)
        , m_report(report)
        , m_progress(progress)
    {
    }

    DbError run();

private:
    DbError checkSource();
    std::unique_ptr<AccessTable> open(const QString& name, DbError& error);
    // A text that came out of libmdb with "??" where it could not convert a character.
    void noteInexact(const AccessTable& table, int column, const QString& row);
    // The amount of a field of the current row, added to its column's sum; nullopt for an
    // empty field, and for an amount the desk cannot hold, with error saying so.
    std::optional<qint64> amount(const AccessTable& table, int column, const QString& row,
        const QString& field, AmountSum& sum, DbError& error);

    DbError importReceipts();
    DbError readReceipts(AccessTable& table, SourceSide& side, StretchQueue& queue);
    // Each receipt's shift, in place of the day the reader put last in its row.
    DbError placeInShifts(Stretch& stretch, int fields, QHash<QString, qint64>& dayShifts);
    // A receipt number the source holds twice, refused by the target's index.
    DbError repeatedNumber(const Stretch& stretch, int fields, const DbError& refusal) const;
    DbError importCatalogue();
    DbError importCategories();
    DbError importSwitches();
    DbError importOperators();
    DbError importSystem();
    DbError importPrintSetup();
    DbError writeTrail();
    DbError compare();

    const QString m_source;
    Database& m_target;
    const Options& m_options;
    Report& m_report;
    const std::function<bool(const Progress&)>& m_progress;
    AccessFile m_file;
    QHash<QString, SourceSide> m_read;
    QList<QVariantList> m_operatorRows;
    qint64 m_datedReceipts = 0;
    AmountSum m_datedTotal;
};

std::unique_ptr<AccessTable> Importer::open(const QString& name, DbError& error)
{
    auto table = m_file.table(name);
    if (!table)
        error = DbError::other(QStringLiteral("无法读取“%1”的表 %2。").arg(m_source, name));
    return table;
}

void Importer::noteInexact(const AccessTable& table, int column, const QString& row)
{
    if (!table.isNull(column) && table.bytes(column).contains("??"))
        m_report.inexactTexts << InexactText { table.name(), row, table.columnNames().at(column) };
}

// Where an amount was read, for a refusal: a receipt's field, a catalogue item's price.
QString amountPlace(const AccessTable& table, const QString& row, const QString& field)
{
    if (table.name().compare(u"jimian", Qt::CaseInsensitive) == 0)
        return QStringLiteral("单号 %1 的 %2 金额").arg(row, field);
    if (table.name().compare(u"XiangMu", Qt::CaseInsensitive) == 0)
        return QStringLiteral("收费项目编号 %1 的%2").arg(row, field);
    return QStringLiteral("表 %1 中 %2 的 %3").arg(table.name(), row, field);
}

std::optional<qint64> Importer::amount(const AccessTable& table, int column, const QString& row,
    const QString& field, AmountSum& sum, DbError& error)
{
    if (table.isNull(column))
        return std::nullopt;
    // Currency comes as exact decimal text with four decimals: read as text, never as a
    // double. Whatever does not fit in 64 bits is beyond the limit as well.
    const QString text = QString::fromLatin1(table.bytes(column));
    const std::optional<Money> money = Money::parseLeading(text);
    if (!money || money->units() >= amountLimitUnits || money->units() <= -amountLimitUnits) {
        error = DbError::other(
            QStringLiteral("%1 %2 元超出本系统能处理的范围（金额的绝对值须小于 %3 元）。")
                .arg(amountPlace(table, row, field), money ? money->toPlainText() : text.trimmed(),
                    Money::fromUnits(amountLimitUnits).toPlainText()));
        return std::nullopt;
    }
    if (!sum.add(money->units())) {
        error
            = DbError::other(QStringLiteral("%1 %2 元加入后，%3 列的合计超出本系统能处理的范围。")
                                 .arg(amountPlace(table, row, field), money->toPlainText(), field));
        return std::nullopt;
    }
    return money->units();
}

DbError Importer::checkSource()
{
    const QString lock = lockFile(m_source);
    if (!lock.isEmpty() && !m_options.ignoreLockFile)
        return DbError::other(
            QStringLiteral("“%1”正被其他程序打开（旁边有锁文件 %2）：请先关闭 Access。"
                           "如果锁文件是程序异常退出时留下的，可以忽略它继续导入。")
                .arg(m_source, lock));
    const QString unreadable = m_file.open(m_source);
    if (!unreadable.isEmpty())
        return DbError::other(unreadable);
    QStringList missing;
    for (const SourceTable& wanted : dataModel()) {
        const auto table = m_file.table(wanted.name);
        if (!table) {
            missing << QStringLiteral("表 %1").arg(wanted.name);
            continue;
        }
        for (const QString& field : wanted.fields) {
            if (table->columnIndex(field) < 0)
                missing << QStringLiteral("表 %1 的字段 %2").arg(wanted.name, field);
        }
        if (wanted.name == u"PrintSetup")
            continue;
        for (const QString& column : table->columnNames()) {
            if (!wanted.fields.contains(column, Qt::CaseInsensitive))
                m_report.notCarried << wanted.name + u'.' + column;
        }
    }
    if (!missing.isEmpty())
        return DbError::other(QStringLiteral("“%1”不是收费系统的数据库，缺少%2。")
                                  .arg(m_source, missing.join(QStringLiteral("、"))));
    return {};
}

// Receipts are read on a thread of their own while the ones before them are written, a
// few stretches apart at most, so the import takes about as long as the slower of the two
// and never holds more than those stretches in memory.
DbError Importer::importReceipts()
{
    DbError error;
    auto table = open(QStringLiteral("jimian"), error);
    if (!table)
        return error;
    const QStringList fields = receiptFields();
    SourceSide& side = m_read[QStringLiteral("jimian")];
    side.storedRows = table->storedRowCount();
    for (const QString& field : amountFields)
        side.sum(field);
    side.sum(totalField);
    if (m_progress && !m_progress({ 0, side.storedRows }))
        return cancelled();

    StretchQueue queue;
    DbError readError;
    std::thread reader([&] {
        readError = readReceipts(*table, side, queue);
        queue.close();
    });
    // Receipts from before shifts were kept go into a closed shift made for their day: the
    // column last, its day put there by the reader and the shift by the writer.
    const QStringList columns = fields + QStringList { QStringLiteral("班次") };
    TableWriter insert(m_target, QStringLiteral("jimian"), columns);
    QHash<QString, qint64> dayShifts;
    std::optional<Stretch> stretch;
    while (!error.failed() && (stretch = queue.take())) {
        error = placeInShifts(*stretch, int(columns.size()), dayShifts);
        if (!error.failed())
            error = insert.write(stretch->values, stretch->rows);
        if (error.isDuplicateKey())
            error = repeatedNumber(*stretch, int(columns.size()), error);
        if (!error.failed() && m_progress && !m_progress({ insert.written(), side.storedRows }))
            error = cancelled();
    }
    queue.close(); // a reader still at work stops at its next stretch
    reader.join();
    if (!error.failed())
        error = readError;
    m_report.receipts = insert.written();
    m_report.totalSum = Money::fromUnits(side.sum(totalField).value());
    return error;
}

DbError Importer::placeInShifts(Stretch& stretch, int fields, QHash<QString, qint64>& dayShifts)
{
    for (int row = 0; row < stretch.rows; ++row) {
        QVariant& shift = stretch.values[row * fields + fields - 1];
        const QDate day = SqlDialect::dateFromText(shift.toString());
        if (!day.isValid()) {
            shift = QVariant(); // no charge date: no day, no shift
            continue;
        }
        auto known = dayShifts.find(shift.toString());
        if (known == dayShifts.end()) {
            // The receipts carry no operator: the shift is nobody's.
            const auto made = ShiftBook(m_target).madeLaterShift(QStringLiteral(""), day);
            if (made.failed())
                return made.error();
            known = dayShifts.insert(shift.toString(), *made);
        }
        shift = *known;
    }
    return {};
}

DbError Importer::repeatedNumber(const Stretch& stretch, int fields, const DbError& refusal) const
{
    QSet<qint64> numbers;
    for (int row = 0; row < stretch.rows; ++row) {
        const qint64 number = stretch.values.at(row * fields).toLongLong();
        if (numbers.contains(number))
            return DbError::other(
                QStringLiteral("原数据库的表 jimian 中单号 %1 的单据不止一张，而单号不能重复："
                               "原数据库可能已经损坏，请先在 Access 中改正。")
                    .arg(number));
        numbers.insert(number);
    }
    // A number taken by an earlier stretch: the engine alone knows which.
    return DbError::other(QStringLiteral("原数据库的表 jimian 中有单号重复的单据，而单号不能重复："
                                         "原数据库可能已经损坏，请先在 Access 中改正（%1）。")
                              .arg(refusal.text));
}

DbError Importer::readReceipts(AccessTable& table, SourceSide& side, StretchQueue& queue)
{
    QList<int> columns;
    for (const QString& field : receiptFields())
        columns << table.columnIndex(field);
    std::array<AmountSum*, amountFields.size() + 1> sums;
    for (size_t i = 0; i < amountFields.size(); ++i)
        sums[i] = &side.sum(amountFields[i]);
    sums.back() = &side.sum(totalField);
    DbError error;
    Stretch stretch;
    while (table.next()) {
        ++side.readRows;
        const QByteArray numberText = table.bytes(columns[0]);
        bool isNumber = false;
        const qint64 number = numberText.toLongLong(&isNumber);
        if (!isNumber)
            return DbError::other(QStringLiteral("表 jimian 第 %1 行的单号“%2”不是整数。")
                                      .arg(side.readRows)
                                      .arg(QString::fromUtf8(numberText)));
        const QString row = QString::number(number);
        if (table.cutShort())
            return DbError::other(QStringLiteral("单号 %1 的文字太长，无法完整读出。").arg(row));
        QVariantList& values = stretch.values;
        values << number;
        for (int i = 1; i <= 4; ++i) {
            noteInexact(table, columns[i], row);
            values << textValue(table, columns[i]);
        }
        // Birth dates are kept as dates, the moment of charging with its time.
        values << (table.isNull(columns[5]) ? QVariant()
                                            : QVariant(table.text(columns[5]).left(10)));
        values << textValue(table, columns[6]);
        // Each amount is below the limit, so fifteen of them add up without a check.
        qint64 sum = 0;
        for (size_t i = 0; i < amountFields.size(); ++i) {
            const auto units
                = amount(table, columns[7 + int(i)], row, amountFields[i], *sums[i], error);
            if (error.failed())
                return error;
            sum += units.value_or(0);
            values << (units ? QVariant(*units) : QVariant());
        }
        const auto total = amount(
            table, columns[7 + int(amountFields.size())], row, totalField, *sums.back(), error);
        if (error.failed())
            return error;
        values << (total ? QVariant(*total) : QVariant());
        // The day of its shift, made by the writer.
        values << (table.isNull(columns[6]) ? QVariant()
                                            : QVariant(table.text(columns[6]).left(10)));
        if (total.value_or(0) != sum)
            m_report.totalsNotSum << number;
        // The database keeps the dated receipts' totals per day as well.
        if (!table.isNull(columns[6])) {
            ++m_datedReceipts;
            if (!m_datedTotal.add(total.value_or(0)))
                return DbError::other(QStringLiteral(
                    "单号 %1 的合计 %2 加入后，按收费日期的合计超出本系统能处理的范围。")
                                          .arg(row, yuan(total.value_or(0))));
        }
        if (++stretch.rows == TableWriter::rowsPerInsert) {
            if (!queue.put(std::move(stretch)))
                return {}; // the writer stopped: it knows why
            stretch = {};
        }
    }
    if (stretch.rows > 0)
        queue.put(std::move(stretch));
    return {};
}

DbError Importer::importCatalogue()
{
    DbError error;
    auto table = open(QStringLiteral("XiangMu"), error);
    if (!table)
        return error;
    const SourceTable& model = dataModel().at(1);
    QList<int> columns;
    for (const QString& field : model.fields)
        columns << table->columnIndex(field);
    SourceSide& side = m_read[model.name];
    side.storedRows = table->storedRowCount();
    AmountSum& prices = side.sum(QStringLiteral("单价"));
    TableWriter insert(m_target, model.name, model.fields);
    while (!error.failed() && table->next()) {
        ++side.readRows;
        const QString row = table->text(columns[0]);
        QVariantList values;
        for (int i = 0; i < columns.size() && !error.failed(); ++i) {
            if (i == 3) {
                const auto price
                    = amount(*table, columns[i], row, model.fields.at(i), prices, error);
                values << (price ? QVariant(*price) : QVariant());
                continue;
            }
            noteInexact(*table, columns[i], row);
            // Number and name are required here: a missing one becomes an empty text.
            values << (i < 2 ? QVariant(table->text(columns[i])) : textValue(*table, columns[i]));
        }
        if (!error.failed())
            error = insert.add(values);
    }
    return error.failed() ? error : insert.flush();
}

DbError Importer::importCategories()
{
    DbError error;
    auto table = open(QStringLiteral("Item"), error);
    if (!table)
        return error;
    const int slot = table->columnIndex(QStringLiteral("Item"));
    const int name = table->columnIndex(QStringLiteral("项目名称"));
    SourceSide& side = m_read[QStringLiteral("Item")];
    side.storedRows = table->storedRowCount();
    TableWriter insert(
        m_target, QStringLiteral("Item"), { QStringLiteral("Item"), QStringLiteral("项目名称") });
    while (!error.failed() && table->next()) {
        ++side.readRows;
        noteInexact(*table, name, table->text(slot));
        error = insert.add({ table->text(slot), table->text(name) });
    }
    return error.failed() ? error : insert.flush();
}

DbError Importer::importSwitches()
{
    DbError error;
    auto table = open(QStringLiteral("Setup"), error);
    if (!table)
        return error;
    const QStringList fields(amountFields.begin(), amountFields.end());
    SourceSide& side = m_read[QStringLiteral("Setup")];
    side.storedRows = table->storedRowCount();
    TableWriter insert(m_target, QStringLiteral("Setup"), fields);
    while (!error.failed() && table->next()) {
        ++side.readRows;
        QVariantList values;
        for (const QString& field : fields)
            values << (table->bytes(table->columnIndex(field)) == "1" ? 1 : 0);
        error = insert.add(values);
    }
    return error.failed() ? error : insert.flush();
}

DbError Importer::importOperators()
{
    TableWriter insert(m_target, QStringLiteral("Sysuser"),
        { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Pwd") });
    DbError error;
    for (const QVariantList& values : std::as_const(m_operatorRows)) {
        error = insert.add(values);
        if (error.failed())
            return error;
    }
    return error.failed() ? error : insert.flush();
}

DbError Importer::importSystem()
{
    DbError error;
    auto table = open(QStringLiteral("System"), error);
    if (!table)
        return error;
    const int version = table->columnIndex(QStringLiteral("Ver"));
    SourceSide& side = m_read[QStringLiteral("System")];
    side.storedRows = table->storedRowCount();
    TableWriter insert(m_target, QStringLiteral("System"), { QStringLiteral("Ver") });
    while (!error.failed() && table->next()) {
        ++side.readRows;
        error = insert.add({ textValue(*table, version) });
    }
    return error.failed() ? error : insert.flush();
}

// The list printing's page set-ups: each row is named by its first field, and every other
// field becomes one setting of that name.
DbError Importer::importPrintSetup()
{
    DbError error;
    auto table = open(QStringLiteral("PrintSetup"), error);
    if (!table)
        return error;
    SourceSide& side = m_read[QStringLiteral("PrintSetup")];
    side.storedRows
        = table->storedRowCount() * std::max<qint64>(0, table->columnNames().size() - 1);
    TableWriter insert(m_target, QStringLiteral("PrintSetup"),
        { QStringLiteral("Section"), QStringLiteral("Key"), QStringLiteral("Value") });
    QHash<QString, int> seen;
    while (!error.failed() && table->next()) {
        const QString section = table->text(0);
        const int repeat = seen[section]++;
        if (table->cutShort())
            return DbError::other(
                QStringLiteral("PrintSetup 的设置“%1”太长，无法完整读出。").arg(section));
        for (int i = 1; i < table->columnNames().size() && !error.failed(); ++i) {
            ++side.readRows;
            noteInexact(*table, i, section);
            const QString key = table->columnNames().at(i)
                + (repeat > 0 ? QStringLiteral("#%1").arg(repeat + 1) : QString());
            error = insert.add({ section, key, textValue(*table, i) });
        }
    }
    return error.failed() ? error : insert.flush();
}

DbError Importer::writeTrail()
{
    const QDateTime at = m_options.now.isValid() ? m_options.now : QDateTime::currentDateTime();
    const QString what = QStringLiteral("从 %1 导入 %2 张单据")
                             .arg(QDir::toNativeSeparators(QFileInfo(m_source).absoluteFilePath()))
                             .arg(m_report.receipts);
    return m_target.run(
        QStringLiteral("INSERT INTO CaoZuoJiLu (时间, 操作员, 操作, 单号, 姓名, 合计) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        { SqlDialect::dateTimeText(at),
            m_options.operatorName.isNull() ? QStringLiteral("") : m_options.operatorName,
            QStringLiteral("导入"), 0, what, m_report.totalSum.units() });
}

DbError Importer::compare()
{
    DbError error;
    QList<DatabaseMigration::TableCheck> tables;
    for (const SourceTable& model : dataModel()) {
        const SourceSide& side = m_read.value(model.name);
        DatabaseMigration::TableCheck check;
        check.table = model.name;
        check.fileRows = side.storedRows;
        check.serverRows
            = count(m_target, QStringLiteral("SELECT count(*) FROM ") + model.name, error);
        for (const auto& [column, sum] : side.sums) {
            check.sums << DatabaseMigration::Sum { column, sum.value(),
                count(m_target,
                    QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2").arg(column, model.name),
                    error) };
        }
        tables << check;
    }
    // The per-day totals and the navigator's blocks the database keeps from the receipts.
    DatabaseMigration::TableCheck days;
    days.table = QStringLiteral("jimian_days");
    days.fileRows = m_datedReceipts;
    days.serverRows = count(
        m_target, QStringLiteral("SELECT coalesce(sum(receipts), 0) FROM jimian_days"), error);
    days.sums << DatabaseMigration::Sum { totalField, m_datedTotal.value(),
        count(m_target, QStringLiteral("SELECT coalesce(sum(合计), 0) FROM jimian_days"), error) };
    DatabaseMigration::TableCheck blocks;
    blocks.table = QStringLiteral("jimian_blocks");
    blocks.fileRows = m_read.value(QStringLiteral("jimian")).readRows;
    blocks.serverRows = count(
        m_target, QStringLiteral("SELECT coalesce(sum(rows), 0) FROM jimian_blocks"), error);
    tables << days << blocks;
    m_report.check.tables = tables;
    return error;
}

DbError Importer::run()
{
    m_report = {};
    DbError error = checkSource();
    if (error.failed())
        return error;
    const auto holds = holdsReceipts(m_target);
    if (holds.failed())
        return holds.error();
    if (*holds)
        return DbError::other(
            QStringLiteral(
                "目标数据库已有 %1 张收费单据：只能导入到没有单据的数据库，未作任何改动。")
                .arg(count(m_target, QStringLiteral("SELECT count(*) FROM jimian"), error)));

    // The operators first: hashing their passwords is slow on purpose, and is done before
    // the target is touched. A null or empty password stays null and never logs in.
    auto users = open(QStringLiteral("Sysuser"), error);
    if (!users)
        return error;
    SourceSide& userSide = m_read[QStringLiteral("Sysuser")];
    userSide.storedRows = users->storedRowCount();
    const int id = users->columnIndex(QStringLiteral("ID"));
    const int name = users->columnIndex(QStringLiteral("Name"));
    const int password = users->columnIndex(QStringLiteral("Pwd"));
    while (users->next()) {
        ++userSide.readRows;
        noteInexact(*users, name, users->text(name));
        noteInexact(*users, password, users->text(name));
        const QString clear = users->text(password);
        QVariant hash;
        if (!clear.isEmpty()) {
            hash = PasswordHash::hash(clear);
            if (hash.toString().isEmpty())
                return DbError::other(QStringLiteral("无法生成密码摘要"));
        }
        m_operatorRows << QVariantList { users->text(id), users->text(name), hash };
    }
    users.reset();

    Database::Transaction transaction(m_target);
    // The first rows of a new database give way to the clinic's own.
    for (const char* table : { "Item", "Setup", "Sysuser", "System", "XiangMu", "PrintSetup" }) {
        error = m_target.run(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
        if (error.failed())
            return error;
    }
    for (auto step :
        { &Importer::importCategories, &Importer::importSwitches, &Importer::importOperators,
            &Importer::importSystem, &Importer::importCatalogue, &Importer::importPrintSetup,
            &Importer::importReceipts, &Importer::writeTrail, &Importer::compare }) {
        error = (this->*step)();
        if (error.failed())
            return error;
    }
    if (!m_report.check.matches())
        return DbError::other(QStringLiteral("核对不符，目标数据库未作任何改动。"));
    error = transaction.commit();
    if (error.failed())
        return error;
    m_report.imported = true;
    QStringList written;
    for (const SourceTable& table : dataModel())
        written << table.name;
    return m_target.runScript(m_target.dialect().afterBulkCopy(written));
}

} // namespace

QStringList Report::lines() const
{
    QStringList lines = check.lines(QStringLiteral("Access 文件"), QStringLiteral("导入后"));
    // Nothing was kept: only the comparison, when there was one, tells why.
    if (!imported)
        return lines;
    lines
        << QStringLiteral("共导入 %1 张单据，合计 %2。").arg(receipts).arg(yuan(totalSum.units()));
    if (!totalsNotSum.isEmpty()) {
        QStringList numbers;
        for (qint64 number : totalsNotSum.mid(0, 100))
            numbers << QString::number(number);
        lines << QStringLiteral("合计与各项金额之和不符的单据 %1 张，按原收金额保留：%2%3")
                     .arg(totalsNotSum.size())
                     .arg(numbers.join(QStringLiteral("、")),
                         totalsNotSum.size() > 100 ? QStringLiteral(" 等") : QString());
    }
    if (!inexactTexts.isEmpty()) {
        lines << QStringLiteral(
            "有 %1 处文字未能原样读出（超出基本字符集的字，读成了“??”），请核对：")
                     .arg(inexactTexts.size());
        for (const InexactText& text : inexactTexts)
            lines << (text.table.compare(u"jimian", Qt::CaseInsensitive) == 0
                    ? QStringLiteral("  单号 %1 的 %2").arg(text.row, text.field)
                    : QStringLiteral("  表 %1 中 %2 的 %3").arg(text.table, text.row, text.field));
    }
    if (!notCarried.isEmpty())
        lines << QStringLiteral("本系统不使用、未导入的字段：%1")
                     .arg(notCarried.join(QStringLiteral("、")));
    return lines;
}

QString lockFile(const QString& source)
{
    const QFileInfo file(source);
    for (const QString& suffix :
        { QStringLiteral(".ldb"), QStringLiteral(".LDB"), QStringLiteral(".laccdb") }) {
        const QString lock = file.dir().filePath(file.completeBaseName() + suffix);
        if (QFileInfo::exists(lock))
            return lock;
    }
    return {};
}

Result<bool> holdsReceipts(Database& db)
{
    const auto found = db.firstRow(QStringLiteral("SELECT 1 FROM jimian LIMIT 1"));
    if (found.failed())
        return found.error();
    return found->has_value();
}

DbError run(const QString& source, Database& target, const Options& options, Report& report,
    const std::function<bool(const Progress&)>& progress)
{
    const DbError error = Importer(source, target, options, report, progress).run();
    // A failure after the commit (the engine's statistics) leaves the import in place.
    return report.imported ? error : leftUnchanged(error);
}

namespace {

// Why the engine cannot write in a folder, from access()'s errno.
QString unwritable(int error)
{
    if (error == EROFS)
        return QStringLiteral("它所在的磁盘是只读的");
    if (error == EACCES || error == EPERM)
        return QStringLiteral("没有写入它的权限");
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why no new database can be made at path, in the clinic's words; empty when it can. A
// missing folder is made, for the desk's user alone as the program's own folders are.
QString folderProblem(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFiles::makeFolder(folder)) {
        // The nearest part of the path that is there tells why.
        QString there = folder;
        while (!QFileInfo::exists(there) && QFileInfo(there).path() != there)
            there = QFileInfo(there).path();
        if (!QFileInfo(there).isDir())
            return QStringLiteral("无法建立文件夹“%1”：“%2”是一个文件，不是文件夹。")
                .arg(folder, there);
        if (::access(QFile::encodeName(there).constData(), W_OK | X_OK) != 0) {
            const int why = errno;
            return QStringLiteral("无法建立文件夹“%1”：文件夹“%2”不可写（%3）。")
                .arg(folder, there, unwritable(why));
        }
        return QStringLiteral("无法建立文件夹“%1”。").arg(folder);
    }
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const int why = errno;
        return QStringLiteral("无法在文件夹“%1”中建立数据库：这个文件夹不可写（%2）。")
            .arg(folder, unwritable(why));
    }
    return {};
}

// The outermost of the folders of that path that are not there yet; empty when it is there.
QString firstMissingFolder(const QString& folder)
{
    QString missing;
    for (QString dir = QDir::cleanPath(folder); !QFileInfo::exists(dir);
         dir = QFileInfo(dir).path()) {
        missing = dir;
        if (QFileInfo(dir).path() == dir)
            break;
    }
    return missing;
}

// The folders a failed import made for its file go again, from the innermost out.
void removeFoldersMade(const QString& folder, const QString& madeFrom)
{
    if (madeFrom.isEmpty())
        return;
    for (QString dir = QDir::cleanPath(folder); QDir().rmdir(dir) && dir != madeFrom;)
        dir = QFileInfo(dir).path();
}

// A new file is built under another name beside the target and given the target's name
// only once the import was compared and kept: a run killed half-way leaves no database
// that a later import, or the program, would take for the desk's.
DbError runIntoNewFile(const QString& source, const QString& target, const Options& options,
    Report& report, const std::function<bool(const Progress&)>& progress)
{
    const QString path = QFileInfo(target).absoluteFilePath();
    const QString madeFrom = firstMissingFolder(QFileInfo(path).absolutePath());
    const QString folder = folderProblem(path);
    if (!folder.isEmpty())
        return leftUnchanged(DbError::other(folder));
    const QString building = DatabaseFile::buildingName(path);
    if (DatabaseFile::inUseElsewhere(building))
        return leftUnchanged(
            DbError::other(QStringLiteral("另一个导入正在建立“%1”（%2）。").arg(path, building)));
    DatabaseFile::remove(building); // left by a run that was stopped short
    const QString made = DatabaseCreator::create(building);
    if (!made.isEmpty()) {
        DatabaseFile::remove(building);
        return leftUnchanged(
            DbError::other(QStringLiteral("无法建立新的数据库“%1”：%2").arg(path, made)));
    }
    DbError error;
    {
        Database db;
        error = db.open(building);
        if (!error.failed())
            error = run(source, db, options, report, progress);
        db.close();
    }
    QString unplaced;
    if (!error.failed() && !DatabaseFile::putInPlace(building, path, &unplaced))
        error = DbError::other(unplaced);
    if (error.failed()) {
        DatabaseFile::remove(building);
        removeFoldersMade(QFileInfo(path).absolutePath(), madeFrom);
        report.imported = false;
        error = leftUnchanged(error);
    }
    return error;
}

} // namespace

DbError runInto(const QString& source, const QString& target, const Options& options,
    Report& report, const std::function<bool(const Progress&)>& progress)
{
    report = {};
    const DatabaseLocation location = DatabaseLocation::parse(target);
    if (!location.isServer() && !QFileInfo::exists(target))
        return runIntoNewFile(source, target, options, report, progress);
    // One of ours already: the import's transaction leaves it as it was on any failure.
    Database db;
    DbError error
        = location.isServer() ? DatabaseMigration::openTarget(db, target) : db.open(target);
    if (!error.failed())
        error = SchemaSteps::applyPending(db);
    if (!error.failed())
        error = run(source, db, options, report, progress);
    db.close();
    return report.imported ? error : leftUnchanged(error);
}

} // namespace AccessImport
