/*
 * Drives the options dialog through OptionsFixture, one fresh database per test. Each test may
 * first seed settings, catalogue items or scripted prompter replies, then opens the dialog, works
 * its widgets, and checks what reached the settings, the Item names, the XiangMu categories and
 * the prompts recorded. Scripted replies (answers, folders, openFiles) are queued before the click
 * that asks, since the prompter takes them in order. List row i edits slot Item(i+1) and its
 * switch is cek(i+6). Backup and restore are tested only on the embedded file; on a server their
 * controls must be disabled.
 */
#include "../items/ItemFixture.h"
#include "FeeCategories.h"
#include "OptionsFixture.h"
#include "OptionsForm.h"
#include "SettingKeys.h"

#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTabWidget>

using ScriptedKind = ScriptedPrompter::Prompt::Kind;

// Asked when a category's name changes while catalogue items are filed under it.
const QString renameQuestion
    = QStringLiteral("一级项目名称已改变，其属下的明细收费项目要归到此类中去吗？");

// The options dialog: settings, the names of the extra categories with the catalogue's
// items carried over, the category switches, and backup and restore from its first page.
class tst_Options : public QObject {
    Q_OBJECT

private slots:
    void pagesAndTheirControls();
    void opensWithTheStoredSettings_data();
    void opensWithTheStoredSettings();
    void okStoresTheSettingsAndTitlesTheMainWindow();
    void cancelStoresTheSwitchesOnly_data();
    void cancelStoresTheSwitchesOnly();
    void aRefusedNameIsCheckedAtEveryLeave();
    void renameCarriesTheItemsOverOnYes_data();
    void renameCarriesTheItemsOverOnYes();
    void refusedNames_data();
    void refusedNames();
    void acceptedNames_data();
    void acceptedNames();
    void secondRenameFollowsTheFirst();
    void renameIsAllOrNothing();
    void switchesActOnTheListsAtOnce();
    void switchesMakeAMissingRow();
    void backupIsTheServersOwn();
    void backupNowFromTheDialog();
    void restoreFromTheDialog();
};

void tst_Options::pagesAndTheirControls()
{
    OptionsFixture f;
    fOptions& window = f.open();
    QCOMPARE(window.windowTitle(), QStringLiteral("选项"));
    auto* tabs = f.child<QTabWidget>(QStringLiteral("tbsOptions"));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) {
        captions << tabs->tabText(i);
        // Each page widget is named PicOptions(i) after its tab index, so the name and the caption
        // order are checked together.
        QCOMPARE(tabs->widget(i)->objectName(), QStringLiteral("PicOptions(%1)").arg(i));
    }
    QCOMPARE(captions, (QStringList { "系统设置", "自定义档案项目", "项目显示" }));
    QCOMPARE(tabs->tabToolTip(2), QStringLiteral("设置档案项目的内容,未显示的项目将忽略输入"));

    // Nine entries, one per extra slot: row 1 is Item2 (材料费), as storedName("Item2") confirms in
    // later tests.
    QCOMPARE(f.entries(),
        (QStringList { "挂号费", "材料费", "体检费", "自定义项目4", "自定义项目5", "自定义项目6",
            "自定义项目7", "自定义项目8", "自定义项目9" }));
    QVERIFY(!f.box("txtReName")->isEnabled());
    QVERIFY(f.box("txtPath")->isReadOnly());
    QVERIFY(f.child<QComboBox>(QStringLiteral("cboShuJu"))->isHidden());

    // The delivered file offers the six fixed categories and the first three extra ones.
    QStringList switches;
    // Each switch's caption gets a "+" when ticked, so one comparison checks both labels and
    // ticks. The last nine captions repeat the list above: cek(6) is row 0, cek(7) row 1.
    for (int i = 0; i < FeeCategories::count; ++i)
        switches << f.cek(i)->text() + (f.cek(i)->isChecked() ? QStringLiteral("+") : QString());
    QCOMPARE(switches,
        (QStringList { "疫苗款+", "计免金+", "妇幼金+", "接种证+", "出生证明+", "其它+", "挂号费+",
            "材料费+", "体检费+", "自定义项目4", "自定义项目5", "自定义项目6", "自定义项目7",
            "自定义项目8", "自定义项目9" }));
    // Index 5 is 其它's switch; the user cannot clear it, and cancelStoresTheSwitchesOnly shows it
    // stays stored on even when cleared in code.
    QVERIFY(!f.cek(5)->isEnabled());

    // Every box and list is named for the screen reader (Qt's own parts of them aside).
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Children named qt_ belong to Qt's composite widgets, such as a spin box's own line edit,
        // and carry no name set by the dialog.
        if (w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w)
            || qobject_cast<QSpinBox*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
}

