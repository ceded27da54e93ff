/*
 * Exercises SettingsStore, which keeps INI-style settings files in a folder. Access goes through
 * SettingKeys descriptors carrying each setting's app, section, key and default, and values are
 * converted by SettingValue. Cases check case-insensitive names, values that come back verbatim
 * after a restart, CRLF files, and several stores or threads sharing one file without losing each
 * other's keys. Further cases check a write-failure callback that fires once, and how text turns
 * into numbers, booleans and 16-bit integers.
 */
#include "SettingKeys.h"
#include "SettingValue.h"
#include "SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

class tst_Settings : public QObject {
    Q_OBJECT

private slots:
    void emptyStoreGivesEveryDefault();
    void namesMatchWithoutRegardToCase();
    void valuesSurviveRoundTripAndRestart();
    void crlfLineEndings();
    void twoStoresKeepEachOthersKeys();
    void aReadSeesAnotherProgramsSave();
    void concurrentWritersNeverEmptyTheFile();
    void failedWriteIsToldOnce();
    void conversions_data();
    void conversions();
};

void tst_Settings::emptyStoreGivesEveryDefault()
{
    // A fresh temporary folder has no settings file, so every read below falls back to its key's
    // default.
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    using namespace SettingKeys;
    QCOMPARE(danHao.read(store), QStringLiteral("0"));
    // workDate's default is whatever the caller passes in, and it comes back unchanged.
    QCOMPARE(workDate(QStringLiteral("2008-03-15")).read(store), QStringLiteral("2008-03-15"));
    QCOMPARE(xiangMuNum.read(store), QStringLiteral("1"));
    QCOMPARE(listColumnShown(QStringLiteral("收费汇总表"), 3).read(store), QStringLiteral("True"));
    QCOMPARE(title.read(store), QStringLiteral("Morvane"));
    QCOMPARE(autoBackUp.read(store), QStringLiteral("0"));
    QCOMPARE(backUpPath.read(store), QString());
    QCOMPARE(receiptFormat.read(store), QStringLiteral("0"));
    QVERIFY(extraInfo.read(store).startsWith(QStringLiteral("本单据白色交病人")));
    QCOMPARE(receiptTitle(QStringLiteral("门诊收费单")).read(store),
        QStringLiteral("医疗机构收费发票凭据(可设置)"));
    QCOMPARE(receiptTitle(QStringLiteral("住院收费单")).read(store),
        QStringLiteral("医疗机构收费发票凭据(可设置)"));
    QCOMPARE(receiptTitle(QStringLiteral("押金单")).read(store),
        QStringLiteral("  医 院 住 院 部 按 金 凭 据 "));
    const std::pair<const char*, const char*> perMode[] = {
        { "sngLeft", "10" },
        { "sngTop", "10" },
        { "bTaoDa", "False" },
        { "bBiLi", "False" },
        { "bSale", "False" },
        { "sngBi", "1" },
        { "ChapterTop", "44" },
        { "ChapterLeft", "18" },
    };
    // Print modes 1 to 3 each have their own section, Print1 to Print3, with the same eight
    // defaults.
    for (int mode : { 1, 2, 3 }) {
        for (const auto& [key, expected] : perMode) {
            const SettingKey setting = printModeSetting(mode, QLatin1String(key));
            QCOMPARE(setting.section, QStringLiteral("Print%1").arg(mode));
            QCOMPARE(setting.read(store), QLatin1String(expected));
        }
    }
    QCOMPARE(printStyle.read(store), QStringLiteral("0"));
    QCOMPARE(fontName.read(store), QStringLiteral("宋体"));
    QCOMPARE(titleFontName.read(store), QStringLiteral("宋体"));
}

void tst_Settings::namesMatchWithoutRegardToCase()
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    // "system" and "System" are one section: the counter and the item counter side by side.
    QVERIFY(SettingKeys::danHao.write(store, QStringLiteral("7")));
    QVERIFY(SettingKeys::xiangMuNum.write(store, QStringLiteral("12")));
    // Reading with app, section and key all in another case finds the value written through
    // danHao.
    QCOMPARE(store.read(QStringLiteral("JIMIAN"), QStringLiteral("SYSTEM"),
                 QStringLiteral("danhao"), QStringLiteral("0")),
        QStringLiteral("7"));
    // A write in yet another case must update the existing entry rather than add a second one.
    QVERIFY(store.write(QStringLiteral("jimian"), QStringLiteral("SYSTEM"),
        QStringLiteral("DANHAO"), QStringLiteral("8")));
    QCOMPARE(SettingKeys::danHao.read(store), QStringLiteral("8"));

    QFile file(store.filePath(SettingKeys::executableApp));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // One [system] header and one DanHao= line remain whatever case was used, and XiangMuNum keeps
    // the case it was written with.
    QCOMPARE(text.count(QStringLiteral("[system]"), Qt::CaseInsensitive), 1);
    QCOMPARE(text.count(QStringLiteral("DanHao="), Qt::CaseInsensitive), 1);
    QVERIFY(text.contains(QStringLiteral("XiangMuNum=12")));
}

