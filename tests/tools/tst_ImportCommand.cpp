// jimian-import as a clinic runs it: what it prints when an import is kept and when it is
// refused, and the new file it makes, folders and all.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_ImportCommand : public QObject {
    Q_OBJECT

private slots:
    void keptImportIsReportedInYuan();
    void refusedImportClaimsNothing();
};

namespace {

const QString fixtures = QStringLiteral(MORVANE_ACCESS_FIXTURES);

// exitCode stays -1 when the tool timed out or crashed, so a check for 0 or 1 then fails.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run import(const QString& source, const QString& target)
{
    QProcess process;
    process.start(QStringLiteral(JIMIAN_IMPORT), { source, target });
    Run run;
    // Two minutes at most; on a timeout or crash the default Run comes back, with out and err
    // empty as well.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

void tst_ImportCommand::keptImportIsReportedInYuan()
{
    QTemporaryDir dir;
    const QString target
        = dir.filePath(QStringLiteral("desk/JiMian.dat")); // a folder not there yet
    const Run run = import(fixtures + QStringLiteral("/JiMian-small.dat"), target);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(target));
    QVERIFY2(run.out.contains(QStringLiteral("；计免金 合计 25.02 元 / 25.02 元；")),
        qPrintable(run.out));
    // The trailing newline requires the count and grand total to end their line.
    QVERIFY(run.out.contains(QStringLiteral("共导入 10 张单据，合计 1234765.3913 元。\n")));
    QVERIFY(run.out.contains(QStringLiteral("导入完成")));
}

void tst_ImportCommand::refusedImportClaimsNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("JiMian.dat"));
    const Run run = import(fixtures + QStringLiteral("/JiMian-currency-max.dat"), target);
    QCOMPARE(run.exitCode, 1);
    // The refusal must name the receipt number, the column and the amount it found.
    QVERIFY2(run.err.contains(QStringLiteral("单号 803151 的 Item1 金额 922337203685477.5807 元")),
        qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("未作任何改动。")), qPrintable(run.err));
    QVERIFY2(!run.out.contains(QStringLiteral("共导入")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QStringLiteral("不符")), qPrintable(run.out));
    // Hidden files are listed too, so the refused import must leave no file at all in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(tst_ImportCommand)
#include "tst_ImportCommand.moc"
