// Bringing a clinic's Access JiMian.dat over: every receipt field as stored, the catalogue,
// categories, switches and operators; one transaction that a refusal, a failure or a stop
// leaves without trace; and a database the program simply works on afterwards.
#include "AccessImport.h"
#include "AmountSum.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "CoreTestEnvironment.h"
#include "DayCloseReader.h"
#include "ImportSpeed.h"
#include "OperatorTable.h"
#include "PasswordHash.h"
#include "PeriodTotals.h"
#include "ShiftBook.h"
#include "TableWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

class tst_AccessImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void receiptsArriveFieldByField_data();
    void receiptsArriveFieldByField();
    void catalogueCategoriesSwitchesAndSetups();
    void operatorsLogInWithTheirOldPasswords_data();
    void operatorsLogInWithTheirOldPasswords();
    void reportAndTrail();
    void badSourceIsRefused_data();
    void badSourceIsRefused();
    void amountTheDeskCannotHoldIsRefused_data();
    void amountTheDeskCannotHoldIsRefused();
    void amountJustBelowTheLimitArrivesExactly();
    void sumsNeverWrap_data();
    void sumsNeverWrap();
    void repeatedRowsOfTheSourceAreNamed_data();
    void repeatedRowsOfTheSourceAreNamed();
    void repeatedRowsAreNamed_data();
    void repeatedRowsAreNamed();
    void targetWithReceiptsIsRefused();
    void lockFileLeftByACrashCanBeIgnored();
    void stoppedHalfWayLeavesNothing();
    void newFileTarget();
    void newFileAppearsOnlyWhenKept();
    void killedImportLeavesNoDatabase();
    void newFileInFoldersNotThereYet();
    void folderThatCannotHoldTheFileIsNamed_data();
    void folderThatCannotHoldTheFileIsNamed();
    void serverTarget();
    void programWorksOnImportedData();
    void speed_data();
    void speed();
};

namespace {

const QString smallFile = QStringLiteral(MORVANE_ACCESS_FIXTURES "/JiMian-small.dat");
// The refusal tests expect this source's receipt 803151 to hold the Currency maximum in Item1.
const QString currencyMaxFile = QStringLiteral(MORVANE_ACCESS_FIXTURES "/JiMian-currency-max.dat");

// Where the small file keeps a few values, and what it holds there: Currency as a 64-bit
// integer in 1/10000, a long integer, UTF-16 text. Tests change one field of one row there.
struct KnownAmount {
    qsizetype at;
    qint64 units;
};
// replace() checks each place before changing it, so if the fixture's bytes move, the run stops
// instead of editing the wrong field.
constexpr KnownAmount price001 { 217015, 125000 }; // XiangMu 001's 单价, 12.5
constexpr KnownAmount vaccine803154 { 224359, 12345678912 }; // receipt 803154's 疫苗款
constexpr KnownAmount total803154 { 224479, 12345678912 }; // its 合计, the same
constexpr qsizetype number803151At = 224920; // receipt 803151's 单号
constexpr qsizetype operatorId2At = 208832; // 李收费's ID, "2"

// The program runs itself with this argument as an import that is killed half-way.
const char killedImportArgument[] = "--import-then-die";

// The trail row of a run records operatorName and options.now, which here is the test clock's
// time, as reportAndTrail checks.
AccessImport::Options options(const CoreTestEnvironment& env)
{
    AccessImport::Options options;
    options.operatorName = QStringLiteral("admin");
    options.now = env.clock.now();
    return options;
}

// Every row a query gives, each value as text, null as ∅.
QStringList rowsOf(Database& db, const QString& sql, const QVariantList& values = {})
{
    QStringList rows;
    Query query = db.query(sql, values);
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.columnCount(); ++i)
            fields << (query.isNull(i) ? QStringLiteral("∅") : query.text(i));
        rows << fields.join(u'|');
    }
    // A query error stops the program with qFatal rather than returning rows that would make a
    // comparison fail in a misleading way.
    if (query.error().failed())
        qFatal("%s", qPrintable(query.error().text));
    return rows;
}

// A copy of the small file, changed by edit, in dir.
QString changedCopy(const QTemporaryDir& dir, const std::function<void(QByteArray&)>& edit)
{
    QFile source(smallFile);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read the small file");
    QByteArray bytes = source.readAll();
    edit(bytes);
    // The copy is always named JiMian.dat inside dir, so a JiMian.ldb written there sits beside
    // it; a second call in the same dir overwrites the first copy.
    const QString path = dir.filePath(QStringLiteral("JiMian.dat"));
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        qFatal("cannot write the copy");
    return path;
}

// bytes with the value at `at` replaced; the value found there must be `was`.
template <typename T> void replace(QByteArray& bytes, qsizetype at, T was, T now)
{
    T found;
    // memcpy rather than a pointer cast reads the value whatever the offset's alignment, in the
    // host's byte order.
    std::memcpy(&found, bytes.constData() + at, sizeof found);
    // If the bytes at this offset are not the expected old value, the fixture has changed, and
    // editing there would corrupt an unrelated field.
    if (found != was)
        qFatal("the test file does not hold the expected value at %lld", qlonglong(at));
    std::memcpy(bytes.data() + at, &now, sizeof now);
}

// A copy of the small file whose amounts at those places are `units` instead.
QString withAmounts(const QTemporaryDir& dir, const QList<KnownAmount>& places, qint64 units)
{
    return changedCopy(dir, [&](QByteArray& bytes) {
        // Every listed place gets the same new value, so a caller can change an amount together
        // with its 合计, or one of them alone.
        for (const KnownAmount& place : places)
            replace<qint64>(bytes, place.at, place.units, units);
    });
}

// Whether a message speaks the system's English ("unable to open database file", "No such
// file or directory"): two Latin words in a row, once paths and names are taken out.
bool speaksEnglish(QString text, const QStringList& names = {})
{
    for (const QString& name : names)
        text.remove(name);
    // A path under a folder named "My Data" would match, which is why paths and column names are
    // removed first.
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]+ [A-Za-z]+")));
}