void tst_Options::opensWithTheStoredSettings_data()
{
    // The order here matches the keys array in the test; a shorter list writes only the first keys
    // and leaves the rest unset.
    QTest::addColumn<QStringList>("stored"); // Title, AutoBackUp, BackUpPath, BackUpKeep, cboShuJu
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("autoBackUp");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("format");
    QTest::newRow("nothing stored") << QStringList() << "Morvane" << false << "" << 10 << 0;
    // The format is stored as its entry's text; "1-广东省发票" selects index 1.
    QTest::newRow("stored") << QStringList { "城东社区卫生服务中心", "1", "/media/备份", "3",
        "1-广东省发票" } << "城东社区卫生服务中心"
                            << true << "/media/备份" << 3 << 1;
    // Values that do not parse fall back to the defaults: "是" is not "1", "多" gives keep 10, "广东"
    // matches no entry and gives index 0. An empty stored title is shown empty, not as Morvane.
    QTest::newRow("unreadable") << QStringList { "", "是", "", "多", "广东" } << "" << false << ""
                                << 10 << 0;
}

void tst_Options::opensWithTheStoredSettings()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, title);
    QFETCH(bool, autoBackUp);
    QFETCH(QString, path);
    QFETCH(int, keep);
    QFETCH(int, format);
    OptionsFixture f;
    const SettingKey keys[] = { SettingKeys::title, SettingKeys::autoBackUp,
        SettingKeys::backUpPath, SettingKeys::backUpKeep, SettingKeys::receiptFormat };
    // Writes only as many keys as the row supplies, so "nothing stored" leaves every setting
    // unset.
    for (int i = 0; i < stored.size(); ++i)
        keys[i].write(f.env.settings, stored.at(i));
    f.open();
    QCOMPARE(f.box("txtTitle")->text(), title);
    QCOMPARE(f.child<QCheckBox>(QStringLiteral("cekAutoBackUp"))->isChecked(), autoBackUp);
    QCOMPARE(f.box("txtPath")->text(), path);
    QCOMPARE(f.child<QSpinBox>(QStringLiteral("spnKeep"))->value(), keep);
    QCOMPARE(f.child<QComboBox>(QStringLiteral("cboShuJu"))->currentIndex(), format);
}

