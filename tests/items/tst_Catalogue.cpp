/*
 * Drives the fee-item catalogue window fXiangMu through key presses, input-method commits and
 * clicks, and checks its modes, captions, usable buttons and what reaches the XiangMu table. Each
 * case builds a CatalogueFixture, which owns a fresh database, a RecordingLists handed to the
 * window through the context, and the window itself; open() must come before any lookup helper,
 * since they all search the window's children. Controls are found by object name, so those names
 * are part of what the tests pin down. Questions and input boxes are answered by the environment's
 * scripted prompter, which a test sets before the click that asks.
 */
#include "ItemFixture.h"
#include "ModelTester.h"
#include "RecordingLists.h"
#include "SettingKeys.h"
#include "WindowDriver.h"
#include "fXiangMu.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace WindowDriver;

// A catalogue window on a fresh database, with a recording list viewer.
struct CatalogueFixture {
    // The recorder goes into the context before any window exists, so list and print buttons have
    // a service; a case wanting none sets lists back to nullptr before open().
    CatalogueFixture() { env.ctx.lists = &lists; }

    // Replaces any earlier window; a category limits the list to that 费用归类, empty showing all
    // items.
    fXiangMu& open(const QString& category = {})
    {
        window = std::make_unique<fXiangMu>(env.ctx, category);
        // The list's model is handed to watchModel as soon as the window exists, before any key
        // reaches it.
        watchModel(list()->model());
        // With delete-on-close a close would delete the window while the unique_ptr still owns it;
        // turned off, deletion is left to window.reset() or the fixture.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Keys go to the focused widget and focusedName() reads it, both of which need the window
        // active.
        showActive(window.get());
        return *window;
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QComboBox* combo(const char* name) const { return window->findChild<QComboBox*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QTreeView* list() const { return window->findChild<QTreeView*>("lvw"); }
    QString caption() const { return window->findChild<QLabel*>("dtaCaption")->text(); }
    // Names of the enabled push buttons, sorted so comparisons do not depend on creation order.
    QStringList usableButtons() const
    {
        QStringList names;
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->isEnabled())
                names << b->objectName();
        }
        names.sort();
        return names;
    }
    // The field is spliced into the SQL text, so callers may pass an expression such as
    // 名称||单价||拼音码; the number is bound as a parameter.
    QString stored(const QString& field, const QString& number)
    {
        return env
            .value(QStringLiteral("SELECT %1 FROM XiangMu WHERE 编号 = ?").arg(field), { number })
            .toString();
    }
    // Enter until the focus stands in the named box.
    void enterUntil(const QString& name)
    {
        // At most ten presses, so a walk that never reaches the box stops and the comparison
        // reports where focus ended up.
        for (int i = 0; i < 10 && focusedName() != name; ++i)
            press(Qt::Key_Return);
        QCOMPARE(focusedName(), name);
    }

    CoreTestEnvironment env;
    RecordingLists lists;
    // Declared last, so it is destroyed first, while the database and recorder it was given still
    // exist.
    std::unique_ptr<fXiangMu> window;
};

class tst_Catalogue : public QObject {
    Q_OBJECT

private slots:
    void emptyCatalogueOffersNewAndAll();
    void enterWalksANewItemAndSavesIt();
    void takenNumbersAndNamesAreRefused();
    void editingAndTheDuplicateQuestion();
    void cancelDeleteAndLocate();
    void oneCategoryFromTheChargeWindow();
    void listAndPrintThroughTheListViewer();
    void navigatorAndListMoveTogether();
    void itemCounterInTheSettings();
    void priceBoxAndNamesWithoutPinyin();
};