// Who may read and write a file or folder, as its mode says.
int modeOf(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Only the permission bits are returned, or -1 for a path that cannot be stat'ed, which never
    // equals an expected mode.
    return int(status.st_mode & 0777);
}

// Every file in a folder, hidden ones too.
QStringList filesIn(const QString& folder)
{
    // Hidden and system entries are included so that any leftover temporary or journal file shows
    // up in comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What a new database holds before an import: checked after every refusal.
void verifyUntouched(CoreTestEnvironment& env)
{
    // A fresh target has an empty trail, only the admin operator with the initial password, the
    // default categories and an empty catalogue. Any change here means a refused import left
    // something behind.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")).toLongLong(), 0);
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT Name FROM Sysuser")),
        QStringList { QStringLiteral("admin") });
    QVERIFY(PasswordHash::verify(env.value(QStringLiteral("SELECT Pwd FROM Sysuser")).toString(),
        OperatorTable::initialAdminPassword));
    QCOMPARE(env.value(QStringLiteral("SELECT 项目名称 FROM Item WHERE Item = 'Item2'")).toString(),
        QStringLiteral("材料费"));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM XiangMu")).toLongLong(), 0);
}

} // namespace

// Lets QTest carry QList<KnownAmount> in a data column.
Q_DECLARE_METATYPE(KnownAmount)

void tst_AccessImport::initTestCase()
{
    // Both fixtures are checked once here, so a missing file fails early rather than in every
    // test.
    QVERIFY2(QFile::exists(smallFile), qPrintable(smallFile));
    QVERIFY2(QFile::exists(currencyMaxFile), qPrintable(currencyMaxFile));
}

void tst_AccessImport::receiptsArriveFieldByField_data()
{
    // Each row gives a receipt number and every expected field joined by |, in the column order of
    // the query below.
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("fields");
    // 单号 姓名 父亲姓名 母亲姓名 性别 出生日期 收费日期, the fifteen amounts, 合计 and 收费员.
    QTest::newRow("plain") << qint64(803150)
                           << "803150|张三|张大|李梅|男|2007-11-02|2008-03-15 "
                              "09:01:12|200000|50000|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|250000|∅";
    QTest::newRow("four decimals")
        << qint64(803151)
        << "803151|李小红|李建国|王芳|女|2008-01-20|2008-03-15 "
           "09:15:40|125000|50000|0|50000|0|5000|10001|∅|∅|∅|∅|∅|∅|∅|∅|240001|∅";
    QTest::newRow("quotes and comma")
        << qint64(803152)
        << "803152|O'Brien 李|Tom \"T\" O'Brien|Mary, Jane|男|2006-06-30|2008-03-15 "
           "10:30:00|0|50000|∅|∅|∅|∅|∅|∅|153000|∅|∅|∅|∅|∅|∅|203000|∅";
    // The empty name stays empty while the other missing fields stay NULL; the import keeps that
    // difference.
    QTest::newRow("empty name, nulls") << qint64(
        803153) << "803153||∅|∅|∅|∅|2008-03-15 11:00:00|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅";
    QTest::newRow("line break, large")
        << qint64(803154)
        << "803154|多行\n名字|父|母|女|1999-12-31|2008-03-15 "
           "23:59:59|12345678912|0|0|0|0|0|0|0|0|0|0|0|0|0|0|12345678912|∅";
    // A shorter number, and a negative amount with an equally negative total.
    QTest::newRow("short number, refund")
        << qint64(80316)
        << "80316|王五|王大|赵六|男|2008-03-01|2008-03-16 "
           "08:00:00|-200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|-200000|∅";
    QTest::newRow("every amount")
        << qint64(80316100)
        << "80316100|陈晨|陈父|陈母|女|2008-02-29|2008-03-16 "
           "12:34:56|100|200|300|400|500|600|700|800|900|1000|1100|1200|1300|1400|1500|12000|∅";
    QTest::newRow("before 2000") << qint64(991231999)
                                 << "991231999|千禧|甲|乙|男|1999-01-01|1999-12-31 "
                                    "23:59:00|100000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|100000|∅";
    QTest::newRow("2010") << qint64(1001010)
                          << "1001010|新年|丙|丁|女|2009-12-31|2010-01-01 "
                             "00:00:01|300000|50000|30000|0|0|0|0|0|0|0|0|0|0|0|0|380000|∅";
    // 合计 differs from the sum of the amounts (990000 against 150000) and must be kept as stored,
    // not recomputed.
    QTest::newRow("total as charged") << qint64(803155)
                                      << "803155|合计不符|父|母|男|2007-01-01|2008-03-15 "
                                         "12:00:00|100000|50000|0|0|0|0|0|0|0|0|0|0|0|0|0|990000|∅";
}

void tst_AccessImport::receiptsArriveFieldByField()
{
    QFETCH(qint64, number);
    QFETCH(QString, fields);
    CoreTestEnvironment env;
    AccessImport::Report report;
    // run() imports into the Database that env already has open, unlike runInto(), which makes a
    // file.
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    const QStringList rows = rowsOf(env.db,
        QStringLiteral("SELECT 单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,疫苗款,计免金,"
                       "妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,Item6,Item7,"
                       "Item8,Item9,合计,收费员 FROM jimian WHERE 单号 = ?"),
        { number });
    QCOMPARE(rows, QStringList { fields });
    // In the order the clinic wrote them.
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT 单号 FROM jimian ORDER BY rowid")).join(u' '),
        QStringLiteral(
            "803150 803151 803152 803153 803154 80316 80316100 991231999 1001010 803155"));
}