void tst_Options::okStoresTheSettingsAndTitlesTheMainWindow()
{
    OptionsFixture f;
    QWidget mainWindow;
    // 确定 retitles the window in ctx.mainWindow, which is checked below.
    f.env.ctx.mainWindow = &mainWindow;
    // A bare "1" is read as format index 1 and written back below as "1-广东省发票".
    SettingKeys::receiptFormat.write(f.env.settings, QStringLiteral("1"));
    f.open();
    f.box("txtTitle")->setText(QStringLiteral("城东社区 计免收费"));
    // On a server the backup is the server's own: its controls are disabled.
    const bool backUp = !CoreTestEnvironment::onServer();
    if (backUp) {
        f.child<QCheckBox>(QStringLiteral("cekAutoBackUp"))->setChecked(true);
        // Queued before the click: the folder browser opened by cmdPath takes this folder as the
        // choice.
        f.env.prompter.folders.push_back(QStringLiteral("/media/u盘"));
        f.button("cmdPath")->click();
        QCOMPARE(f.env.prompter.prompts.back().text, QStringLiteral("请选择软件备份路径："));
        f.child<QSpinBox>(QStringLiteral("spnKeep"))->setValue(4);
    }
    // The ceiling typed in an input method's full-width digits is the number they read.
    auto* ceiling = f.child<QSpinBox>(QStringLiteral("spnCeiling"));
    ceiling->setFocus();
    ceiling->selectAll();
    // A commit string replaces the selected text as an input method would, without key events.
    QInputMethodEvent fullWidth;
    fullWidth.setCommitString(QStringLiteral("２０００"));
    QApplication::sendEvent(ceiling, &fullWidth);
    // Full-width ２０００ is read as the number 2000 and stored below in ASCII digits.
    QCOMPARE(ceiling->value(), 2000);
    f.button("cmdOk")->click();

    // 确定 stores and hides the dialog.
    QVERIFY(!f.window->isVisible());
    const auto stored = [&](const SettingKey& key) { return key.read(f.env.settings); };
    QCOMPARE(stored(SettingKeys::title), QStringLiteral("城东社区 计免收费"));
    if (backUp) {
        QCOMPARE(stored(SettingKeys::autoBackUp), QStringLiteral("1"));
        QCOMPARE(stored(SettingKeys::backUpPath), QStringLiteral("/media/u盘"));
        QCOMPARE(stored(SettingKeys::backUpKeep), QStringLiteral("4"));
    }
    // The format the dialog carries through is stored as its entry's text.
    QCOMPARE(stored(SettingKeys::amountCeiling), QStringLiteral("2000"));
    QCOMPARE(stored(SettingKeys::receiptFormat), QStringLiteral("1-广东省发票"));
    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("城东社区 计免收费"));

    // A title of blanks leaves the program's name; a cancelled folder browser leaves no
    // folder, so backups go to the program folder.
    f.open();
    // open() replaces the fixture's window with a new dialog, which reads the settings just
    // stored.
    f.box("txtTitle")->setText(QStringLiteral("  "));
    // No folder is queued now, so the browser returns as if cancelled and the path box is cleared.
    f.button("cmdPath")->click();
    QCOMPARE(f.box("txtPath")->text(), QString());
    f.button("cmdOk")->click();
    // A title of only blanks is not used; the main window falls back to the program's name.
    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Morvane"));
    QCOMPARE(stored(SettingKeys::backUpPath), QString());
}

void tst_Options::cancelStoresTheSwitchesOnly_data()
{
    QTest::addColumn<int>("closing"); // 0 Esc, 1 取消, 2 the window's close button
    QTest::addColumn<bool>("otherUnticked"); // 其它's switch cleared too
    QTest::newRow("Esc") << 0 << false;
    QTest::newRow("取消") << 1 << false;
    QTest::newRow("close button") << 2 << false;
    // The same cancel, with 其它's switch also cleared in code, to show it is still stored on.
    QTest::newRow("其它 unticked stays on") << 1 << true;
}

void tst_Options::cancelStoresTheSwitchesOnly()
{
    QFETCH(int, closing);
    QFETCH(bool, otherUnticked);
    OptionsFixture f;
    f.open();
    f.box("txtTitle")->setText(QStringLiteral("新标题"));
    f.child<QCheckBox>(QStringLiteral("cekAutoBackUp"))->setChecked(true);
    f.cek(0)->setChecked(false);
    f.cek(10)->setChecked(true);
    if (otherUnticked)
        f.cek(5)->setChecked(false);
    // A new name typed but not confirmed is dropped.
    f.typeName(1, QStringLiteral("耗材"));
    // The three ways out: Esc in the rename box, the 取消 button, or closing the window itself.
    if (closing == 0)
        QTest::keyClick(f.box("txtReName"), Qt::Key_Escape);
    else if (closing == 1)
        f.button("cmdCancel")->click();
    else
        f.window->close();
    QVERIFY(!f.window->isVisible());
    // Title and AutoBackUp keep their defaults, so none of the edits above was stored.
    QCOMPARE(SettingKeys::title.read(f.env.settings), QStringLiteral("Morvane"));
    QCOMPARE(SettingKeys::autoBackUp.read(f.env.settings), QStringLiteral("0"));
    QCOMPARE(f.storedName("Item2"), QStringLiteral("材料费"));
    // No prompt at all: the unconfirmed rename asked nothing and showed no message.
    QVERIFY(f.env.prompter.prompts.empty());
    // The switches are written however the dialog closes.
    const FeeCategories categories = FeeCategories::load(f.env.db).value();
    QVERIFY(!categories.at(0).enabled);
    QVERIFY(categories.at(10).enabled);
    QVERIFY(categories.at(5).enabled); // 其它 takes what fits no other category
}

