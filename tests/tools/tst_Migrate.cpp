// Moving a clinic from its JiMian.dat to a database server: every table arrives whole, in
// one transaction, checked on both sides; a server database with receipts is refused.
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "CoreTestEnvironment.h"
#include "DatabaseCreator.h"
#include "DatabaseMigration.h"
#include "ItemTable.h"
#include "OperatorTable.h"
#include "ReceiptCounter.h"
#include "SettingsStore.h"
#include "ShiftBook.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class tst_Migrate : public QObject {
    Q_OBJECT

private slots:
    void everyTableArrivesWhole_data();
    void everyTableArrivesWhole();
    void serverWithReceiptsIsRefused();
    void serverDatabaseOfAnotherProgramIsRefused();
};

namespace {

// A step of making the clinic's file that fails ends the test program.
void must(const DbError& error)
{
    if (error.failed())
        qFatal("cannot make the clinic's file: %s", qPrintable(error.text));
}

// A clinic's file: its receipts (some with empty amounts, dates or names), its catalogue,
// operators, renamed categories and list page set-ups.
struct ClinicFile {
    // Builds the file in a fresh temporary folder and fills it in one transaction. It then adds a
    // desk's trail through the program's own saver, navigator and shift book, and closes the file.
    ClinicFile()
    {
        if (!DatabaseCreator::create(path()).isEmpty() || db.open(path()).failed())
            qFatal("cannot make the clinic's file");
        ChargeTable charges(db);
        Database::Transaction transaction(db);
        // 1300 receipts numbered 803150000 to 803151299: every seventh name holds an apostrophe,
        // every fifth receipt has no date, and every third carries a one-unit amount in column 14.
        for (int i = 0; i < 1300; ++i) {
            ChargeRecord record;
            record.number = 803150000 + i;
            record.name = i % 7 == 0 ? QStringLiteral("O'Brien %1").arg(i)
                                     : QStringLiteral("张小%1").arg(i);
            if (i % 5 != 0)
                record.chargedAt = QDateTime(QDate(2008, 3, 1 + i % 28), QTime(9, i % 60));
            record.amounts[0] = Money::fromUnits(i * 10000 + 5000);
            if (i % 3 == 0)
                record.amounts[14] = Money::fromUnits(1);
            // The total is the sum of the amounts; value_or covers the receipts without a
            // column-14 amount.
            record.total = record.amounts[0].value() + record.amounts[14].value_or(Money());
            must(charges.insert(record));
        }
        // Removed receipts leave gaps in the row numbers, which the copy keeps.
        must(db.run(QStringLiteral("DELETE FROM jimian WHERE 单号 % 100 = 7")));
        ItemTable items(db);
        for (int i = 0; i < 3; ++i) {
            FeeItem item;
            item.number = QStringLiteral("00%1").arg(i);
            item.name = QStringLiteral("乙肝疫苗%1").arg(i);
            item.price = Money::fromUnits(355000 + i);
            item.category = QStringLiteral("疫苗款");
            must(items.insert(item));
        }
        must(OperatorTable(db).add(
            QStringLiteral("7"), QStringLiteral("王护士"), QStringLiteral("pw")));
        // Item1 is renamed and Item4 switched on, though a new database has it off, so the copy
        // must carry settings that differ from a fresh one.
        must(db.run(QStringLiteral("UPDATE Item SET 项目名称 = '接种费' WHERE Item = 'Item1'")));
        must(db.run(QStringLiteral("UPDATE Setup SET Item4 = 1")));
        must(db.run(QStringLiteral("INSERT INTO PrintSetup (Section, Key, Value) VALUES "
                                   "('门诊计免凭证列表', 'paper', '210,297')")));
        if (transaction.commit().failed())
            qFatal("cannot fill the clinic's file");
        // The trail of a desk that took, changed and deleted receipts, and a printed day close.
        FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(10, 0)));
        SettingsStore settings(dir.filePath(QStringLiteral("settings")));
        ReceiptCounter counter(settings, clock);
        ChargeSaver saver(charges, counter);
        for (int i = 0; i < 3; ++i) {
            ChargeRecord record;
            // Numbers come from the receipt counter, as at a desk.
            record.number = counter.number();
            record.name = QStringLiteral("李%1").arg(i);
            record.chargedAt = clock.now();
            record.amounts[0] = record.total = Money::fromUnits(355000 + i);
            if (saver.save(record, ChargeSaver::Route::Save, QStringLiteral("王护士"))
                    .error.failed())
                qFatal("cannot save a receipt");
            ChargeNavigator navigator(charges);
            // The second receipt is deleted after it is saved, so the trail holds a deletion
            // beside the saves.
            if (i == 1
                && (navigator.moveTo(record.rowId).failed()
                    || navigator.removeCurrent(QStringLiteral("王护士"), clock.now()).failed()))
                qFatal("cannot delete a receipt");
        }
        // The shift they were taken in, closed.
        ShiftBook shifts(db);
        // Opening the shift, holding it for the close and storing the close share one transaction.
        Database::Transaction closing(db);
        const auto open = shifts.openShift(QStringLiteral("王护士")).value();
        const auto held = shifts.holdForClose(open.value(), clock.now()).value();
        must(shifts.storeClose(held.value(), Money::fromYuan(71), Money::fromUnits(710001),
            QStringLiteral("王护士"), clock.now()));
        must(closing.commit());
        // A day-close print record with an empty operator, printed twice.
        must(db.run(
            QStringLiteral("INSERT INTO RiJie (日期, 操作员, 首次打印, 打印人, 打印次数) "
                           "VALUES ('2008-03-15', '', '2008-03-15 18:00:00', '王护士', 2)")));
        db.close();
    }
    QString path() const { return dir.filePath(QStringLiteral("JiMian.dat")); }

    QTemporaryDir dir;
    Database db;
};