void tst_Catalogue::emptyCatalogueOffersNewAndAll()
{
    CatalogueFixture f;
    f.open();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("明细收费项目"));
    QCOMPARE(f.caption(), QStringLiteral("无记录"));
    // With no rows only 全部 and 新增 are usable.
    QCOMPARE(f.usableButtons(), (QStringList { "cmdAll", "cmdNew" }));
    QCOMPARE(f.button("cmdNew")->text(), QStringLiteral("新增 &N"));
    QCOMPARE(f.button("cmdFindBanHao")->toolTip(), QStringLiteral("按编号或名称查找定位记录"));
    // Focus starts on 新增, so the first Enter begins adding.
    QCOMPARE(focusedName(), QStringLiteral("cmdNew"));
    QVERIFY(!f.box("txtMingCheng")->isEnabled());
    QStringList categories;
    for (int i = 0; i < f.combo("cboFenLei")->count(); ++i)
        categories << f.combo("cboFenLei")->itemText(i);
    QCOMPARE(categories,
        (QStringList { "疫苗款", "计免金", "妇幼金", "接种证", "出生证明", "其它", "挂号费",
            "材料费", "体检费" }));
    // Each line edit, combo box and tree view needs an accessible name, except a widget whose
    // parent is a combo box, such as the combo's own line edit.
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QTreeView*>(w))
            QVERIFY2(!w->accessibleName().isEmpty() || qobject_cast<QComboBox*>(w->parent()),
                qPrintable(w->objectName()));
    }
}

void tst_Catalogue::enterWalksANewItemAndSavesIt()
{
    CatalogueFixture f;
    f.open();
    press(Qt::Key_Return); // 新增
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Adding);
    // While adding, 新增 becomes 确定 and only it and 取消 stay usable.
    QCOMPARE(f.button("cmdNew")->text(), QStringLiteral("确定 &O"));
    QCOMPARE(f.caption(), QStringLiteral("正在增加记录..."));
    QCOMPARE(f.usableButtons(), (QStringList { "cmdCancel", "cmdNew" }));
    // An empty catalogue and a fresh counter: the numbers start at 1.
    QCOMPARE(focusedName(), QStringLiteral("txtBanHao"));
    // The proposed number is selected, so typing YM001 replaces it instead of appending.
    QCOMPARE(f.box("txtBanHao")->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(focused(), "YM001");

    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("txtMingCheng"));
    commit(QStringLiteral("乙肝疫苗（10μg）"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("txtPym"));
    // From 乙肝疫苗（10μg） the window proposes ygym10g, selected so typing would replace it.
    QCOMPARE(f.box("txtPym")->selectedText(), QStringLiteral("ygym10g"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("txtFeiYong"));
    // The price box refuses the letter, so 1a2.5 arrives as 12.5.
    QTest::keyClicks(focused(), "1a2.5");
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("cboDanWei"));
    commit(QStringLiteral("支"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("cboFenLei"));
    QTest::keyClicks(focused(), "x"); // typing is refused: the category is chosen
    press(Qt::Key_Return);
    // Enter with no category chosen keeps focus in the combo box.
    QCOMPARE(focusedName(), QStringLiteral("cboFenLei"));
    press(Qt::Key_Down);
    QCOMPARE(f.combo("cboFenLei")->currentText(), QStringLiteral("疫苗款"));
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("txtBeiZhu"));
    // 备注 is offered as a single selected space.
    QCOMPARE(f.box("txtBeiZhu")->selectedText(), QStringLiteral(" "));
    // Nothing is written before the final Enter.
    QCOMPARE(f.env.value("SELECT count(*) FROM XiangMu").toInt(), 0);

    press(Qt::Key_Return); // saves
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Browse);
    // 单价 holds 125000 for 12.5 yuan, ten thousand units per yuan, as the 30 → 300000 edit further
    // on also shows; 备注 keeps its single space.
    QCOMPARE(f.env
                 .value("SELECT 编号||'|'||名称||'|'||拼音码||'|'||单价||'|'||单位||'|'||"
                        "费用归类||'|'||备注 FROM XiangMu")
                 .toString(),
        QStringLiteral("YM001|乙肝疫苗（10μg）|ygym10g|125000|支|疫苗款| "));
    QCOMPARE(f.caption(), QStringLiteral("共有:1 条记录; 第 1 条"));
    QCOMPARE(f.list()->model()->rowCount(), 1);
    QCOMPARE(f.list()->currentIndex().row(), 0);
    QCOMPARE(focusedName(), QStringLiteral("cmdNew"));
    // After saving YM001 the counter in the settings reads 2.
    QCOMPARE(SettingKeys::xiangMuNum.read(f.env.settings), QStringLiteral("2"));

    // The next item continues the pattern of the numbers.
    press(Qt::Key_Return);
    // The prefix is kept, so the proposal after YM001 is YM002.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("YM002"));
    QVERIFY(f.box("txtMingCheng")->text().isEmpty());
    QVERIFY(f.box("txtBeiZhu")->text().isEmpty());
}