void tst_Settings::valuesSurviveRoundTripAndRestart()
{
    QTemporaryDir dir;
    // Leading spaces, '=', a backslash and a newline are what an INI line would otherwise lose or
    // split on; the value must come back exactly.
    const QString awkward = QStringLiteral("  两个前导空格, a=b \\ 反斜杠\n第二行 ");
    {
        // This store is destroyed before `reopened` is made, so the later reads come from the file
        // alone.
        SettingsStore store(dir.path());
        QVERIFY(store.write(QStringLiteral("Morvane"), QStringLiteral("Print"),
            QStringLiteral("门诊收费单"), awkward));
        // The key itself holds '=' and brackets, and must still be found when read back in another
        // case.
        QVERIFY(store.write(QStringLiteral("jimian"), QStringLiteral("ListOut"),
            QStringLiteral("a=b[1]"), QStringLiteral("False")));
    }
    SettingsStore reopened(dir.path());
    QCOMPARE(reopened.read(QStringLiteral("morvane"), QStringLiteral("print"),
                 QStringLiteral("门诊收费单"), {}),
        awkward);
    QCOMPARE(reopened.read(QStringLiteral("jimian"), QStringLiteral("listout"),
                 QStringLiteral("A=B[1]"), QStringLiteral("True")),
        QStringLiteral("False"));
}

void tst_Settings::crlfLineEndings()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("jimian.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // jimian.ini is the file that danHao and workDate read. Its lines end in CRLF, and no trailing
    // \r may end up in the values.
    file.write("[system]\r\nDanHao=7\r\nDate=2008-03-15\r\n");
    file.close();
    SettingsStore store(dir.path());
    QCOMPARE(SettingKeys::danHao.read(store), QStringLiteral("7"));
    QCOMPARE(SettingKeys::workDate({}).read(store), QStringLiteral("2008-03-15"));
}

void tst_Settings::twoStoresKeepEachOthersKeys()
{
    // Two programs on one desk, each with the file as it was when it started: every
    // write keeps what the other wrote meanwhile.
    QTemporaryDir dir;
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());
    // The writes alternate between two stores that each started with no file. Each write must
    // merge into what is on disk, or the later store would miss the other store's keys.
    QVERIFY(SettingKeys::danHao.write(first, QStringLiteral("12")));
    QVERIFY(SettingKeys::printModeSetting(1, QStringLiteral("sngLeft"))
                .write(second, QStringLiteral("15")));
    QVERIFY(SettingKeys::xiangMuNum.write(second, QStringLiteral("30")));
    QVERIFY(SettingKeys::workDate({}).write(first, QStringLiteral("2008-03-15")));
    SettingsStore later(dir.path());
    QCOMPARE(SettingKeys::danHao.read(later), QStringLiteral("12"));
    QCOMPARE(SettingKeys::xiangMuNum.read(later), QStringLiteral("30"));
    QCOMPARE(SettingKeys::workDate({}).read(later), QStringLiteral("2008-03-15"));
    QCOMPARE(SettingKeys::printModeSetting(1, QStringLiteral("sngLeft")).read(later),
        QStringLiteral("15"));
}

void tst_Settings::aReadSeesAnotherProgramsSave()
{
    QTemporaryDir dir;
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());
    const SettingKey left = SettingKeys::printModeSetting(1, QStringLiteral("sngLeft"));
    // 10 is the default. After second's write, first reads 12, so a read must reflect the file on
    // disk rather than what first had seen before.
    QCOMPARE(left.read(first), QStringLiteral("10"));
    QVERIFY(left.write(second, QStringLiteral("12")));
    QCOMPARE(left.read(first), QStringLiteral("12"));
    // first's write must not undo second's 12, and second's next write must keep first's 7.
    QVERIFY(SettingKeys::danHao.write(first, QStringLiteral("7")));
    QVERIFY(left.write(second, QStringLiteral("13")));
    QCOMPARE(left.read(first), QStringLiteral("13"));
    QCOMPARE(SettingKeys::danHao.read(first), QStringLiteral("7"));
    QCOMPARE(SettingKeys::danHao.read(second), QStringLiteral("7"));
}