void tst_AccessImport::catalogueCategoriesSwitchesAndSetups()
{
    CoreTestEnvironment env;
    AccessImport::Report report;
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    // Amounts are in 1/10000 yuan: 125000 is 12.5.
    QCOMPARE(rowsOf(env.db,
                 QStringLiteral("SELECT 编号,名称,拼音码,单价,单位,费用归类,备注 FROM XiangMu "
                                "ORDER BY rowid")),
        (QStringList { QStringLiteral("001|乙肝疫苗（10μg）|ygym10g|125000|剂|疫苗款|∅"),
            QStringLiteral("002|卡介苗|kjm|0|剂|疫苗款|免费"),
            QStringLiteral("003|接种证工本费|jzzgbf|50000|本|接种证|"), // empty, not null
            QStringLiteral("004|挂号|gh|10001|次|挂号费|∅"),
            QStringLiteral("005|血常规|xcg|153000|次|化验费|含'引号\"双引号") }));
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT 项目名称 FROM Item ORDER BY rowid")).join(u' '),
        QStringLiteral("挂号费 诊疗费 体检费 化验费 注射费 材料费 咨询费 证卡工本费 其他收入"));
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT Item FROM Item ORDER BY rowid")).join(u' '),
        QStringLiteral("Item1 Item2 Item3 Item4 Item5 Item6 Item7 Item8 Item9"));
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT * FROM Setup")),
        QStringList { QStringLiteral("1|1|0|1|1|1|1|1|1|0|0|0|0|0|0") });
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT Ver FROM System")),
        QStringList { QStringLiteral("2.0") });
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT Section, Key, Value FROM PrintSetup")),
        QStringList { QStringLiteral("列表|Setting|Orientation=1") });
}

void tst_AccessImport::operatorsLogInWithTheirOldPasswords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("logsIn");
    // admin's old password, 586, must work after the import, replacing the initial one; an empty
    // password is refused.
    QTest::newRow("admin") << "admin"
                           << "586" << true;
    QTest::newRow("admin, delivered password") << "admin"
                                               << "" << false;
    // A quote inside the password must survive the transfer unchanged.
    QTest::newRow("quote in password") << "李收费"
                                       << "abc'123" << true;
    QTest::newRow("wrong password") << "李收费"
                                    << "abc123" << false;
    // A NULL password in the source yields an account that no password opens, neither an empty one
    // nor 586.
    QTest::newRow("null password, empty") << "王五"
                                          << "" << false;
    QTest::newRow("null password, any") << "王五"
                                        << "586" << false;
}

void tst_AccessImport::operatorsLogInWithTheirOldPasswords()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, logsIn);
    CoreTestEnvironment env;
    AccessImport::Report report;
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QCOMPARE(OperatorTable(env.db).names().value(),
        (QStringList {
            QStringLiteral("admin"), QStringLiteral("李收费"), QStringLiteral("王五") }));
    const auto found = OperatorTable(env.db).findByName(name).value();
    QVERIFY(found);
    // The stored value is a hash checked by PasswordHash::verify. The query below makes sure that
    // no source password, nor an empty string, was stored as is.
    QCOMPARE(PasswordHash::verify(found->passwordHash, password), logsIn);
    // No password lands in clear.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Sysuser WHERE Pwd IN (?, ?, ?)"),
                    { QStringLiteral("586"), QStringLiteral("abc'123"), QStringLiteral("") })
                 .toLongLong(),
        0);
}

void tst_AccessImport::reportAndTrail()
{
    CoreTestEnvironment env;
    AccessImport::Report report;
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    // check compares each table's row counts and sums in source and target; the "相符" lines below
    // show what matches() summarises.
    QVERIFY(report.check.matches());
    QCOMPARE(report.receipts, 10);
    // 12347653913 units is 1234765.3913 yuan: the 合计 of all ten receipts as stored, including
    // 803155's 990000.
    QCOMPARE(report.totalSum.units(), 12347653913);
    QCOMPARE(report.totalsNotSum, QList<qint64> { 803155 });
    // System.Unit is the one source field that is not carried over, and the report names it.
    QCOMPARE(report.notCarried, QStringList { QStringLiteral("System.Unit") });
    QVERIFY(report.inexactTexts.isEmpty());
    const QString lines = report.lines().join(u'\n');
    QVERIFY2(
        lines.contains(QStringLiteral("合计与各项金额之和不符的单据 1 张，按原收金额保留：803155")),
        qPrintable(lines));
    QVERIFY(lines.contains(QStringLiteral("jimian：Access 文件 10 行，导入后 10 行")));
    // Amounts in yuan: two decimals, four where there are any beyond them.
    QVERIFY2(
        lines.contains(QStringLiteral("；计免金 合计 25.02 元 / 25.02 元；")), qPrintable(lines));
    QVERIFY(lines.contains(QStringLiteral("；Item1 合计 1.0701 元 / 1.0701 元；")));
    QVERIFY(lines.contains(QStringLiteral("；合计 合计 1234765.3913 元 / 1234765.3913 元  相符")));
    QVERIFY(lines.contains(QStringLiteral(
        "XiangMu：Access 文件 5 行，导入后 5 行；单价 合计 33.8001 元 / 33.8001 元  相符")));
    QVERIFY(lines.contains(QStringLiteral("共导入 10 张单据，合计 1234765.3913 元。")));
    // One row of the trail: who, when, from where, how many and their 合计.
    QCOMPARE(rowsOf(env.db,
                 QStringLiteral("SELECT 时间, 操作员, 操作, 单号, 合计, 原合计 FROM CaoZuoJiLu")),
        QStringList { QStringLiteral("2008-03-15 10:00:00|admin|导入|0|12347653913|∅") });
    // The trail row carries 0 as 单号 and the import's total as 合计, and its 姓名 field holds the
    // source's absolute path.
    QVERIFY(env.value(QStringLiteral("SELECT 姓名 FROM CaoZuoJiLu"))
                .toString()
                .contains(QFileInfo(smallFile).absoluteFilePath()));
    // The import is not an edit of anyone's day.
    const DayClose close = DayCloseReader(env.db).read(QDate(2008, 3, 15), std::nullopt).value();
    QVERIFY(close.edits.isEmpty());
    QVERIFY(close.deletions.isEmpty());
}