void tst_Options::aRefusedNameIsCheckedAtEveryLeave()
{
    OptionsFixture f;
    f.open();
    // An empty name is given with the Delete key over the selection, so the box is left empty.
    f.typeName(1, QString());
    f.leaveRenameBox();
    QCOMPARE(f.env.prompter.texts(), QStringList { QStringLiteral("必需输入名称！") });
    // Focus goes back to the rename box after the message, so QTRY polls until it arrives.
    QTRY_COMPARE(QApplication::focusWidget(), f.box("txtReName"));
    // Left again without a change: refused again, never stored blank.
    f.leaveRenameBox();
    QCOMPARE(f.env.prompter.texts().size(), 2);
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("必需输入名称！"));
    QTRY_COMPARE(QApplication::focusWidget(), f.box("txtReName"));
    // Tab is another way to leave; it also shows the message, the third so far.
    QTest::keyClick(f.box("txtReName"), Qt::Key_Tab);
    QCOMPARE(f.env.prompter.texts().size(), 3);
    QCOMPARE(f.storedName("Item2"), QStringLiteral("材料费"));
    // Enter with the refused name says so once and leaves the dialog open.
    QTRY_COMPARE(QApplication::focusWidget(), f.box("txtReName"));
    // Enter would normally confirm the dialog; with a refused name it only warns, the fourth time.
    QTest::keyClick(f.box("txtReName"), Qt::Key_Return);
    QCOMPARE(f.env.prompter.texts().size(), 4);
    QVERIFY(f.window->isVisible());
    // Put right, it is stored.
    f.env.prompter.answerYes();
    QTRY_COMPARE(QApplication::focusWidget(), f.box("txtReName"));
    WindowDriver::commit(QStringLiteral("耗材"));
    f.leaveRenameBox();
    // Once a valid name is typed, leaving the box stores it in Item2.
    QCOMPARE(f.storedName("Item2"), QStringLiteral("耗材"));
}

void tst_Options::renameCarriesTheItemsOverOnYes_data()
{
    QTest::addColumn<int>("filed"); // catalogue items under the old name
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("carried");
    QTest::newRow("three items, Yes") << 3 << true << 3;
    QTest::newRow("three items, No") << 3 << false << 0;
    QTest::newRow("no items: no question") << 0 << true << 0;
}

void tst_Options::renameCarriesTheItemsOverOnYes()
{
    QFETCH(int, filed);
    QFETCH(bool, answer);
    QFETCH(int, carried);
    OptionsFixture f;
    // The filed items go under 材料费, the name Item2 holds; one item under 体检费 checks that other
    // categories stay as they were.
    for (int i = 0; i < filed; ++i)
        addItems(f.env,
            { { QString::number(i), QStringLiteral("纱布%1").arg(i), "sb", "1", "材料费" } });
    addItems(f.env, { { "T1", "体温计", "twj", "5", "体检费" } });
    // Queued before opening, so the question asked on leaving takes this reply.
    f.env.prompter.answers.push_back(answer);
    f.open();

    f.typeName(1, QStringLiteral("耗材费"));
    // The list shows the typed name at once, but nothing is stored until the box is left.
    QCOMPARE(f.list()->item(1)->text(), QStringLiteral("耗材费")); // shown while typed
    QCOMPARE(f.storedName("Item2"), QStringLiteral("材料费"));
    f.leaveRenameBox();

    QCOMPARE(f.storedName("Item2"), QStringLiteral("耗材费"));
    // The question is asked only when items are filed under the old name: none filed, none asked.
    QCOMPARE(f.env.prompter.count(ScriptedKind::Question), filed > 0 ? 1 : 0);
    if (filed > 0) {
        QCOMPARE(f.env.prompter.last().text, renameQuestion);
        QCOMPARE(f.env.prompter.last().icon, PromptIcon::None);
    }
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("耗材费")), carried);
    // On No the items stay under the old name, although the slot itself is renamed.
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("材料费")), filed - carried);
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("体检费")), 1);
    // Item2 is row 1, so its switch is cek(7); its caption follows the new name.
    QCOMPARE(f.cek(7)->text(), QStringLiteral("耗材费"));
    // Lists take the new name at once.
    QVERIFY(ItemColumnList(f.env.db).value().contains(QStringLiteral("Item2 AS \"耗材费\",")));
}