void tst_Catalogue::takenNumbersAndNamesAreRefused()
{
    CatalogueFixture f;
    addItems(f.env, { { "YM005", "卡介苗", "kjm", "25", "疫苗款" } });
    f.open();
    press(Qt::Key_Return);
    // A fresh counter continues after the current item; the operator types a taken one.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("YM006"));
    QTest::keyClicks(focused(), "YM005");
    f.enterUntil("txtMingCheng");
    commit(QStringLiteral("卡介苗"));
    f.enterUntil("cboFenLei");
    press(Qt::Key_Down);
    press(Qt::Key_Return); // 备注
    press(Qt::Key_Return);
    // A taken number is only warned about; the window keeps adding.
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("编号已存在，重新编号！"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Adding);
    QCOMPARE(focusedName(), QStringLiteral("txtBanHao"));
    // The box is refilled with a new proposal, YM007, selected for overtyping.
    QCOMPARE(f.box("txtBanHao")->selectedText(), QStringLiteral("YM007"));

    // Once the number passes, the name is checked next.
    press(Qt::Key_Return);
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("名称已存在，请重新录入其它名称！"));
    QCOMPARE(focusedName(), QStringLiteral("txtMingCheng"));
    QCOMPARE(f.box("txtMingCheng")->selectedText(), QStringLiteral("卡介苗"));
    commit(QStringLiteral("卡介苗二"));
    press(Qt::Key_Return);
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Browse);
    QCOMPARE(f.stored("名称", "YM007"), QStringLiteral("卡介苗二"));
    // Two warnings in all, one per refused field, and the counter now reads 8, one past YM007.
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 2);
    QCOMPARE(SettingKeys::xiangMuNum.read(f.env.settings), QStringLiteral("8"));

    // Quotes in a number or name are only text.
    press(Qt::Key_Return);
    // setText skips the key walk; the number itself holds a quote.
    f.box("txtBanHao")->setText(QStringLiteral("O'1"));
    f.enterUntil("txtMingCheng");
    commit(QStringLiteral("x' OR '1'='1"));
    f.enterUntil("cboFenLei");
    press(Qt::Key_Down);
    f.enterUntil("txtBeiZhu");
    press(Qt::Key_Return);
    // Read back by the bound number, the name comes out exactly as typed.
    QCOMPARE(f.stored("名称", "O'1"), QStringLiteral("x' OR '1'='1"));
}

void tst_Catalogue::editingAndTheDuplicateQuestion()
{
    CatalogueFixture f;
    addSampleItems(f.env);
    f.open();
    // With sample items the window opens on the first item, number 1.
    f.button("cmdEdit")->click();
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Editing);
    QCOMPARE(f.caption(), QStringLiteral("正在修改记录..."));
    // While editing, only the edit button, now 确定, and cmdPreview are enabled.
    QCOMPARE(f.usableButtons(), (QStringList { "cmdEdit", "cmdPreview" }));
    QCOMPARE(f.button("cmdEdit")->text(), QStringLiteral("确定 &O"));

    f.box("txtMingCheng")->setText(QStringLiteral("卡介苗"));
    f.box("txtMingCheng")->setFocus();
    // Renaming item 1 to YM002's name makes Enter ask whether to drop the update.
    press(Qt::Key_Return); // No: stays in editing
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("重复的编号或名称，取消更新吗？"));
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Editing);
    f.env.prompter.answerYes();
    // Yes reverts both the box and the stored row to the old name.
    press(Qt::Key_Return); // Yes: the edit is dropped
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Browse);
    QCOMPARE(f.box("txtMingCheng")->text(), QStringLiteral("乙肝疫苗(10μg)"));
    QCOMPARE(f.stored("名称", "1"), QStringLiteral("乙肝疫苗(10μg)"));

    f.button("cmdEdit")->click();
    f.box("txtMingCheng")->setText(QStringLiteral("乙肝疫苗(20μg)"));
    f.box("txtFeiYong")->setText(QStringLiteral("30"));
    // A second click on the same button confirms the edit.
    f.button("cmdEdit")->click();
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Browse);
    // The pinyin code stays ygym10g after the rename, and 30 yuan is stored as 300000.
    QCOMPARE(f.stored("名称||单价||拼音码", "1"), QStringLiteral("乙肝疫苗(20μg)300000ygym10g"));
    const QModelIndex row = f.list()->model()->index(0, FeeItem::Name);
    QCOMPARE(row.data().toString(), QStringLiteral("乙肝疫苗(20μg)"));
    // The list shows the price in yuan again, 30.
    QCOMPARE(row.siblingAtColumn(FeeItem::Price).data().toString(), QStringLiteral("30"));
}