void tst_AccessImport::badSourceIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("says");
    // kind chooses how badSourceIsRefused spoils the source, and says is a fragment the refusal
    // must contain. The numbers do not follow the row order; 5 falls to the default branch, a
    // missing file.
    QTest::newRow("foreign file") << 0 << "不是 Access 数据库文件";
    QTest::newRow("cut mid-page") << 1 << "不完整";
    // Cut at a page boundary, the file is whole pages short: of its tables' definitions,
    // of the table of tables' rows, of the receipts' rows alone.
    QTest::newRow("cut at a page") << 2 << "不完整";
    QTest::newRow("cut in the table of tables") << 6 << "不完整";
    QTest::newRow("cut in the receipts") << 7 << "不完整";
    QTest::newRow("without XiangMu") << 3 << "缺少表 XiangMu";
    QTest::newRow("lock file beside it") << 4 << "锁文件";
    QTest::newRow("missing") << 5 << "无法打开";
    QTest::newRow("a folder") << 8 << "是一个文件夹";
}

void tst_AccessImport::badSourceIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, says);
    CoreTestEnvironment env;
    QTemporaryDir dir;
    QString source;
    // Truncates the copy to whole 4096-byte pages: 28 pages is 114688 bytes.
    const auto cutAtPage = [&](int pages) {
        return changedCopy(dir, [pages](QByteArray& bytes) { bytes.truncate(pages * 4096); });
    };
    switch (kind) {
    case 0:
        // 8192 bytes of 'x': a plausible size for pages, but no Access header.
        source = changedCopy(dir, [](QByteArray& bytes) { bytes = QByteArray(8192, 'x'); });
        break;
    case 1:
        // 100001 is not a multiple of 4096, so the file ends inside a page.
        source = changedCopy(dir, [](QByteArray& bytes) { bytes.truncate(100001); });
        break;
    case 2:
        source = cutAtPage(28);
        break;
    case 3: {
        // The table's name in the catalogue, as the file stores it (UTF-16), made another.
        source = changedCopy(dir, [](QByteArray& bytes) {
            const QByteArray name = QByteArrayLiteral("X\0i\0a\0n\0g\0M\0u\0");
            const qsizetype at = bytes.indexOf(name);
            // The name must occur exactly once, so the single edit is sure to hit the catalogue
            // entry.
            if (at < 0 || bytes.indexOf(name, at + 1) >= 0)
                qFatal("the table's name is not where it was");
            // Offset 12 is the low byte of the seventh UTF-16 unit, so the stored name becomes
            // XiangMx and the table is no longer found.
            bytes[at + 12] = 'x';
        });
        break;
    }
    case 4:
        source = changedCopy(dir, [](QByteArray&) {});
        // An empty JiMian.ldb beside the copy is enough for the source to be refused.
        QVERIFY(QFile(dir.filePath(QStringLiteral("JiMian.ldb"))).open(QIODevice::WriteOnly));
        break;
    case 6:
        source = cutAtPage(10);
        break;
    case 7:
        source = cutAtPage(55);
        break;
    case 8:
        // The temporary folder itself is given as the source.
        source = dir.path();
        break;
    default:
        source = dir.filePath(QStringLiteral("nowhere.dat"));
    }
    AccessImport::Report report;
    const DbError error = AccessImport::run(source, env.db, options(env), report);
    QVERIFY(error.failed());
    QVERIFY2(error.text.contains(says), qPrintable(error.text));
    // In the clinic's words, one sentence after another.
    QVERIFY2(!speaksEnglish(error.text, { source }), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral("。未作任何改动。")), qPrintable(error.text));
    // A refusal must not produce the closing summary line of a finished import.
    QVERIFY(report.lines().filter(QStringLiteral("共导入")).isEmpty());
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 0);
    verifyUntouched(env);
}

void tst_AccessImport::amountTheDeskCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<KnownAmount>>("places"); // the small file's amounts changed
    QTest::addColumn<qint64>("units"); // to this
    QTest::addColumn<QStringList>("says");
    // 10^16 units is 10^12 yuan. An amount of this size or more, of either sign, is refused, so
    // 9999999999999999 is the largest accepted.
    constexpr qint64 limit = 10000000000000000; // 10^12 yuan
    // This fixture is used as it is, so places is empty and units is not applied.
    QTest::newRow("receipt at the Currency maximum")
        << currencyMaxFile << QList<KnownAmount>() << qint64(0)
        << QStringList { "单号 803151", "Item1", "922337203685477.5807 元" };
    QTest::newRow("catalogue price at the Currency maximum")
        << smallFile << QList<KnownAmount> { price001 } << std::numeric_limits<qint64>::max()
        << QStringList { "编号 001", "单价", "922337203685477.5807 元" };
    QTest::newRow("catalogue price at the Currency minimum")
        << smallFile << QList<KnownAmount> { price001 } << std::numeric_limits<qint64>::min()
        << QStringList { "编号 001", "单价", "-922337203685477.5808 元" };
    QTest::newRow("receipt at the desk's limit")
        << smallFile << QList<KnownAmount> { vaccine803154, total803154 } << limit
        << QStringList { "单号 803154", "疫苗款", "1000000000000 元" };
    QTest::newRow("refund at the desk's limit")
        << smallFile << QList<KnownAmount> { vaccine803154, total803154 } << -limit
        << QStringList { "单号 803154", "疫苗款", "-1000000000000 元" };
    // Only 合计 reaches the limit while the amount stays small, so the total is checked on its own.
    QTest::newRow("total alone at the desk's limit")
        << smallFile << QList<KnownAmount> { total803154 } << limit
        << QStringList { "单号 803154", "合计", "1000000000000 元" };
}

// An amount the charge window cannot hold (twelve digits of yuan) is refused, naming the
// row, the field and the amount, before the target or its sums see it: nothing is kept,
// and the report shows no figure that wrapped around.
void tst_AccessImport::amountTheDeskCannotHoldIsRefused()
{
    QFETCH(QString, file);
    QFETCH(QList<KnownAmount>, places);
    QFETCH(qint64, units);
    QFETCH(QStringList, says);
    CoreTestEnvironment env;
    QTemporaryDir dir;
    // Rows with places edit a copy of the small file; otherwise the named file is used unchanged.
    const QString source = places.isEmpty() ? file : withAmounts(dir, places, units);
    AccessImport::Report report;
    const DbError error = AccessImport::run(source, env.db, options(env), report);
    QVERIFY(error.failed());
    for (const QString& word : says)
        QVERIFY2(error.text.contains(word), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral("未作任何改动。")), qPrintable(error.text));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 0);
    // jimian_days is checked too, so no per-day sum may have taken in the refused amount.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian_days")).toLongLong(), 0);
    verifyUntouched(env);
    const QString lines = report.lines().join(u'\n');
    QVERIFY2(!lines.contains(QStringLiteral("共导入")), qPrintable(lines));
    // No figure of the Currency maximum's size may appear in the report, as a wrapped or partial
    // sum would show one.
    QVERIFY2(!lines.contains(QStringLiteral("922337203685")), qPrintable(lines));
}