void tst_Options::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "必需输入名称！";
    QTest::newRow("blanks") << "   "
                            << "必需输入名称！";
    QTest::newRow("another category's") << "体检费"
                                        << "“体检费”已是其它项目的名称，请输入其它名称！";
    QTest::newRow("a fixed category's") << "疫苗款"
                                        << "“疫苗款”是系统固定使用的名称，请输入其它名称！";
    QTest::newRow("the total's") << "合计"
                                 << "“合计”是系统固定使用的名称，请输入其它名称！";
    // The slot field name is refused even written in lower case, against the slot Item5.
    QTest::newRow("a slot's field") << "item5"
                                    << "“item5”是系统固定使用的名称，请输入其它名称！";
}

void tst_Options::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    OptionsFixture f;
    addItems(f.env, { { "1", "纱布", "sb", "1", "材料费" } });
    f.open();
    f.rename(1, name);

    QCOMPARE(f.env.prompter.texts(), QStringList { message });
    // Every refusal is a warning, unlike the rename question, which has no icon.
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.storedName("Item2"), QStringLiteral("材料费"));
    // A refused name moves no items either.
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("材料费")), 1);
    // The rename box takes the focus back to have the name put right.
    QTRY_COMPARE(QApplication::focusWidget(), f.box("txtReName"));

    // Choosing another entry drops the refused name: the list shows what is stored.
    f.list()->setCurrentRow(4);
    QCOMPARE(f.list()->item(1)->text(), QStringLiteral("材料费"));
    // The rename box follows the chosen entry: row 4 is Item5, still 自定义项目5.
    QCOMPARE(f.box("txtReName")->text(), QStringLiteral("自定义项目5"));
}

void tst_Options::acceptedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Quotes must survive both the stored name and the quoted alias in the column list.
    QTest::newRow("quotes") << "O'Brien \"检验\"费"
                            << "O'Brien \"检验\"费";
    // A name of 40 characters is kept whole.
    QTest::newRow("40 characters") << QString(40, u'费') << QString(40, u'费');
    // Blanks around the name are trimmed before storing and before the checks.
    QTest::newRow("blanks around") << "  检验费 "
                                   << "检验费";
    // Typing the same name changes nothing, so the queued Yes is never used.
    QTest::newRow("unchanged") << "材料费"
                               << "材料费";
}

void tst_Options::acceptedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    OptionsFixture f;
    addItems(f.env, { { "1", "纱布", "sb", "1", "材料费" } });
    f.env.prompter.answerYes();
    f.open();
    f.rename(1, typed);
    QCOMPARE(f.storedName("Item2"), stored);
    QCOMPARE(f.list()->item(1)->text(), stored);
    QCOMPARE(f.itemsFiledUnder(stored), 1);
    // Keeping the name asks nothing.
    QCOMPARE(f.env.prompter.texts(),
        stored == QStringLiteral("材料费") ? QStringList() : QStringList { renameQuestion });
    // The charge list query stays sound whatever the name holds.
    const DbError error = f.env.db.run(QStringLiteral("SELECT ") + ItemColumnList(f.env.db).value()
        + QStringLiteral("合计 FROM jimian"));
    QVERIFY2(!error.failed(), qPrintable(error.text));
}

void tst_Options::secondRenameFollowsTheFirst()
{
    OptionsFixture f;
    addItems(f.env, { { "1", "纱布", "sb", "1", "材料费" }, { "2", "棉签", "mq", "1", "材料费" } });
    // Two replies, one for each rename's question.
    f.env.prompter.answerYes();
    f.env.prompter.answerYes();
    f.open();
    f.rename(1, QStringLiteral("耗材"));
    // Renamed again without choosing the entry anew: the items follow from the first new name.
    f.box("txtReName")->setFocus();
    f.box("txtReName")->selectAll();
    // The box keeps its focus after the first rename, so typing again renames the same slot.
    WindowDriver::commit(QStringLiteral("卫生材料"));
    f.leaveRenameBox();
    QCOMPARE(f.storedName("Item2"), QStringLiteral("卫生材料"));
    // Both items moved from 材料费 to 耗材 and then on to 卫生材料; two questions were asked.
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("卫生材料")), 2);
    QCOMPARE(f.env.prompter.count(ScriptedKind::Question), 2);
}