void tst_Catalogue::cancelDeleteAndLocate()
{
    CatalogueFixture f;
    addSampleItems(f.env);
    f.open();
    f.button("cmdNew")->click();
    QVERIFY(f.box("txtMingCheng")->text().isEmpty());
    // Escape abandons the new item and the form shows the current record again.
    press(Qt::Key_Escape);
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Browse);
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("1"));
    QCOMPARE(f.env.value("SELECT count(*) FROM XiangMu").toInt(), 8);

    // answerYes has not been given yet, so this delete question is answered No.
    f.button("cmdDelete")->click(); // No
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("是否真的删除 '1'"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    // The delete question defaults to No.
    QVERIFY(f.env.prompter.last().defaultNo);
    QCOMPARE(f.env.value("SELECT count(*) FROM XiangMu").toInt(), 8);
    f.env.prompter.answerYes();
    f.button("cmdDelete")->click();
    QCOMPARE(f.env.value("SELECT count(*) FROM XiangMu WHERE 编号 = '1'").toInt(), 0);
    // After deleting the first item the form moves to the next, and the caption counts 7.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("YM002"));
    QCOMPARE(f.caption(), QStringLiteral("共有:7 条记录; 第 1 条"));

    // answerInput sets the text the next input prompt returns.
    f.env.prompter.answerInput(QStringLiteral("狂犬"));
    f.button("cmdFindBanHao")->click();
    QCOMPARE(f.env.prompter.prompts.back().text, QStringLiteral("输入要查找的编号或名称:"));
    // Part of a name is enough: 狂犬 finds 狂犬病疫苗, the seventh row.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("12"));
    QCOMPARE(f.caption(), QStringLiteral("共有:7 条记录; 第 7 条"));
    QCOMPARE(f.list()->currentIndex().row(), 6);
    f.env.prompter.answerInput(QStringLiteral("没有这一项"));
    f.button("cmdFindBanHao")->click();
    // An unknown text and a cancelled input both leave the current record where it was.
    f.env.prompter.answerInput(std::nullopt);
    f.button("cmdFindBanHao")->click();
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("12"));
    f.env.prompter.answerInput(QStringLiteral("X5"));
    f.button("cmdFindBanHao")->click();
    // An exact number also finds its item, here X5 with % in its name.
    QCOMPARE(f.box("txtMingCheng")->text(), QStringLiteral("50%葡萄糖"));
    // None of the searches, not even the one that found nothing, shows a message.
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 0);
}

void tst_Catalogue::oneCategoryFromTheChargeWindow()
{
    CatalogueFixture f;
    addSampleItems(f.env);
    // Opened with a category as the charge window does it: the caption is prefixed with it and
    // only its four items are listed.
    f.open(QStringLiteral("疫苗款"));
    QCOMPARE(f.caption(), QStringLiteral("疫苗款共有:4 条记录; 第 1 条"));
    QCOMPARE(f.list()->model()->rowCount(), 4);

    // A new item of the category gets it when the walk reaches the category box.
    press(Qt::Key_Return);
    f.box("txtBanHao")->setText(QStringLiteral("YM100"));
    f.enterUntil("txtMingCheng");
    commit(QStringLiteral("水痘疫苗"));
    f.enterUntil("cboFenLei");
    // The combo box already shows the window's category.
    QCOMPARE(f.combo("cboFenLei")->currentText(), QStringLiteral("疫苗款"));
    f.enterUntil("txtBeiZhu");
    press(Qt::Key_Return);
    // The new item is stored under the category, with sdym proposed from 水痘疫苗 and kept because the
    // walk passed txtPym without typing.
    QCOMPARE(f.stored("费用归类||拼音码", "YM100"), QStringLiteral("疫苗款sdym"));
    // The new item is the last of five.
    QCOMPARE(f.caption(), QStringLiteral("疫苗款共有:5 条记录; 第 5 条"));

    // showCategory reloads the list for another category.
    f.window->showCategory(QStringLiteral("其它"));
    QCOMPARE(f.caption(), QStringLiteral("其它共有:2 条记录; 第 1 条"));
    f.window->showCategory(QString()); // no category: what is loaded stays
    QCOMPARE(f.list()->model()->rowCount(), 2);
    f.button("cmdAll")->click();
    // 全部 clears sQueryTag and lists all nine items.
    QVERIFY(f.window->sQueryTag.isEmpty());
    QCOMPARE(f.caption(), QStringLiteral("共有:9 条记录; 第 1 条"));
    // While an item is entered, the charge window's category does not reload the list.
    f.button("cmdNew")->click();
    f.window->showCategory(QStringLiteral("其它"));
    QCOMPARE(f.window->mode(), fXiangMu::Mode::Adding);
    QCOMPARE(f.list()->model()->rowCount(), 9);
}