// The largest amount the desk holds comes over exactly, and so do the sums over it.
void tst_AccessImport::amountJustBelowTheLimitArrivesExactly()
{
    CoreTestEnvironment env;
    QTemporaryDir dir;
    // One unit below the limit.
    const qint64 largest = 9999999999999999; // 999999999999.9999 yuan
    const QString source = withAmounts(dir, { vaccine803154, total803154 }, largest);
    AccessImport::Report report;
    const DbError error = AccessImport::run(source, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QVERIFY(report.check.matches());
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT 疫苗款, 合计 FROM jimian WHERE 单号 = 803154")),
        QStringList { QStringLiteral("9999999999999999|9999999999999999") });
    // 803154's 合计 is swapped in the full total: 12347653913 - 12345678912 = 1975001 units from the
    // other receipts, plus largest, gives 10000000001975000.
    const qint64 total = 12347653913 - 12345678912 + largest;
    QCOMPARE(report.totalSum.units(), total);
    QCOMPARE(env.value(QStringLiteral("SELECT sum(合计) FROM jimian_days")).toLongLong(), total);
    const QString lines = report.lines().join(u'\n');
    // The other receipts' 疫苗款 add 625100 units to largest, giving 10000000000625099 units, printed
    // with four decimals since its last two are not zero.
    QVERIFY2(lines.contains(
                 QStringLiteral("；疫苗款 合计 1000000000062.5099 元 / 1000000000062.5099 元；")),
        qPrintable(lines));
    // 10000000001975000 units is 1000000000197.5 yuan, printed with two decimals because nothing
    // follows beyond them.
    QVERIFY(lines.contains(QStringLiteral("共导入 10 张单据，合计 1000000000197.50 元。")));
}

void tst_AccessImport::sumsNeverWrap_data()
{
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<int>("refused"); // the first amount refused; -1 for none
    QTest::addColumn<qint64>("sum");
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("mixed") << QList<qint64> { 5, -3, 7, -10 } << -1 << qint64(-1);
    // max - 1 plus 1 reaches max exactly and is accepted.
    QTest::newRow("up to the top") << QList<qint64> { max - 1, 1 } << -1 << max;
    // max + 1 would pass the top, so that add returns false and changes nothing; the -1 after it
    // still counts, leaving max - 1.
    QTest::newRow("past the top") << QList<qint64> { max, 1, -1 } << 1 << max - 1;
    QTest::newRow("down to the bottom") << QList<qint64> { min + 1, -1 } << -1 << min;
    QTest::newRow("past the bottom") << QList<qint64> { min, -1, 1 } << 1 << min + 1;
    // Added in another order (the database's), the 7 would come before the -7.
    QTest::newRow("a refund makes no room") << QList<qint64> { max, -7, 7 } << 2 << max - 7;
}

void tst_AccessImport::sumsNeverWrap()
{
    QFETCH(QList<qint64>, amounts);
    QFETCH(int, refused);
    QFETCH(qint64, sum);
    AmountSum total;
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(total.add(amounts.at(i)), i != refused);
    QCOMPARE(total.value(), sum);
}

void tst_AccessImport::repeatedRowsOfTheSourceAreNamed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("says");
    // Kind 0 edits the source so that two operators share ID 1; kind 1 gives receipt 803151 the
    // number 803150.
    QTest::newRow("two operators with ID 1") << 0 << QStringList { "表 Sysuser", "ID", "“1”" };
    QTest::newRow("two receipts numbered 803150") << 1 << QStringList { "表 jimian", "803150" };
}

// A damaged source holding a row twice where the desk keeps one is refused in words that
// name the table and the value, with nothing kept.
void tst_AccessImport::repeatedRowsOfTheSourceAreNamed()
{
    QFETCH(int, kind);
    QFETCH(QStringList, says);
    CoreTestEnvironment env;
    QTemporaryDir dir;
    const QString source = changedCopy(dir, [kind](QByteArray& bytes) {
        // The operator ID is stored as UTF-16 text, hence char16_t, and the receipt number as a
        // 32-bit integer.
        if (kind == 0)
            replace<char16_t>(bytes, operatorId2At, u'2', u'1');
        else
            replace<qint32>(bytes, number803151At, 803151, 803150);
    });
    AccessImport::Report report;
    const DbError error = AccessImport::run(source, env.db, options(env), report);
    QVERIFY(error.failed());
    for (const QString& word : says)
        QVERIFY2(error.text.contains(word), qPrintable(error.text));
    QVERIFY2(!speaksEnglish(error.text), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral("。未作任何改动。")), qPrintable(error.text));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 0);
    verifyUntouched(env);
}