void tst_Options::renameIsAllOrNothing()
{
    OptionsFixture f;
    addItems(f.env, { { "1", "纱布", "sb", "1", "材料费" } });
    // The catalogue cannot be written: the new name is not kept either.
    f.env.refuseWrites(
        QStringLiteral("XiangMu"), QStringLiteral("UPDATE"), QStringLiteral("目录无法写入"));
    f.env.prompter.answerYes();
    f.open();
    f.rename(1, QStringLiteral("耗材"));
    // The database's own message is shown as a warning.
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("目录无法写入"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.storedName("Item2"), QStringLiteral("材料费"));
    QCOMPARE(f.itemsFiledUnder(QStringLiteral("材料费")), 1);
    // The switch caption, like the stored name, stays 材料费.
    QCOMPARE(f.cek(7)->text(), QStringLiteral("材料费"));
}

void tst_Options::switchesActOnTheListsAtOnce()
{
    OptionsFixture f;
    // 其它 stored off by an older program is offered again.
    f.env.sql(QStringLiteral("UPDATE Setup SET 其它 = 0"));
    f.open();
    // The switch is shown ticked although the row stores 0.
    QVERIFY(f.cek(5)->isChecked());
    f.cek(0)->setChecked(false);
    f.cek(10)->setChecked(true);
    // The rename box still open with a name typed is confirmed by 确定.
    f.typeName(4, QStringLiteral("预防接种"));
    f.button("cmdOk")->click();
    QCOMPARE(f.storedName("Item5"), QStringLiteral("预防接种"));
    // cek(0) off drops 疫苗款; the other fixed ones stay on. Item1 to Item3 are on by default, Item4
    // (cek 9) stays off, and Item5 (cek 10, row 4) joins under its new name. Each entry ends with
    // a comma.
    QCOMPARE(ItemColumnList(f.env.db).value(),
        QStringLiteral("计免金,妇幼金,接种证,出生证明,其它,Item1 AS \"挂号费\",Item2 AS \"材料费\","
                       "Item3 AS \"体检费\",Item5 AS \"预防接种\","));

    // 确定 stays open while the typed name is refused.
    f.open();
    // Row 0 (Item1) given the name Item3 already holds is refused.
    f.typeName(0, QStringLiteral("体检费"));
    f.button("cmdOk")->click();
    // 确定 does not close while the typed name is refused.
    QVERIFY(f.window->isVisible());
    QCOMPARE(
        f.env.prompter.last().text, QStringLiteral("“体检费”已是其它项目的名称，请输入其它名称！"));
}

void tst_Options::switchesMakeAMissingRow()
{
    OptionsFixture f;
    // With no Setup row every switch opens unticked.
    f.env.sql(QStringLiteral("DELETE FROM Setup"));
    f.open();
    QVERIFY(!f.cek(0)->isChecked());
    f.cek(0)->setChecked(true);
    // 确定 inserts the single Setup row.
    f.button("cmdOk")->click();
    QCOMPARE(f.env.value(QStringLiteral("SELECT count(*) FROM Setup")).toInt(), 1);
    // Only 疫苗款, ticked here, and 其它, which is always on, are listed; no extra slot is on without a
    // row.
    QCOMPARE(ItemColumnList(f.env.db).value(), QStringLiteral("疫苗款,其它,"));
}

void tst_Options::backupIsTheServersOwn()
{
    OptionsFixture f;
    f.open();
    const bool onServer = CoreTestEnvironment::onServer();
    for (const char* name :
        { "cekAutoBackUp", "txtPath", "cmdPath", "spnKeep", "cmdBackUp", "cmdRestore" })
        QCOMPARE(f.child(QLatin1String(name))->isEnabled(), !onServer);
    const auto* line = f.child<QLabel>(QStringLiteral("lblServerBackUp"));
    QCOMPARE(line->isVisible(), onServer);
    // The text is checked in both cases; only its visibility depends on the server.
    QCOMPARE(line->text(),
        QStringLiteral("数据保存在数据库服务器上，由服务器自己的备份保护，"
                       "本程序的备份与恢复在此不可用。"));
    // Label5 shows only where the backup controls are usable.
    QCOMPARE(f.child(QStringLiteral("Label5"))->isVisible(), !onServer);
}