void tst_Catalogue::listAndPrintThroughTheListViewer()
{
    CatalogueFixture f;
    addSampleItems(f.env);
    f.open(QStringLiteral("其它"));
    // The list button hands the viewer a description of the query, not rows.
    f.button("cmdList")->click();
    QCOMPARE(f.lists.titles, QStringList { "门诊收费项目" });
    const ListSource& source = f.lists.opened.first();
    QCOMPARE(source.sourceName, QStringLiteral("XiangMu"));
    QCOMPARE(source.table, QStringLiteral("XiangMu"));
    QStringList columns;
    for (const ListColumn& column : source.columns)
        columns << column.title + u'=' + column.expression;
    QCOMPARE(columns,
        (QStringList { "编号=编号", "名称=名称", "拼音码=拼音码", "单价=单价", "单位=单位",
            "费用归类=费用归类", "备注=备注" }));
    // Only the column kind tells the viewer that 单价 holds money.
    QCOMPARE(source.columns[3].kind, ListValueKind::Money);
    QCOMPARE(source.columns[0].kind, ListValueKind::Text);
    // The category filter is a placeholder whose value is bound separately.
    QCOMPARE(source.condition, QStringLiteral("费用归类 = ?"));
    QCOMPARE(source.values, QVariantList { "其它" });
    QVERIFY(source.order.isEmpty());

    // dtaNext moves from A100 to X5, the second item in 其它, which the two print calls then send.
    f.window->findChild<QToolButton*>("dtaNext")->click();
    f.button("cmdPreview")->click();
    f.button("cmdPrint")->click();
    QCOMPARE(f.lists.printed.size(), 2);
    QVERIFY(f.lists.printed[0].preview);
    QVERIFY(!f.lists.printed[1].preview);
    QCOMPARE(f.lists.printed[1].title, QStringLiteral("门诊收费项目"));
    QCOMPARE(f.lists.printed[1].fieldNames, FeeItem::fieldNames());
    // The printed values carry the price in yuan and an empty 备注.
    QCOMPARE(f.lists.printed[1].values,
        (QStringList { "X5", "50%葡萄糖", "50%ptt", "3", "支", "其它", "" }));

    f.button("cmdAll")->click();
    f.button("cmdList")->click();
    // After 全部 the list carries no condition.
    QVERIFY(f.lists.opened.last().condition.isEmpty());

    // Without a list viewer the three buttons stay off.
    CatalogueFixture bare;
    addSampleItems(bare.env);
    bare.env.ctx.lists = nullptr;
    bare.open();
    // Without a list service, cmdList, cmdPreview and cmdPrint stay disabled.
    QCOMPARE(bare.usableButtons(),
        (QStringList { "cmdAll", "cmdDelete", "cmdEdit", "cmdFindBanHao", "cmdNew" }));
}