void tst_AccessImport::repeatedRowsAreNamed_data()
{
    // Rows go straight through TableWriter into a table. says lists fragments of the expected
    // error, or is empty when every row must be accepted.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QStringList>("says"); // empty: every row is written
    QTest::newRow("two operators of one name")
        << "Sysuser" << QStringList { "ID", "Name" }
        << QList<QVariantList> { { "1", "王五" }, { "2", "李四" }, { "3", "王五" } }
        << QStringList { "表 Sysuser", "Name", "“王五”" };
    // Names that differ only in case or a trailing space count as different, so all three are
    // written.
    QTest::newRow("names apart by case or a space")
        << "Sysuser" << QStringList { "ID", "Name" }
        << QList<QVariantList> { { "1", "admin" }, { "2", "Admin" }, { "3", "admin " } }
        << QStringList();
    QTest::newRow("two list set-ups of one key")
        << "PrintSetup" << QStringList { "Section", "Key", "Value" }
        << QList<QVariantList> { { "列表", "Setting", "a" }, { "列表", "Paper", "A4" },
               { "列表", "Setting", "b" } }
        << QStringList { "表 PrintSetup", "“列表”、“Setting”" };
    // Repeats are judged on section and key together, so the same key in two sections is accepted.
    QTest::newRow("one key in two sections")
        << "PrintSetup" << QStringList { "Section", "Key", "Value" }
        << QList<QVariantList> { { "列表", "Setting", "a" }, { "统计", "Setting", "b" } }
        << QStringList();
    // Two catalogue items with the same 编号 must be refused, naming that number.
    QTest::newRow("two items of one number")
        << "XiangMu" << QStringList { "编号", "名称" }
        << QList<QVariantList> { { "001", "甲" }, { "001", "乙" } }
        << QStringList { "表 XiangMu", "编号", "“001”" };
    QTest::newRow("two categories of one name")
        << "Item" << QStringList { "Item", "项目名称" }
        << QList<QVariantList> { { "Item1", "挂号费" }, { "Item2", "挂号费" } }
        << QStringList { "表 Item", "项目名称", "“挂号费”" };
}

// The rows a damaged source repeats are named in the clinic's words before the engine's
// index would refuse them in its own.
void tst_AccessImport::repeatedRowsAreNamed()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QStringList, says);
    CoreTestEnvironment env;
    Database::Transaction transaction(env.db);
    // The new database already holds default rows in some of these tables, such as admin in
    // Sysuser and the categories in Item. Clearing the table first means only the test rows count.
    QVERIFY(!env.db.run(QStringLiteral("DELETE FROM ") + table).failed()); // the first rows
    TableWriter writer(env.db, table, columns);
    DbError error;
    for (const QVariantList& row : std::as_const(rows)) {
        error = writer.add(row);
        if (error.failed())
            break;
    }
    if (!error.failed())
        error = writer.flush();
    if (says.isEmpty()) {
        QVERIFY2(!error.failed(), qPrintable(error.text));
        QCOMPARE(
            env.value(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong(), rows.size());
        return;
    }
    QVERIFY(error.failed());
    for (const QString& word : says)
        QVERIFY2(error.text.contains(word), qPrintable(error.text));
    // Column names are Latin and may stand next to each other in the message, so they are removed
    // before the language check.
    QVERIFY2(!speaksEnglish(error.text, columns), qPrintable(error.text));
}

void tst_AccessImport::targetWithReceiptsIsRefused()
{
    CoreTestEnvironment env;
    // One receipt in the target is enough to refuse. The message gives the count, and that receipt
    // stays the only one.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 合计) VALUES (803159, '赵', 10000)"));
    AccessImport::Report report;
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY(error.failed());
    QVERIFY2(error.text.contains(QStringLiteral("已有 1 张收费单据")), qPrintable(error.text));
    QCOMPARE(rowsOf(env.db, QStringLiteral("SELECT 单号 FROM jimian")), QStringList { "803159" });
    verifyUntouched(env);
}

void tst_AccessImport::lockFileLeftByACrashCanBeIgnored()
{
    CoreTestEnvironment env;
    QTemporaryDir dir;
    const QString source = changedCopy(dir, [](QByteArray&) {});
    QVERIFY(QFile(dir.filePath(QStringLiteral("JiMian.ldb"))).open(QIODevice::WriteOnly));
    // lockFile() names the .ldb beside the source, the same file that made badSourceIsRefused
    // refuse.
    QCOMPARE(AccessImport::lockFile(source), dir.filePath(QStringLiteral("JiMian.ldb")));
    AccessImport::Options ignoring = options(env);
    // With ignoreLockFile set, the same source imports all ten receipts.
    ignoring.ignoreLockFile = true;
    AccessImport::Report report;
    const DbError error = AccessImport::run(source, env.db, ignoring, report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 10);
}

void tst_AccessImport::stoppedHalfWayLeavesNothing()
{
    CoreTestEnvironment env;
    AccessImport::Report report;
    qint64 seen = 0;
    // The callback returns true to go on. Here it goes on while done is 0 and stops at the first
    // report after receipts were written.
    const DbError error = AccessImport::run(
        smallFile, env.db, options(env), report, [&](const AccessImport::Progress& progress) {
            seen = progress.done;
            return progress.done == 0; // stop once receipts were written
        });
    QVERIFY(error.failed());
    // That first later report already counts all 10 receipts, and stopping there must still leave
    // nothing in either table.
    QCOMPARE(seen, 10);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 0);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian_days")).toLongLong(), 0);
    verifyUntouched(env);
}