void tst_Options::backupNowFromTheDialog()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own backup");
    OptionsFixture f;
    // The folder is chosen but not created, to stand for a drive that is gone.
    const QString folder = f.env.folder() + QStringLiteral("/u盘");
    f.env.prompter.folders.push_back(folder);
    f.open();
    f.button("cmdPath")->click();

    // The folder is gone (the stick was pulled out): one message, nothing written.
    f.button("cmdBackUp")->click();
    // One message only: the failed backup shows no further prompt.
    QCOMPARE(f.env.prompter.texts().size(), 1);
    QVERIFY(
        f.env.prompter.last().text.startsWith(QStringLiteral("数据备份失败：备份文件夹不存在")));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);

    QVERIFY(QDir().mkpath(folder));
    f.button("cmdBackUp")->click();
    // The backup is written as BackUp.dat in the chosen folder, and the message names that full
    // path.
    QVERIFY(QFile::exists(folder + QStringLiteral("/BackUp.dat")));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(f.env.prompter.last().text,
        QStringLiteral("数据已备份到“%1”。").arg(folder + QStringLiteral("/BackUp.dat")));
}

void tst_Options::restoreFromTheDialog()
{
    if (CoreTestEnvironment::onServer())
        QSKIP("the embedded file's own backup");
    OptionsFixture f;
    bool pending = true;
    int closings = 0;
    // The dialog asks these hooks whether a charge is being entered and to close the data windows;
    // closings counts the closes and each close reports success.
    f.env.ctx.windows.chargePending = [&] { return pending; };
    f.env.ctx.windows.closeDataWindows = [&] { return ++closings > 0; };
    f.open();
    // No path has been chosen, so the backup goes to the program folder, as backup below records.
    f.button("cmdBackUp")->click();
    const QString backup = f.env.folder() + QStringLiteral("/BackUp.dat");
    // Renamed after the backup, so a restore has something to undo.
    f.rename(0, QStringLiteral("门诊挂号"));

    // A charge being entered would be lost: no restore.
    f.button("cmdRestore")->click();
    // With a charge pending the restore stops before any file is asked for, with a message
    // containing 尚未保存.
    QCOMPARE(f.env.prompter.count(ScriptedKind::OpenFile), 0);
    QVERIFY(f.env.prompter.last().text.contains(QStringLiteral("尚未保存")));

    pending = false;
    f.env.prompter.openFiles.push_back(backup);
    // The file is chosen but the confirmation is answered No.
    f.env.prompter.answerNo();
    f.button("cmdRestore")->click();
    QCOMPARE(f.env.prompter.prompts.back().kind, ScriptedKind::Question);
    // The confirmation defaults to No; answered No, nothing is restored and no window is closed.
    QVERIFY(f.env.prompter.last().defaultNo);
    QCOMPARE(f.storedName("Item1"), QStringLiteral("门诊挂号"));
    QCOMPARE(closings, 0);

    f.env.prompter.openFiles.push_back(backup);
    f.env.prompter.answerYes();
    f.button("cmdRestore")->click();
    // On Yes the data windows are closed once before the file is restored.
    QCOMPARE(closings, 1);
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Information);
    // The restored file holds the name from before the rename.
    QCOMPARE(f.storedName("Item1"), QStringLiteral("挂号费"));
    // The dialog shows the restored names, and 确定 does not write back what it showed before.
    QCOMPARE(f.entries().first(), QStringLiteral("挂号费"));
    QCOMPARE(f.cek(6)->text(), QStringLiteral("挂号费"));
    f.button("cmdOk")->click();
    // 确定 after the restore stores the restored name, not the one the dialog showed before it.
    QCOMPARE(f.storedName("Item1"), QStringLiteral("挂号费"));
}

// Builds the test program's main function, which runs every slot in turn.
QTEST_MAIN(tst_Options)
#include "tst_Options.moc"