// Every row of a table in row order, each value as text.
QStringList rowsOf(Database& db, const QString& table, const QString& columns)
{
    // Setup, System and RiJie are ordered by their first listed column, as their column lists here
    // hold no rowid.
    QStringList rows;
    Query query = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(columns, table,
                                   table == u"Setup" || table == u"System" || table == u"RiJie"
                                       ? QStringLiteral("1")
                                       : QStringLiteral("rowid")));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << (query.isNull(i) ? QStringLiteral("∅") : query.text(i));
        rows << values.join(u'|');
    }
    // A failed query ends the program rather than return fewer rows, which could still compare
    // equal on both sides.
    if (query.error().failed())
        qFatal("%s: %s", qPrintable(table), qPrintable(query.error().text));
    return rows;
}

} // namespace

void tst_Migrate::everyTableArrivesWhole_data()
{
    // false: a schema already made by DatabaseCreator; true: a bare schema that the migration must
    // first fill with tables.
    QTest::addColumn<bool>("emptyServerDatabase");
    QTest::newRow("made by jimian-initdb") << false;
    QTest::newRow("empty: its tables are made first") << true;
}

void tst_Migrate::everyTableArrivesWhole()
{
    QFETCH(bool, emptyServerDatabase);
    ClinicFile file;
    TestServer::Schema server(emptyServerDatabase ? TestServer::Schema::Contents::Empty
                                                  : TestServer::Schema::Contents::Delivered);
    DatabaseMigration::Report report;
    QStringList said;
    // Every step the migration announces is collected, so the checking step can be asserted.
    const DbError error = DatabaseMigration::run(
        file.path(), server.address(), report, [&](const QString& step) { said << step; });
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QVERIFY(report.matches());
    QVERIFY(said.contains(QStringLiteral("正在核对")));
    const QStringList lines = report.lines();
    QVERIFY(!lines.isEmpty());
    // Each comparison line must end in 相符; a single mismatch fails the test.
    for (const QString& line : lines)
        QVERIFY2(line.endsWith(QStringLiteral("相符")), qPrintable(line));
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        // 1289 is 1300 receipts, less the 13 deleted by number, plus the two of the three desk
        // receipts that were not deleted.
        return line.startsWith(QStringLiteral("jimian：文件 1289 行，服务器 1289 行；疫苗款 合计"));
    }));
    // The kept totals count the receipts they cover, and say so.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        // 1029 matches the dated receipts: 1040 of the 1300 have a date, the 13 deleted ones all
        // had one (i % 5 == 2), and the two kept desk receipts add two.
        return line.startsWith(
            QStringLiteral("jimian_days（按日合计）：文件 1029 张单据，服务器 1029 张单据；"));
    }));
    // The block counts take in every receipt, dated or not, so they equal the 1289 rows.
    QVERIFY(lines.contains(QStringLiteral(
        "jimian_blocks（单据分块计数）：文件 1289 张单据，服务器 1289 张单据  相符")));
    // Amounts in yuan: four decimals where there are any beyond the fen.
    QVERIFY(lines.contains(QStringLiteral(
        "XiangMu：文件 3 行，服务器 3 行；单价 合计 106.5003 元 / 106.5003 元  相符")));
    // A total shows two decimals, or four; each " 合计 " in a line must be followed by this form for
    // the file's value and the server's.
    const QRegularExpression yuan(QStringLiteral(
        "合计 -?[0-9]+\\.[0-9]{2}([0-9]{2})? 元 / -?[0-9]+\\.[0-9]{2}([0-9]{2})? 元"));
    for (const QString& line : lines)
        QCOMPARE(line.count(QStringLiteral(" 合计 ")), line.count(yuan));

    Database source;
    Database target;
    QVERIFY(!source.open(file.path()).failed());
    QVERIFY(!target.open(server.address()).failed());
    // Columns are named outright, with rowid wherever a table has one, so kept row numbers and
    // their gaps are compared too.
    const std::pair<const char*, const char*> tables[] = {
        { "jimian",
            "rowid,单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,Item9,合计,班次" },
        { "BanCi", "rowid,编号,操作员,日期,班号,开始,结束,实点现金,应有现金,结账人,结账时间,补建" },
        { "XiangMu", "rowid,编号,名称,拼音码,单价,单位,费用归类,备注" },
        { "Item", "rowid,Item,项目名称" },
        { "Setup",
            "疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,"
            "Item7,Item8,Item9" },
        { "Sysuser", "rowid,ID,Name,Pwd" },
        { "System", "Ver" },
        { "PrintSetup", "rowid,Section,Key,Value" },
        { "CaoZuoJiLu", "rowid,时间,操作员,班次,操作,单号,姓名,原疫苗款,疫苗款,原合计,合计" },
        { "RiJie", "日期,操作员,班次,首次打印,打印人,打印次数" },
    };
    for (const auto& [table, columns] : tables)
        QCOMPARE(rowsOf(target, QLatin1String(table), QString::fromUtf8(columns)),
            rowsOf(source, QLatin1String(table), QString::fromUtf8(columns)));
    // What the server keeps itself was built from the copied receipts.
    for (const char* kept : { "SELECT count(*) FROM jimian_grams",
             "SELECT count(*) || ' ' || sum(合计) FROM jimian_days WHERE receipts > 0" })
        QCOMPARE(target.firstRow(QString::fromUtf8(kept)).value()->value(0).toString(),
            source.firstRow(QString::fromUtf8(kept)).value()->value(0).toString());
    // A new shift is numbered after the copied ones.
    QCOMPARE(ShiftBook(target)
                 .shiftForMoney(QStringLiteral("新人"), QDateTime::currentDateTime())
                 .value(),
        source.firstRow(QStringLiteral("SELECT max(编号) FROM BanCi"))
                .value()
                ->value(0)
                .toLongLong()
            + 1);
    // A new receipt is numbered after the copied ones.
    ChargeRecord next;
    // The inserted receipt's rowid must follow the file's largest, so the server's row numbering
    // continues past the copied rows.
    next.number = 803160001;
    QVERIFY(!ChargeTable(target).insert(next).failed());
    QCOMPARE(next.rowId,
        source.firstRow(QStringLiteral("SELECT max(rowid) FROM jimian"))
                .value()
                ->value(0)
                .toLongLong()
            + 1);
}