void tst_AccessImport::newFileTarget()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("a new file is the same on either run");
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("JiMian.dat"));
    AccessImport::Options options;
    AccessImport::Report report;
    // runInto() creates the target file itself, unlike run(), which imports into an open Database.
    DbError error = AccessImport::runInto(smallFile, made, options, report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    Database db;
    QVERIFY(!db.open(made).failed());
    QCOMPARE(
        db.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value()->value(0).toLongLong(),
        10);
    db.close();
    // A second import into it is refused and changes nothing; a failed one leaves no file.
    error = AccessImport::runInto(smallFile, made, options, report);
    // The count already in the file, 10, appears in the refusal.
    QVERIFY(error.text.contains(QStringLiteral("已有 10 张")));
    const QString notMade = dir.filePath(QStringLiteral("other/JiMian.dat"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
    // The freshly made database serves as a source that is not an Access file, and the refusal
    // must leave other/ empty.
    error = AccessImport::runInto(made, notMade, options, report);
    QVERIFY(error.text.contains(QStringLiteral("不是 Access 数据库文件")));
    QVERIFY(!QFile::exists(notMade));
}

// A new file appears at its path only once the import was compared and kept; a failed or
// stopped import leaves nothing beside it either.
void tst_AccessImport::newFileAppearsOnlyWhenKept()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("a new file is the same on either run");
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("JiMian.dat"));
    AccessImport::Report report;
    QList<bool> seen;
    DbError error
        = AccessImport::runInto(smallFile, made, {}, report, [&](const AccessImport::Progress&) {
              // At every progress report, records whether the target path exists yet. None may be
              // true, so the database is built elsewhere and only put at the path at the end.
              seen << QFileInfo::exists(made);
              return true;
          });
    QVERIFY2(!error.failed(), qPrintable(error.text));
    // A non-empty list shows the callback ran at all, so the check that follows is not vacuous.
    QVERIFY(!seen.isEmpty());
    QVERIFY(!seen.contains(true));
    // Nothing else may remain in the folder: no temporary or journal file beside the new database.
    QCOMPARE(filesIn(dir.path()), QStringList { QStringLiteral("JiMian.dat") });
    QCOMPARE(modeOf(made), 0600);
    Database db;
    QVERIFY(!db.open(made).failed());
    QCOMPARE(
        db.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value()->value(0).toLongLong(),
        10);
    db.close();

    QTemporaryDir failed;
    error = AccessImport::runInto(
        currencyMaxFile, failed.filePath(QStringLiteral("JiMian.dat")), {}, report);
    // The refusal names the receipt holding the Currency maximum, and the folder stays empty.
    QVERIFY(error.text.contains(QStringLiteral("单号 803151")));
    QCOMPARE(filesIn(failed.path()), QStringList());
    QTemporaryDir stopped;
    error = AccessImport::runInto(smallFile, stopped.filePath(QStringLiteral("JiMian.dat")), {},
        report, [](const AccessImport::Progress& progress) { return progress.done == 0; });
    QVERIFY(error.text.contains(QStringLiteral("导入已取消")));
    QCOMPARE(filesIn(stopped.path()), QStringList());
}

// An import killed with its receipts half written leaves no database at the target (no
// empty one with admin / 586 to be taken for the desk's), and the next import is not
// hindered by what the killed one left.
void tst_AccessImport::killedImportLeavesNoDatabase()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("a new file is the same on either run");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("JiMian.dat"));
    QProcess killed;
    // The test binary starts itself with the special argument, so main() runs importThenDie
    // instead of the tests.
    killed.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(killedImportArgument), smallFile, target });
    QVERIFY(killed.waitForFinished(60000));
    // SIGKILL ends the child abnormally, which QProcess reports as CrashExit.
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFile::exists(target));
    // The killed run did leave something in the folder, only not under the target name.
    QVERIFY2(!filesIn(dir.path()).isEmpty(), "the killed import left its unfinished file");

    AccessImport::Report report;
    const DbError error = AccessImport::runInto(smallFile, target, {}, report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    // The next import succeeds and the folder ends up holding only the target, so whatever the
    // killed run left is gone.
    QCOMPARE(filesIn(dir.path()), QStringList { QStringLiteral("JiMian.dat") });
    Database db;
    QVERIFY(!db.open(target).failed());
    QCOMPARE(
        db.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value()->value(0).toLongLong(),
        10);
}

void tst_AccessImport::newFileInFoldersNotThereYet()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("a new file is the same on either run");
    QTemporaryDir dir;
    // Neither desk nor desk/data exists yet, so runInto() has to create both.
    const QString target = dir.filePath(QStringLiteral("desk/data/JiMian.dat"));
    AccessImport::Report report;
    const DbError error = AccessImport::runInto(smallFile, target, {}, report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QVERIFY(QFile::exists(target));
    // Made for the desk's user alone, as the program's own folders are.
    for (const char* folder : { "desk", "desk/data" })
        QCOMPARE(modeOf(dir.filePath(QLatin1String(folder))), 0700);
    // A refused import takes the folders it made away again, and none that were there.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    // The refusal must remove new and new/data, which it created, but keep empty, which existed
    // before.
    const DbError refused = AccessImport::runInto(
        currencyMaxFile, dir.filePath(QStringLiteral("empty/new/data/JiMian.dat")), {}, report);
    QVERIFY(refused.failed());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("empty"))).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("empty/new"))));
}

void tst_AccessImport::folderThatCannotHoldTheFileIsNamed_data()
{
    QTest::addColumn<QString>("within"); // the target's folder, under a temporary one
    QTest::addColumn<bool>("evenForRoot"); // the superuser meets it too
    QTest::addColumn<QString>("says");
    // file is an ordinary file, so file/data cannot be created even by the superuser.
    QTest::newRow("a file where a folder should be") << "file/data" << true << "是一个文件";
    QTest::newRow("a folder nobody may write") << "locked" << false << "不可写";
    QTest::newRow("below a folder nobody may write") << "locked/data" << false << "不可写";
}

