/*
 * Drives the main window, the program's window manager and the options dialog together on a test
 * environment, then checks the results through the settings store, the database and the scripted
 * prompter. The title and exit-backup tests build a fresh TestEnvironment for each data row and
 * write its settings before fMain or ProgramWindows is constructed. The restore and category tests
 * share ProgramWithCharges. They open the options dialog through the mnuOptions menu action and
 * only then take it from ProgramWindows::optionsDialog.
 */
#include "../charge/ChargeWindowFixture.h"
#include "../core/BackupFixture.h"
#include "ProgramWindows.h"
#include "SettingKeys.h"
#include "fFind.h"
#include "fMain.h"
#include "fOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>

// The options dialog and the backup wired into the program: the menu, the main window's
// title, the backup as the program ends, a restore while the charge window is open, and
// the categories changed while the query window is open.
class tst_OptionsInProgram : public QObject {
    Q_OBJECT

private slots:
    void mainWindowShowsTheStoredTitle_data();
    void mainWindowShowsTheStoredTitle();
    void backupAsTheProgramEnds_data();
    void backupAsTheProgramEnds();
    void restoreWithTheChargeWindowOpen();
    void anOpenQueryWindowListsTheCategoriesAsChanged();
};

namespace {

// The main window and its windows on a database with three charges.
struct ProgramWithCharges {
    // Three charges are added after the main window is shown, so any window a test opens later
    // reads a database that already holds them.
    ProgramWithCharges()
    {
        main.refreshCommands();
        main.show();
        BackupFixture::addCharges(f.env, 3);
    }
    // Declared first because members are initialised in declaration order: f.env must exist before
    // main and windows are built from f.env.ctx.
    ChargeWindowFixture f;
    fMain main { f.env.ctx };
    ProgramWindows windows { f.env.ctx };
};

} // namespace

void tst_OptionsInProgram::mainWindowShowsTheStoredTitle_data()
{
    QTest::addColumn<QString>("stored"); // "-": nothing stored
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << "-"
                                    << "Morvane";
    QTest::newRow("a title") << "城东社区卫生服务中心计免收费"
                             << "城东社区卫生服务中心计免收费";
    // A title of a single space counts as no title, so the default title is expected, as for the
    // row with nothing stored.
    QTest::newRow("blank") << " "
                           << "Morvane";
}

void tst_OptionsInProgram::mainWindowShowsTheStoredTitle()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    TestEnvironment env;
    // For "-" the key is never written, so that row exercises an unset setting rather than a
    // stored empty value.
    if (stored != QStringLiteral("-"))
        SettingKeys::title.write(env.settings, stored);
    fMain main(env.ctx);
    QCOMPARE(main.windowTitle(), shown);
}

void tst_OptionsInProgram::backupAsTheProgramEnds_data()
{
    QTest::addColumn<QString>("autoBackUp");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("folder"); // under the test folder; empty: the program folder
    QTest::addColumn<bool>("copied");
    QTest::addColumn<int>("messages");
    QTest::newRow("on") << "1" << true << "" << true << 0;
    QTest::newRow("on, chosen folder") << "1" << true << "u盘" << true << 0;
    QTest::newRow("off") << "0" << true << "" << false << 0;
    // With no operator set in the context, no copy is made and no message is shown, even with the
    // switch on.
    QTest::newRow("nobody logged in") << "1" << false << "" << false << 0;
    // Only u盘 is created below, so the folder "gone" never exists: the copy fails and exactly one
    // failure message is expected.
    QTest::newRow("folder gone") << "1" << true << "gone" << false << 1;
}

void tst_OptionsInProgram::backupAsTheProgramEnds()
{
    QFETCH(QString, autoBackUp);
    QFETCH(bool, loggedIn);
    QFETCH(QString, folder);
    QFETCH(bool, copied);
    QFETCH(int, messages);
    TestEnvironment env;
    BackupFixture::addCharges(env, 12);
    // For example, folder u盘 gives env.folder() + "/u盘", while an empty folder checks the test
    // folder itself.
    const QString path = folder.isEmpty() ? env.folder() : env.folder() + u'/' + folder;
    if (folder == QStringLiteral("u盘"))
        QVERIFY(QDir().mkpath(path));
    SettingKeys::autoBackUp.write(env.settings, autoBackUp);
    // An empty backUpPath stands for the program folder, which is why path falls back to
    // env.folder() for those rows.
    SettingKeys::backUpPath.write(env.settings, folder.isEmpty() ? QString() : path);
    if (loggedIn)
        env.ctx.sOperator = QStringLiteral("admin");
    ProgramWindows windows(env.ctx);

    windows.backUpOnExit();
    // Rows that copy expect all 12 receipts added above in BackUp.dat. Rows that don't expect -1
    // from receiptsIn.
    QCOMPARE(BackupFixture::receiptsIn(path + QStringLiteral("/BackUp.dat")), copied ? 12 : -1);
    QCOMPARE(env.prompter.texts().size(), messages);
    if (messages > 0)
        QVERIFY(env.prompter.last().text.startsWith(QStringLiteral("数据备份失败")));
    // The database must still be open after the exit backup has run.
    QVERIFY(env.db.isOpen());
}