void tst_Migrate::serverWithReceiptsIsRefused()
{
    ClinicFile file;
    TestServer::Schema server;
    Database target;
    QVERIFY(!target.open(server.address()).failed());
    // A single receipt already on the server is enough to refuse.
    QVERIFY(
        !target.run(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (1, '已有')")).failed());
    DatabaseMigration::Report report;
    const DbError error = DatabaseMigration::run(file.path(), server.address(), report);
    QCOMPARE(error.text, QStringLiteral("服务器上的数据库已有 1 张收费单据，未作任何改动。"));
    QCOMPARE(
        target.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value()->value(0).toInt(),
        1);
    // XiangMu is still empty: nothing from the file was written before the refusal.
    QCOMPARE(
        target.firstRow(QStringLiteral("SELECT count(*) FROM XiangMu")).value()->value(0).toInt(),
        0);
}

void tst_Migrate::serverDatabaseOfAnotherProgramIsRefused()
{
    ClinicFile file;
    TestServer::Schema server(TestServer::Schema::Contents::Empty);
    // A table of another program in an otherwise empty schema must stop the migration.
    TestServer::administer(QStringLiteral("CREATE TABLE %1.notes (t TEXT)").arg(server.user()));
    DatabaseMigration::Report report;
    const DbError error = DatabaseMigration::run(file.path(), server.address(), report);
    QVERIFY2(error.text.contains(QStringLiteral("不是空的")), qPrintable(error.text));
    // The migration is refused before any table is compared, so the report lists none.
    QVERIFY(report.tables.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Migrate)
#include "tst_Migrate.moc"