void tst_Settings::concurrentWritersNeverEmptyTheFile()
{
    QTemporaryDir dir;
    {
        SettingsStore seed(dir.path());
        QVERIFY(SettingKeys::danHao.write(seed, QStringLiteral("0")));
    }
    const QString path = SettingsStore(dir.path()).filePath(SettingKeys::executableApp);
    // Atomics because the reader thread polls these while the main thread and the writers change
    // them.
    std::atomic<bool> running = true;
    std::atomic<int> emptyReads = 0;
    std::thread reader([&] {
        while (running) {
            QFile file(path);
            // A read that cannot open the file, or finds no [system] header, saw it missing or
            // partial at that moment; any such read fails the test.
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains("[system]"))
                ++emptyReads;
        }
    });
    // Each writer has its own store and writes 200 rising values to its own key, both through the
    // same file.
    auto writer = [&](const QString& key) {
        SettingsStore store(dir.path());
        for (int i = 1; i <= 200; ++i)
            store.write(
                SettingKeys::executableApp, QStringLiteral("system"), key, QString::number(i));
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    running = false;
    reader.join();
    // Afterwards A, B and the seeded DanHao must all be present, and A must hold its last value,
    // 200, so no write dropped another writer's key.
    QCOMPARE(emptyReads.load(), 0);
    SettingsStore after(dir.path());
    for (const char* key : { "A", "B", "DanHao" })
        QVERIFY(
            !after
                 .read(SettingKeys::executableApp, QStringLiteral("system"), QLatin1String(key), {})
                 .isEmpty());
    QCOMPARE(
        after.read(SettingKeys::executableApp, QStringLiteral("system"), QStringLiteral("A"), {}),
        QStringLiteral("200"));
}

void tst_Settings::failedWriteIsToldOnce()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The store's folder is an ordinary file, so every write to it fails.
    SettingsStore store(notAFolder);
    QStringList told;
    // The handler is expected to be called with the folder once, on the first failure only, not
    // again on the second.
    store.setWriteFailureHandler([&](const QString& folder) { told << folder; });
    QVERIFY(!SettingKeys::danHao.write(store, QStringLiteral("1")));
    QVERIFY(!SettingKeys::danHao.write(store, QStringLiteral("2")));
    QCOMPARE(told, QStringList { notAFolder });
    QCOMPARE(SettingKeys::danHao.read(store), QStringLiteral("2")); // kept for this run
}

void tst_Settings::conversions_data()
{
    // Columns: the expected toNumber, toBoolean and toInt16 results, where an invalid QVariant
    // means no value, and leadingNumber's result.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("boolean");
    QTest::addColumn<QVariant>("int16");
    QTest::addColumn<double>("leading");
    const QVariant none;
    QTest::newRow("whole") << "10" << QVariant(10.0) << QVariant(true) << QVariant(10) << 10.0;
    // Surrounding spaces are ignored, and 0.8 rounds to 1 as a 16-bit integer.
    QTest::newRow("fraction") << " 0.8 " << QVariant(0.8) << QVariant(true) << QVariant(1) << 0.8;
    // 2.5 rounds to 2, its even neighbour, not up to 3.
    QTest::newRow("half to even") << "2.5" << QVariant(2.5) << QVariant(true) << QVariant(2) << 2.5;
    QTest::newRow("True") << "True" << none << QVariant(true) << none << 0.0;
    QTest::newRow("false lower") << "false" << none << QVariant(false) << none << 0.0;
    QTest::newRow("zero") << "0" << QVariant(0.0) << QVariant(false) << QVariant(0) << 0.0;
    // leadingNumber reads the number at the start and ignores the rest (1 here, 10 for 10mm, 0 for
    // empty), while the strict conversions give no value.
    QTest::newRow("format entry") << "1-广东省发票" << none << none << none << 1.0;
    QTest::newRow("unit suffix") << "10mm" << none << none << none << 10.0;
    QTest::newRow("empty") << "" << none << none << none << 0.0;
    // 40000 is a valid number and counts as true, but it lies outside -32768..32767, so toInt16
    // gives no value.
    QTest::newRow("too big for 16 bits")
        << "40000" << QVariant(40000.0) << QVariant(true) << none << 40000.0;
    QTest::newRow("negative") << "-20" << QVariant(-20.0) << QVariant(true) << QVariant(-20)
                              << -20.0;
}

void tst_Settings::conversions()
{
    QFETCH(QString, text);
    QFETCH(QVariant, number);
    QFETCH(QVariant, boolean);
    QFETCH(QVariant, int16);
    QFETCH(double, leading);
    const auto n = SettingValue::toNumber(text);
    QCOMPARE(n.has_value(), number.isValid());
    if (n)
        QCOMPARE(*n, number.toDouble());
    const auto b = SettingValue::toBoolean(text);
    QCOMPARE(b.has_value(), boolean.isValid());
    if (b)
        QCOMPARE(*b, boolean.toBool());
    const auto i = SettingValue::toInt16(text);
    QCOMPARE(i.has_value(), int16.isValid());
    if (i)
        QCOMPARE(int(*i), int16.toInt());
    QCOMPARE(SettingValue::leadingNumber(text), leading);
    // fromNumber must write a number in a form that toNumber reads back to the same value.
    if (n)
        QCOMPARE(SettingValue::toNumber(SettingValue::fromNumber(*n)), n);
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