// The folder the new file would go in is named when the file cannot go there.
void tst_AccessImport::folderThatCannotHoldTheFileIsNamed()
{
    QFETCH(QString, within);
    QFETCH(bool, evenForRoot);
    QFETCH(QString, says);
    if (CoreTestEnvironment::onServer())
        QSKIP("a new file is the same on either run");
    // Permission bits do not stop the superuser, so the rows about unwritable folders are skipped
    // when running as root.
    if (!evenForRoot && ::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(
        dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    const QString folder = dir.filePath(within);
    AccessImport::Report report;
    const DbError error
        = AccessImport::runInto(smallFile, folder + QStringLiteral("/JiMian.dat"), {}, report);
    // Write permission is given back before any check can return early, so QTemporaryDir can
    // delete the folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(error.failed());
    // The message names the target's own folder as given, such as locked/data, even when it is a
    // lower folder that cannot be made.
    QVERIFY2(error.text.contains(QStringLiteral("文件夹“%1”").arg(folder)), qPrintable(error.text));
    QVERIFY2(error.text.contains(says), qPrintable(error.text));
    QVERIFY2(!speaksEnglish(error.text, { dir.path() }), qPrintable(error.text));
    QVERIFY2(error.text.endsWith(QStringLiteral("。未作任何改动。")), qPrintable(error.text));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/JiMian.dat")));
}

void tst_AccessImport::serverTarget()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server run only");
    CoreTestEnvironment env;
    AccessImport::Report report;
    // On the server run the target is env.location() rather than a file path.
    const DbError error = AccessImport::runInto(smallFile, env.location(), options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong(), 10);
    // The sum of all ten 合计 values, the same total the local report gives.
    QCOMPARE(env.value(QStringLiteral("SELECT sum(合计) FROM jimian")).toLongLong(), 12347653913);
}

void tst_AccessImport::programWorksOnImportedData()
{
    CoreTestEnvironment env;
    AccessImport::Report report;
    const DbError error = AccessImport::run(smallFile, env.db, options(env), report);
    QVERIFY2(!error.failed(), qPrintable(error.text));
    ChargeTable charges(env.db);
    QVERIFY(charges.findNumber(803152).value());
    // The trailing * is expected to find 803152, whose name begins with O'Brien, quote included.
    QVERIFY(charges.findName(QStringLiteral("O'Brien*")).value());
    QCOMPARE(charges.count().value(), 10);
    // 2008's takings as the source holds them.
    PeriodTotals::Sums sums;
    QVERIFY(!PeriodTotals(env.db, QDateTime(QDate(2008, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2009, 1, 1), QTime(0, 0)))
                 .sums(sums)
                 .failed());
    // Of the ten receipts, 991231999 and 1001010 fall outside the year, leaving 8. The total drops
    // by their 100000 and 380000: 12347653913 - 480000 = 12347173913.
    QCOMPARE(sums.receipts, 8);
    QCOMPARE(sums.total.units(), 12347173913);
    // Each day's receipts went into a closed shift made for that day, which reads them back.
    QCOMPARE(
        env.value(QStringLiteral(
                      "SELECT count(*) FROM jimian AS j WHERE 收费日期 IS NOT NULL AND NOT EXISTS "
                      "(SELECT 1 FROM BanCi AS b WHERE b.编号 = j.班次 AND b.补建 = 1 "
                      "AND b.结账时间 IS NOT NULL AND b.日期 = substr(j.收费日期, 1, 10))"))
            .toLongLong(),
        0);
    // Together with the check before it: every dated receipt belongs to a closed shift with 补建 = 1
    // dated on its charge day, and there is exactly one shift per distinct charge day.
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM BanCi")).toLongLong(),
        env.value(QStringLiteral("SELECT count(DISTINCT substr(收费日期, 1, 10)) FROM jimian"))
            .toLongLong());
    const QList<Shift> march15
        = ShiftBook(env.db).shiftsOf(QStringLiteral(""), QDate(2008, 3, 15)).value();
    QCOMPARE(march15.size(), qsizetype(1));
    // Reading that day's one shift back gives as many receipts as the jimian rows of the day.
    QCOMPARE(DayCloseReader(env.db).readShift(march15.first()).value().receipts,
        env.value(QStringLiteral("SELECT count(*) FROM jimian WHERE substr(收费日期, 1, 10) = ?"),
               { QStringLiteral("2008-03-15") })
            .toLongLong());
    // Today's numbering goes on from the desk's counter, stepping over numbers taken.
    ReceiptCounter counter(env.settings, env.clock);
    ChargeSaver saver(charges, counter);
    ChargeRecord record;
    record.number = counter.number();
    record.name = QStringLiteral("新来");
    record.chargedAt = env.clock.now();
    record.amounts[0] = record.total = Money::fromYuan(5);
    QVERIFY(!saver.save(record, ChargeSaver::Route::Save, QStringLiteral("admin")).error.failed());
    // The imported numbers 803150 to 803155 are taken, so the saved receipt is expected to land on
    // 803156.
    QCOMPARE(record.number, 803156);
}

void tst_AccessImport::speed_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("rowsPerSecond");
    QTest::addColumn<qint64>("secondsLeft");
    // rowsPerSecond is done * 1000 / elapsedMs, truncated. secondsLeft is the remaining rows
    // divided by that rate, rounded up, or -1 while nothing has been measured.
    QTest::newRow("not begun") << qint64(0) << qint64(100) << qint64(0) << qint64(0) << qint64(-1);
    QTest::newRow("half") << qint64(500) << qint64(1000) << qint64(1000) << qint64(500)
                          << qint64(1);
    // (1000000 - 1000) / 500 = 1998 seconds.
    QTest::newRow("long way") << qint64(1000) << qint64(1000000) << qint64(2000) << qint64(500)
                              << qint64(1998);
    // One row left at 999 rows per second takes about a millisecond, which rounds up to 1 second.
    QTest::newRow("a part of a second rounds up")
        << qint64(999) << qint64(1000) << qint64(1000) << qint64(999) << qint64(1);
    // 1000 * 1000 / 3000 = 333.3, truncated to 333; with nothing left, 0 seconds.
    QTest::newRow("done") << qint64(1000) << qint64(1000) << qint64(3000) << qint64(333)
                          << qint64(0);
}

void tst_AccessImport::speed()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, rowsPerSecond);
    QFETCH(qint64, secondsLeft);
    ImportSpeed speed;
    speed.update(done, total, elapsedMs);
    QCOMPARE(speed.rowsPerSecond(), rowsPerSecond);
    QCOMPARE(speed.secondsLeft(), secondsLeft);
}

namespace {

// An import into a new file killed (SIGKILL, as kill -9) once its first receipts were
// written: run by killedImportLeavesNoDatabase as a program of its own.
int importThenDie(const QString& source, const QString& target)
{
    AccessImport::Report report;
    const DbError error = AccessImport::runInto(
        source, target, {}, report, [](const AccessImport::Progress& progress) {
            // SIGKILL cannot be caught, so nothing in the import gets to tidy up after this point.
            if (progress.done > 0)
                ::raise(SIGKILL);
            return true;
        });
    // Reached only if no report with done > 0 ever came; the parent then sees a normal exit
    // instead of CrashExit and fails.
    std::fprintf(stderr, "the import ended without being killed: %s\n", qPrintable(error.text));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Four arguments starting with the special one mark a child started by
    // killedImportLeavesNoDatabase. The source and target follow, and no tests run.
    if (argc == 4 && qstrcmp(argv[1], killedImportArgument) == 0)
        return importThenDie(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_AccessImport test;
    // main() is written by hand here instead of through QTEST_MAIN, so this sets the source path
    // that QTest would otherwise set.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AccessImport.moc"
