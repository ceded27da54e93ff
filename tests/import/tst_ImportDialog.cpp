// 导入旧数据 in the program: the dialog imports off its thread, 取消 answers at once and
// leaves the database as it was, exec() says Accepted only for a committed import; the
// menu entry refuses a database that holds receipts.
#include "ImportDialog.h"
#include "ProgramWindows.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each slot builds its own TestEnvironment, so every case starts from a fresh database with no
// receipts and a prompter that records each prompt shown and answers as the test scripted it.
class tst_ImportDialog : public QObject {
    Q_OBJECT

private slots:
    void importedAndClosedIsAccepted();
    void cancelAnswersAtOnceAndLeavesNothing();
    void failureIsToldAndNothingChanges_data();
    void failureIsToldAndNothingChanges();
    void lockFileIsAskedAbout();
    void menuRefusesADatabaseWithReceipts();
};

namespace {

// Both fixture paths are fixed at build time by MORVANE_ACCESS_FIXTURES; the small file yields 10
// receipts when imported, which the successful cases expect.
const QString smallFile = QStringLiteral(MORVANE_ACCESS_FIXTURES "/JiMian-small.dat");
const QString currencyMaxFile = QStringLiteral(MORVANE_ACCESS_FIXTURES "/JiMian-currency-max.dat");

// Counts rows of jimian, the receipt table the import fills; a cancelled or failed import must
// leave it at 0.
qint64 receipts(CoreTestEnvironment& env)
{
    return env.value(QStringLiteral("SELECT count(*) FROM jimian")).toLongLong();
}

// Buttons are found by object name, so renaming cmdStart or cmdCancel in the dialog makes
// findChild return null here.
QPushButton* button(ImportDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

void tst_ImportDialog::importedAndClosedIsAccepted()
{
    TestEnvironment env;
    ImportDialog dialog(env.db, QStringLiteral("admin"), env.prompter);
    // The scripted prompter hands this path to the file chooser that 开始导入 opens when no file was
    // given.
    env.prompter.openFiles.push_back(smallFile);
    // 开始导入 without a file asks for one first; the report stays until 关闭.
    QTimer::singleShot(0, &dialog, [&] { button(dialog, "cmdStart")->click(); });
    // finished_ marks the end of the worker; the close click is queued once more so it runs after
    // the dialog has handled that signal and turned 取消 into 关闭.
    connect(&dialog, &ImportDialog::finished_, &dialog,
        [&] { QTimer::singleShot(0, &dialog, [&] { button(dialog, "cmdCancel")->click(); }); });
    // exec() runs its own event loop, so both queued clicks happen inside it; Accepted here means
    // the import committed and the window was then closed.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(receipts(env), 10);
    // The completion message carries the receipt count, 10 for the small file.
    QCOMPARE(env.prompter.last().text, QStringLiteral("导入完成，共 10 张单据。"));
    const QString report
        = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtReport"))->toPlainText();
    QVERIFY2(report.contains(QStringLiteral("jimian：Access 文件 10 行，导入后 10 行")),
        qPrintable(report));
    QCOMPARE(button(dialog, "cmdCancel")->text(), QStringLiteral("关闭"));
    // The operator name given to the constructor is what the operation log CaoZuoJiLu records.
    QCOMPARE(env.value(QStringLiteral("SELECT 操作员 FROM CaoZuoJiLu")).toString(),
        QStringLiteral("admin"));
}

void tst_ImportDialog::cancelAnswersAtOnceAndLeavesNothing()
{
    TestEnvironment env;
    ImportDialog dialog(env.db, QStringLiteral("admin"), env.prompter);
    QSignalSpy ended(&dialog, &ImportDialog::finished_);
    // Everything runs inside exec()'s loop, so the dialog is already showing when start() sets the
    // worker going.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.start(smallFile);
        QVERIFY(dialog.running());
        // Clicking 取消 while the worker runs must neither close the dialog nor block until the
        // worker ends.
        button(dialog, "cmdCancel")->click();
        // Answered before the worker has stopped: the window says so and waits.
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblProgress"))
                    ->text()
                    .contains(QStringLiteral("正在取消")));
        // 取消 is disabled while the cancel is pending, so a second click cannot close the window
        // before the worker has stopped.
        QVERIFY(!button(dialog, "cmdCancel")->isEnabled());
        // Waits up to 20 seconds for finished_; the spy's wait spins an event loop nested inside
        // exec().
        QVERIFY(ended.wait(20000));
        QVERIFY(!dialog.running());
        // With the worker stopped, the same button closes the dialog, and exec() returns Rejected.
        button(dialog, "cmdCancel")->click(); // now it closes
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(env.prompter.last().text, QStringLiteral("导入已取消，数据库未作任何改动。"));
    // All three tables keep their starting counts: no receipts, no log row, and the one user the
    // environment starts with.
    QCOMPARE(receipts(env), 0);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM Sysuser")).toLongLong(), 1);
    QCOMPARE(env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")).toLongLong(), 0);
}

void tst_ImportDialog::failureIsToldAndNothingChanges_data()
{
    // Each row's says text must appear both in the critical prompt and in the report.
    QTest::addColumn<bool>("foreign"); // else an amount the desk cannot hold
    QTest::addColumn<QString>("says");
    QTest::newRow("not an Access file") << true << "不是 Access 数据库文件";
    QTest::newRow("an amount beyond the desk")
        << false << "单号 803151 的 Item1 金额 922337203685477.5807 元";
}

void tst_ImportDialog::failureIsToldAndNothingChanges()
{
    QFETCH(bool, foreign);
    QFETCH(QString, says);
    TestEnvironment env;
    QTemporaryDir dir;
    QString source = currencyMaxFile;
    // The foreign file carries the name a real source has, so only its content, 8192 bytes of 'x',
    // can get it refused.
    if (foreign) {
        source = dir.filePath(QStringLiteral("JiMian.dat"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    ImportDialog dialog(env.db, QStringLiteral("admin"), env.prompter);
    QSignalSpy ended(&dialog, &ImportDialog::finished_);
    // start() with a path skips the file chooser; the error arrives from the worker, so the test
    // waits on finished_.
    dialog.start(source);
    QVERIFY(ended.wait(20000));
    QCOMPARE(env.prompter.last().icon, PromptIcon::Critical);
    QVERIFY2(env.prompter.last().text.contains(says), qPrintable(env.prompter.last().text));
    QVERIFY(button(dialog, "cmdStart")->isEnabled()); // another file may be chosen
    QCOMPARE(receipts(env), 0);
    // The report tells why, and claims nothing came over.
    const QString report
        = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtReport"))->toPlainText();
    QVERIFY2(report.contains(says), qPrintable(report));
    // After a failure the report must not contain 共导入.
    QVERIFY2(!report.contains(QStringLiteral("共导入")), qPrintable(report));
}

void tst_ImportDialog::lockFileIsAskedAbout()
{
    TestEnvironment env;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("JiMian.dat"));
    QVERIFY(QFile::copy(smallFile, source));
    // An empty JiMian.ldb beside the source is enough for the dialog to ask about it.
    QVERIFY(QFile(dir.filePath(QStringLiteral("JiMian.ldb"))).open(QIODevice::WriteOnly));
    ImportDialog dialog(env.db, QStringLiteral("admin"), env.prompter);
    env.prompter.answerNo();
    dialog.start(source);
    // Answering No stops before any worker starts, so running() is already false without waiting.
    QVERIFY(!dialog.running());
    QCOMPARE(env.prompter.last().kind, ScriptedPrompter::Prompt::Kind::Question);
    QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
    // The question defaults to No, so simply confirming it does not import a file that may be in
    // use.
    QVERIFY(env.prompter.last().defaultNo);
    env.prompter.answerYes();
    QSignalSpy ended(&dialog, &ImportDialog::finished_);
    // With Yes the same path imports all 10 receipts despite the lock file.
    dialog.start(source);
    QVERIFY(ended.wait(20000));
    QCOMPARE(receipts(env), 10);
}

void tst_ImportDialog::menuRefusesADatabaseWithReceipts()
{
    TestEnvironment env;
    // The operator is set before ProgramWindows is built from the shared context, which must leave
    // importOldData filled in.
    env.ctx.sOperator = QStringLiteral("admin");
    ProgramWindows windows(env.ctx);
    // A single receipt is enough for the menu entry to refuse.
    env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 合计) VALUES (803159, '赵', 10000)"));
    QVERIFY(env.ctx.windows.importOldData);
    env.ctx.windows.importOldData();
    QCOMPARE(env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY2(env.prompter.last().text.contains(QStringLiteral("已有收费单据")),
        qPrintable(env.prompter.last().text));
    // The refusal is only the warning: no import dialog is left open as a modal window.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_ImportDialog)
#include "tst_ImportDialog.moc"