void tst_OptionsInProgram::restoreWithTheChargeWindowOpen()
{
    ProgramWithCharges program;
    ChargeWindowFixture& f = program.f;
    fMain& main = program.main;
    ProgramWindows& windows = program.windows;
    windows.showCharge();
    fJM* charge = windows.chargeWindow();
    QVERIFY(charge);

    main.findChild<QAction*>(QStringLiteral("mnuOptions"))->trigger();
    fOptions* options = windows.optionsDialog();
    QVERIFY(options && options->isVisible());
    // The dialog must be a child of the main window, not of the charge window.
    QCOMPARE(options->parentWidget(), &main);
    options->findChild<QPushButton*>(QStringLiteral("cmdBackUp"))->click();
    const QString backup = f.env.folder() + QStringLiteral("/BackUp.dat");
    QVERIFY(QFile::exists(backup));
    // Two more charges are added after the backup, so the count of 3 checked after the restore
    // shows the file replaced the database.
    BackupFixture::addCharges(f.env, 2, 4);

    // A charge is being entered: the restore is refused before anything is asked.
    charge->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
    QVERIFY(charge->mode() != fJM::Mode::Browse);
    auto* restore = options->findChild<QPushButton*>(QStringLiteral("cmdRestore"));
    restore->click();
    // No open-file prompt was used, so the refusal came before any file was asked for.
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::OpenFile), 0);

    charge->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    QCOMPARE(charge->mode(), fJM::Mode::Browse);
    // The scripted answers are queued before the click: first the backup's path for the file
    // prompt, then yes for the confirmation.
    f.env.prompter.openFiles.push_back(backup);
    f.env.prompter.answerYes();
    restore->click();
    // A final Information prompt marks the restore as having succeeded.
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(f.env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 3);
    // The charge window was closed over the old file and shows the restored one.
    QVERIFY(windows.chargeWindow() && windows.chargeWindow() != charge);
    QVERIFY(windows.chargeWindow()->isVisible());
    // The options dialog stays open across the restore.
    QVERIFY(options->isVisible());
}

void tst_OptionsInProgram::anOpenQueryWindowListsTheCategoriesAsChanged()
{
    ProgramWithCharges program;
    fMain& main = program.main;
    ProgramWindows& windows = program.windows;
    windows.showQuery();
    fFind* query = windows.queryWindow();
    QVERIFY(query);
    // Searches for 儿童 in the open query window and returns the horizontal header titles of the
    // result table, so each call reflects the current categories.
    const auto searchedTitles = [query] {
        query->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("儿童"));
        query->cmdBeginFind_Click();
        const QAbstractItemModel* hits
            = query->findChild<QTableView*>(QStringLiteral("LV"))->model();
        QStringList titles;
        for (int c = 0; c < hits->columnCount(); ++c)
            titles << hits->headerData(c, Qt::Horizontal).toString();
        return titles;
    };
    // Before any change, the 疫苗款 category is a column of the results.
    QVERIFY(searchedTitles().contains(QStringLiteral("疫苗款")));

    // Switched off in the options while the query window stays open.
    main.findChild<QAction*>(QStringLiteral("mnuOptions"))->trigger();
    fOptions* options = windows.optionsDialog();
    // Unchecking cek(0) and pressing OK applies the change while the query window stays open.
    options->findChild<QCheckBox*>(QStringLiteral("cek(0)"))->setChecked(false);
    options->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    // The same window, searched again without being reopened, must no longer list the column.
    QVERIFY(!searchedTitles().contains(QStringLiteral("疫苗款")));
}

// QTEST_MAIN runs the widgets under an application object, which the windows and dialog need.
QTEST_MAIN(tst_OptionsInProgram)
#include "tst_OptionsInProgram.moc"