void tst_Catalogue::navigatorAndListMoveTogether()
{
    CatalogueFixture f;
    addSampleItems(f.env);
    // Renames the category stored for Item1; the combo box then lists 诊查费 where 挂号费 stood, at
    // index 6.
    f.env.sql(QStringLiteral("UPDATE Item SET 项目名称 = '诊查费' WHERE Item = 'Item1'"));
    f.open();
    // dtaLast shows the eighth item, 12, and the list's current row follows.
    f.window->findChild<QToolButton*>("dtaLast")->click();
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("12"));
    QCOMPARE(f.caption(), QStringLiteral("共有:8 条记录; 第 8 条"));
    QCOMPARE(f.list()->currentIndex().row(), 7);
    f.window->findChild<QToolButton*>("dtaPrevious")->click();
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("Z_1"));

    // Clicking a row in the list moves the form to that item.
    const QModelIndex third = f.list()->model()->index(2, 0);
    QTest::mouseClick(
        f.list()->viewport(), Qt::LeftButton, {}, f.list()->visualRect(third).center());
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("A100"));
    QCOMPARE(f.box("txtFeiYong")->text(), QStringLiteral("8.8"));
    QCOMPARE(f.combo("cboFenLei")->currentText(), QStringLiteral("其它"));
    QCOMPARE(f.caption(), QStringLiteral("共有:8 条记录; 第 3 条"));
    // An item filed under a category renamed since shows the name it was filed under.
    QTest::mouseClick(f.list()->viewport(), Qt::LeftButton, {},
        f.list()->visualRect(f.list()->model()->index(5, 0)).center());
    // Q1 was filed under 挂号费, which the combo no longer lists, yet it still shows that text.
    QCOMPARE(f.combo("cboFenLei")->currentText(), QStringLiteral("挂号费"));
    QCOMPARE(f.combo("cboFenLei")->findText(QStringLiteral("挂号费")), -1);
    QCOMPARE(f.combo("cboFenLei")->findText(QStringLiteral("诊查费")), 6);
    // While an item is entered, neither the list nor the navigator moves away from it.
    f.button("cmdEdit")->click();
    // Both the list and the navigator are disabled while editing.
    QVERIFY(!f.list()->isEnabled());
    QVERIFY(!f.window->findChild<QWidget*>("dta")->isEnabled());
}

void tst_Catalogue::itemCounterInTheSettings()
{
    CatalogueFixture f;
    addItems(f.env, { { "0012", "卡介苗", "kjm", "25", "疫苗款" } });
    SettingKeys::xiangMuNum.write(f.env.settings, QStringLiteral("40"));
    f.open();
    f.button("cmdNew")->click();
    // The counter 40 is padded to four digits like the current item 0012.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("0040"));
    f.button("cmdCancel")->click();
    f.button("cmdNew")->click(); // a new proposal counts nothing
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("0040"));
    f.window.reset(); // closed
    // Closing without saving leaves the counter at 40.
    QCOMPARE(SettingKeys::xiangMuNum.read(f.env.settings), QStringLiteral("40"));

    // A counter that is not a number counts as fresh.
    SettingKeys::xiangMuNum.write(f.env.settings, QStringLiteral("abc"));
    f.open();
    f.button("cmdNew")->click();
    // A counter that is not a number makes the proposal continue after 0012.
    QCOMPARE(f.box("txtBanHao")->text(), QStringLiteral("0013"));
}

void tst_Catalogue::priceBoxAndNamesWithoutPinyin()
{
    CatalogueFixture f;
    f.open();
    f.button("cmdNew")->click();
    QLineEdit* price = f.box("txtFeiYong");
    price->setFocus();
    // The price box keeps only digits and a point: 8-a.5+ leaves 8.5.
    QTest::keyClicks(price, "8-a.5+");
    QCOMPARE(price->text(), QStringLiteral("8.5"));
    QGuiApplication::clipboard()->setText(QStringLiteral("12元5角"));
    price->selectAll();
    QTest::keyClick(price, Qt::Key_V, Qt::ControlModifier);
    // Pasted 12元5角 keeps only its digits, 125.
    QCOMPARE(price->text(), QStringLiteral("125"));
    price->selectAll();
    commit(QStringLiteral("１２．５")); // an input method's full-width digits and point
    // Full-width digits and point arrive as 12.5.
    QCOMPARE(price->text(), QStringLiteral("12.5"));
    price->selectAll();
    QTest::keyClicks(price, "1234567890123");
    // Of the 13 digits typed, the box keeps 12.
    QCOMPARE(price->text().size(), 12);

    f.box("txtBanHao")->setText(QStringLiteral("S1"));
    // A name made only of brackets leaves the typed pinyin code in place when Enter passes the
    // name.
    f.box("txtMingCheng")->setText(QStringLiteral("（）【】"));
    f.box("txtPym")->setText(QStringLiteral("typed"));
    f.box("txtMingCheng")->setFocus();
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), QStringLiteral("txtPym"));
    QCOMPARE(f.box("txtPym")->text(), QStringLiteral("typed"));
}

QTEST_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
