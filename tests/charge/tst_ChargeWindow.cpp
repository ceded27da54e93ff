/*
 * Drives the charge window the way a user would, through key presses, button clicks, pasted and
 * dropped text and input-method events, and checks what follows on screen, in the jimian table, in
 * the stored settings and in the scripted prompter's record of questions and messages. Each slot
 * builds its own ChargeWindowFixture. It sets the clock, seed rows or context first, then calls
 * open() before touching any widget. Answers to questions are queued on env.prompter before the
 * click that raises them, and env.clock is set or advanced to steer dates and receipt numbers.
 * Data-driven slots pair a _data function that adds rows with a body that reads them back with
 * QFETCH.
 */
#include "ChargeWindowFixture.h"
#include "InputHelpers.h"
#include "NoPrinters.h"
#include "PdfText.h"
#include "ReceiptCounter.h"
#include "SettingKeys.h"
#include "TextArrival.h"

#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

// QTest runs each private slot as one test, in declaration order; a slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class tst_ChargeWindow : public QObject {
    Q_OBJECT

private slots:
    void emptyTableOffersOnlyNew();
    void enterAloneSavesAZeroCharge();
    void walkStopsAtAnEmptyAmountBox();
    void amountBoxesTakeOnlyAmounts();
    void totalsCapitalsAndChange();
    void anEditCountsOnlyWhatItChanges();
    void anEditNeverOverwritesAnotherDesks_data();
    void anEditNeverOverwritesAnotherDesks();
    void sexChosenWithTheKeyboardOnEveryReceipt();
    void cancelReturnsToThePreviousCharge();
    void deletingTheLastShowsTheFirst();
    void findByNumberOrName();
    void startNumberCommand();
    void takenNumbersAreSteppedOverOnSave();
    void midnightAndClockSetBack();
    void navigatorMovesOnlyWhileBrowsing();
    void closingStoresTheDateAndGuardsAPendingCharge();
    void hugeAndPastedInput();
    void receiptContentOfTheChargeOnScreen();
    void yesToThePrintQuestionPrintsTheReceipt();
    void printButtonOpensThePreview();
    void pastedAndDroppedTextIsFilteredLikeTypedText_data();
    void pastedAndDroppedTextIsFilteredLikeTypedText();
    void moneyHandedOverTakesTheWholeTotal();
    void anotherDesksSavesShowInTheCount();
    void aFailedSaveKeepsTheChargeAndTheBooks();
    void escSavesAndQuestionsHaveTheirDefaults();
    void noPrinterIsSaidAfterASave();
    void previousFromTheThirdShowsTheSecond();
    void keyboardAndScreenReaders();
    void birthDateTypedAsTheBoxShowsIt_data();
    void birthDateTypedAsTheBoxShowsIt();
    void birthDateRetypedAfterNoToItsQuestion();
    void amountsStoredAsTheBoxesShowThem_data();
    void amountsStoredAsTheBoxesShowThem();
    void aRefundIsAskedAboutOnce();
    void aStoredAmountLongerThanABoxSurvivesAnEdit();
    void namesAreStoredAsPrintableText();
};

// With an empty table only the new-charge and start-number commands can be used, and focus sits on
// cmdNew, so a lone Enter starts a charge.
void tst_ChargeWindow::emptyTableOffersOnlyNew()
{
    ChargeWindowFixture f;
    f.open();
    // The navigator caption carries the row count after 共: and the current position after 第, so an
    // empty table shows 0 for both.
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:0 ；第0"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("计免收费"));
    QStringList usable;
    // Collects the object names of every enabled button; sorting them makes the comparison
    // independent of the order findChildren returns.
    for (QPushButton* b : f.window->findChildren<QPushButton*>()) {
        if (b->isEnabled())
            usable << b->objectName();
    }
    usable.sort();
    // 统计, 查询 and 收费明细项目 open windows that are not part of the program yet.
    QCOMPARE(usable, (QStringList { "cmdNew", "cmdStart" }));
    QCOMPARE(f.focusedName(), QStringLiteral("cmdNew"));
    // The name box stays disabled while browsing and only opens for input once a charge is being
    // added or edited.
    QVERIFY(!f.box(QStringLiteral("txtMingCheng"))->isEnabled());
    // lblTip stays hidden while browsing; keyboardAndScreenReaders shows it appearing after
    // cmdNew.
    QVERIFY(!f.window->findChild<QLabel*>(QStringLiteral("lblTip"))->isVisible());
}

// Enter alone starts a charge, walks through every box in a fixed order and saves on the last,
// filling empty boxes with defaults instead of refusing them.
void tst_ChargeWindow::enterAloneSavesAZeroCharge()
{
    ChargeWindowFixture f;
    f.open();
    f.pressEnter(); // 新增
    QCOMPARE(f.window->mode(), fJM::Mode::Adding);
    QCOMPARE(f.button(QStringLiteral("cmdNew"))->text(), QStringLiteral("确定 &O"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("正在增加记录..."));
    // Before saving, the shown number is the clock's date 2008-03-15 as 080315 followed by the
    // counter 0; stored as an integer it loses its leading zero and becomes 803150.
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("0803150"));
    QCOMPARE(f.birthDate()->date(), QDate(2008, 3, 15));

    // The order Enter moves focus in; txtItem(3) is absent because that category is switched off.
    const QStringList walk { "txtMingCheng", "txtFuqing", "txtMuqing", "cboSex", "dtpDate",
        "txtYiMiao", "txtJiMianJing", "txtFuYouJing", "txtJueZhongZheng", "txtChuShengZhengMing",
        "txtQiTa", "txtItem(0)", "txtItem(1)", "txtItem(2)", "txtJiaoLai" };
    for (const QString& expected : walk) {
        f.pressEnter();
        QCOMPARE(f.focusedName(), expected);
        // No row is written while the walk is still moving, only on the Enter pressed in the last
        // box.
        QCOMPARE(f.rows(), 0);
    }
    // Enter through an empty name box leaves a single space, and through an empty amount box
    // leaves 0; the stored names below join as " | ".
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral(" "));
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QStringLiteral("0"));
    QVERIFY(f.box(QStringLiteral("txtItem(3)"))->text().isEmpty()); // switched off: skipped
    QCOMPARE(f.box(QStringLiteral("txtJiaoLai"))->text(), QStringLiteral("0"));
    // The 0 put into the handed-over box is selected, so typing an amount replaces it rather than
    // appending to it.
    QCOMPARE(f.box(QStringLiteral("txtJiaoLai"))->selectedText(), QStringLiteral("0"));

    f.pressEnter(); // saves
    QCOMPARE(f.rows(), 1);
    // After the save the print question is asked; no answer is queued here.
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("成功保存单据，打印单据吗？"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Question);
    QCOMPARE(f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(f.env.value(QStringLiteral("SELECT 单号 FROM jimian")).toLongLong(), 803150);
    QCOMPARE(f.env.value(QStringLiteral("SELECT 姓名 || '|' || 父亲姓名 FROM jimian")).toString(),
        QStringLiteral(" | "));
    QCOMPARE(f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), 0);
    QCOMPARE(f.env.value(QStringLiteral("SELECT 收费日期 FROM jimian")).toString(),
        QStringLiteral("2008-03-15 10:00:00"));
    // txtItem(0) is stored in Item1, so the skipped txtItem(3) belongs to Item4; it was never
    // filled, so the column stays NULL rather than 0.
    QVERIFY(f.env.value(QStringLiteral("SELECT Item4 FROM jimian")).isNull());
    // The danHao setting holds the next counter: one receipt was issued, so it reads 1.
    QCOMPARE(SettingKeys::danHao.read(f.env.settings), QStringLiteral("1"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:1 ；第1"));
    // After the save the box shows the stored integer, now without the leading zero.
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803150"));
    // txtZongJi is the running total of the money taken; a zero charge leaves it at 0.
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("0"));
    // Focus returns to cmdNew, so the next Enter starts another charge.
    QCOMPARE(f.focusedName(), QStringLiteral("cmdNew"));
}

// Confirming with 确定 runs the walk, which halts at the first empty amount box instead of saving;
// 保存 writes at once with only the name checked.
void tst_ChargeWindow::walkStopsAtAnEmptyAmountBox()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    // setText fills the three names directly, without moving focus through them.
    for (const char* name : { "txtMingCheng", "txtFuqing", "txtMuqing" })
        f.box(QLatin1String(name))->setText(QStringLiteral("王"));
    f.pressEnter(); // visits the sex box
    f.pressEnter(); // visits the date box
    // Three amounts are filled and txtFuYouJing, which comes between two of them in the walk, is
    // left empty.
    for (const char* name : { "txtYiMiao", "txtJiMianJing", "txtJueZhongZheng" })
        f.box(QLatin1String(name))->setText(QStringLiteral("5"));
    f.button(QStringLiteral("cmdNew"))->click(); // 确定 &O
    // The walk stops at the empty txtFuYouJing, puts 0 in it and selects that 0 for typing over,
    // and the charge is still being added.
    QCOMPARE(f.focusedName(), QStringLiteral("txtFuYouJing"));
    QCOMPARE(f.box(QStringLiteral("txtFuYouJing"))->selectedText(), QStringLiteral("0"));
    QCOMPARE(f.rows(), 0);
    QCOMPARE(f.window->mode(), fJM::Mode::Adding);

    // 保存 checks only the name: empty boxes stay empty in the stored charge.
    f.box(QStringLiteral("txtQiTa"))->clear();
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.rows(), 1);
    QVERIFY(f.env.value(QStringLiteral("SELECT 其它 FROM jimian")).isNull());
    // Amounts are stored in ten-thousandths of a yuan: three boxes of 5 give 15 yuan, stored as
    // 150000.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), 150000);
}

// Typed input in an amount box keeps only digits and a point, with full-width digits and the
// ideographic full stop turned into their plain forms.
void tst_ChargeWindow::amountBoxesTakeOnlyAmounts()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    // From "+1a-2.5 " the plus, letter, minus and space are dropped, leaving 12.5.
    f.typeInto(QStringLiteral("txtJiMianJing"), QStringLiteral("+1a-2.5 "));
    QCOMPARE(f.box(QStringLiteral("txtJiMianJing"))->text(), QStringLiteral("12.5"));
    f.typeInto(QStringLiteral("txtYiMiao"), QStringLiteral("+3"));
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QStringLiteral("3"));
    // txtItem(0) keeps typed "+abc" as it is, yet the sum treats it as 0: 12.5 + 3 = 15.5.
    f.typeInto(QStringLiteral("txtItem(0)"), QStringLiteral("+abc"));
    QCOMPARE(f.box(QStringLiteral("txtItem(0)"))->text(), QStringLiteral("+abc"));
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("15.5")); // letters count 0
    // The x is dropped from 2x0 in the handed-over box too, giving 20.
    f.typeInto(QStringLiteral("txtJiaoLai"), QStringLiteral("2x0"));
    QCOMPARE(f.box(QStringLiteral("txtJiaoLai"))->text(), QStringLiteral("20"));

    // A full-width digit, typed or from an input method, is the digit it stands for; the
    // input method's full stop is a point.
    QLineEdit* other = f.box(QStringLiteral("txtQiTa"));
    other->setFocus();
    // The key event has key code 0 and carries only its text, so the full-width １ is judged by its
    // characters alone.
    QKeyEvent fullWidth(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("１"));
    QApplication::sendEvent(other, &fullWidth);
    // An input-method commit string goes through the same filter: 7。５a becomes 7.5, appended to
    // the 1 already there to give 17.5, and the sum becomes 12.5 + 3 + 17.5 = 33.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("7。５a"));
    QApplication::sendEvent(other, &committed);
    QCOMPARE(other->text(), QStringLiteral("17.5"));
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("33"));

    // 12。5 typed with a Chinese input method's full stop is twelve and a half.
    QLineEdit* vaccine = f.box(QStringLiteral("txtYiMiao"));
    // The box is cleared first, so the four keys alone must produce 12.5.
    vaccine->clear();
    for (const QString& key :
        { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("。"), QStringLiteral("5") }) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(vaccine, &press);
    }
    QCOMPARE(vaccine->text(), QStringLiteral("12.5"));

    // Backspace and editing keys still work.
    QTest::keyClick(other, Qt::Key_Backspace);
    // Backspace removes the last character, the 5, leaving "17."; the filter does not block it.
    QCOMPARE(other->text(), QStringLiteral("17."));
}

// The sum, the sum in capitals and the change are recomputed as amounts and the money handed over
// change.
void tst_ChargeWindow::totalsCapitalsAndChange()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.typeInto(QStringLiteral("txtYiMiao"), QStringLiteral("30"));
    f.typeInto(QStringLiteral("txtItem(1)"), QStringLiteral("5.5"));
    // 30 + 5.5 = 35.5, written in capitals in lblSUM.
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("35.5"));
    QCOMPARE(f.label(QStringLiteral("lblSUM")), QStringLiteral("叁拾伍元伍角整"));
    f.typeInto(QStringLiteral("txtJiaoLai"), QStringLiteral("50"));
    // Change is handed over minus the sum: 50 − 35.5 = 14.5.
    QCOMPARE(f.box(QStringLiteral("txtZhaoShu"))->text(), QStringLiteral("14.5"));
    // typeInto replaces the box's content: 20 gives change 20 − 35.5 = −15.5, not a result based
    // on 5020.
    f.typeInto(QStringLiteral("txtJiaoLai"), QStringLiteral("20"));
    QCOMPARE(f.box(QStringLiteral("txtZhaoShu"))->text(), QStringLiteral("-15.5"));
    // The change due follows a later change of an amount.
    f.typeInto(QStringLiteral("txtYiMiao"), QStringLiteral("10"));
    // 疫苗款 now 10 makes the sum 10 + 5.5 = 15.5 and the change 20 − 15.5 = 4.5.
    QCOMPARE(f.box(QStringLiteral("txtZhaoShu"))->text(), QStringLiteral("4.5"));
    // Hidden (switched-off) boxes still count.
    f.box(QStringLiteral("txtItem(8)"))->setText(QStringLiteral("0.25"));
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("15.75"));
    QCOMPARE(f.label(QStringLiteral("lblSUM")), QStringLiteral("壹拾伍元柒角伍分"));
}

// An edit changes the running total only by the difference it makes and uses no new receipt
// number; the save-with-保存 path and the Enter path differ in whether the print question is asked.
void tst_ChargeWindow::anEditCountsOnlyWhatItChanges()
{
    ChargeWindowFixture f;
    f.open();
    // addCharge saves a charge with the given name and puts the amount in 疫苗款, as
    // cancelReturnsToThePreviousCharge shows.
    f.addCharge(QStringLiteral("张三"), QStringLiteral("35.5"));
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("35.5"));
    QCOMPARE(f.env.ctx.counter.value(), 1);

    f.button(QStringLiteral("cmdEdit"))->click();
    QCOMPARE(f.window->mode(), fJM::Mode::Editing);
    QCOMPARE(f.button(QStringLiteral("cmdEdit"))->text(), QStringLiteral("确定 &O"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("正在修改记录..."));
    // While editing, new and cancel are disabled, so the pending edit can only be confirmed or
    // saved.
    QVERIFY(!f.button(QStringLiteral("cmdNew"))->isEnabled());
    QVERIFY(!f.button(QStringLiteral("cmdCancel"))->isEnabled());
    // Moving the clock on makes a changed save moment visible in 收费日期.
    f.env.clock.advanceSeconds(60);
    // A name changed and saved with 保存: the receipt is offered again, but no money was
    // taken and no receipt number used.
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三丰"));
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.env.value(QStringLiteral("SELECT 姓名 FROM jimian")).toString(),
        QStringLiteral("张三丰"));
    QCOMPARE(f.env.ctx.counter.value(), 1);
    QCOMPARE(SettingKeys::danHao.read(f.env.settings), QStringLiteral("1"));
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("35.5"));
    // Two print questions in all: one from addCharge's save and one from this edit's 保存.
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Question), 2);

    // Confirming an edit with Enter: saved with a new moment, the difference taken, no
    // question.
    f.button(QStringLiteral("cmdEdit"))->click();
    f.env.clock.advanceSeconds(60);
    f.box(QStringLiteral("txtFuqing"))->setText(QStringLiteral("张父"));
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("40"));
    // Presses Enter until the walk saves and leaves Editing; the bound of 30 stops the loop if it
    // never does.
    for (int i = 0; i < 30 && f.window->mode() == fJM::Mode::Editing; ++i)
        f.pressEnter();
    QCOMPARE(f.window->mode(), fJM::Mode::Browse);
    // The fixture clock started at 10:00 and has moved on two minutes, so 10:02:00 shows the Enter
    // save stamped the moment of saving.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 父亲姓名 || 收费日期 FROM jimian")).toString(),
        QStringLiteral("张父2008-03-15 10:02:00"));
    QCOMPARE(f.env.ctx.counter.value(), 1);
    // The charge went from 35.5 to 40, so the total moves by the 4.5 difference to 40 instead of
    // adding 40 again.
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("40"));
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Question), 2);

    // The next new receipt takes the next number: none was skipped.
    f.addCharge(QStringLiteral("李四"), QStringLiteral("10"));
    // The next new receipt is 803151, right after 803150, because neither edit consumed a number;
    // the total becomes 40 + 10 = 50.
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803151"));
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("50"));
    // A deletion gives the receipt's money back.
    f.env.prompter.answerYes();
    f.button(QStringLiteral("cmdDelete"))->click();
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("40"));
}

// Each row is an SQL SET fragment that a second connection applies, plus a column of it and the
// value that column must still hold afterwards.
void tst_ChargeWindow::anEditNeverOverwritesAnotherDesks_data()
{
    QTest::addColumn<QString>("change"); // what the other desk sets
    QTest::addColumn<QString>("kept"); // a column of it, and the value it keeps
    QTest::addColumn<QString>("value");
    QTest::newRow("the father's name") << "父亲姓名 = '张父'"
                                       << "父亲姓名"
                                       << "张父";
    QTest::newRow("the birth date only") << "出生日期 = '2007-01-01'"
                                         << "出生日期"
                                         << "2007-01-01";
    QTest::newRow("the sex only") << "性别 = '女'"
                                  << "性别"
                                  << "女";
    QTest::newRow("the mother's name only") << "母亲姓名 = '张母'"
                                            << "母亲姓名"
                                            << "张母";
    // Money moves between two categories without changing the total: 305000 + 50000 = 355000,
    // which is 35.5 yuan, what addCharge stored.
    QTest::newRow("money between two categories, the total kept")
        << "疫苗款 = 305000, 计免金 = 50000"
        << "计免金"
        << "50000";
}

// A second connection changes the receipt while this window edits it; the window's save is refused
// whole, it reloads the current row, and a fresh edit then succeeds.
void tst_ChargeWindow::anEditNeverOverwritesAnotherDesks()
{
    QFETCH(QString, change);
    QFETCH(QString, kept);
    QFETCH(QString, value);
    ChargeWindowFixture f;
    f.open();
    f.addCharge(QStringLiteral("张三"), QStringLiteral("35.5"));
    f.button(QStringLiteral("cmdEdit"))->click();
    // Another desk, on its own connection, changes the receipt while it is being edited.
    Database otherDesk;
    QVERIFY(!otherDesk.open(f.env.location()).failed());
    QVERIFY(
        !otherDesk.run(QStringLiteral("UPDATE jimian SET %1, 修改员 = '乙'").arg(change)).failed());
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三丰"));
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("50"));
    f.button(QStringLiteral("cmdSave"))->click();

    // The warning names the receipt, says the edit was not saved and that the current content is
    // now shown.
    QCOMPARE(f.env.prompter.last().text,
        QStringLiteral("单据“803150”在您修改期间已被别处修改，您的修改没有保存。"
                       "现在显示的是它当前的内容，如仍需修改，请再点“修改”。"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.window->mode(), fJM::Mode::Browse);
    // The other desk's values are shown, and nothing of this desk's edit was written.
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("张三"));
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT 姓名 FROM jimian")).toString(), QStringLiteral("张三"));
    QCOMPARE(f.env.value(QStringLiteral("SELECT %1 FROM jimian").arg(kept)).toString(), value);
    // No 修改 entry was written to CaoZuoJiLu for the refused edit.
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '修改'")).toInt(),
        0);
    // The running total is unchanged, because nothing of this desk's edit was counted.
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("35.5"));

    // Edited again from what it holds now, the edit is stored.
    f.button(QStringLiteral("cmdEdit"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三丰"));
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.env.value(QStringLiteral("SELECT 姓名 FROM jimian")).toString(),
        QStringLiteral("张三丰"));
    QCOMPARE(f.env.value(QStringLiteral("SELECT %1 FROM jimian").arg(kept)).toString(), value);
}

// The sex box starts empty on each new receipt, so the number of Down presses alone decides the
// choice.
void tst_ChargeWindow::sexChosenWithTheKeyboardOnEveryReceipt()
{
    ChargeWindowFixture f;
    f.open();
    // Down from an empty box: 男, then 女; each new receipt starts empty again.
    const std::pair<int, QString> receipts[]
        = { { 2, QStringLiteral("女") }, { 1, QStringLiteral("男") }, { 2, QStringLiteral("女") } };
    for (const auto& [downs, sex] : receipts) {
        f.button(QStringLiteral("cmdNew"))->click();
        QCOMPARE(f.sex()->currentText(), QString());
        f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三"));
        f.sex()->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(f.focused(), Qt::Key_Down);
        QCOMPARE(f.sex()->currentText(), sex);
        f.button(QStringLiteral("cmdSave"))->click();
        // ORDER BY rowid DESC LIMIT 1 reads the receipt just saved.
        QCOMPARE(f.env.value(QStringLiteral("SELECT 性别 FROM jimian ORDER BY rowid DESC LIMIT 1"))
                     .toString(),
            sex);
    }
    // A stored receipt shows its sex as the chosen item: Up moves on from it.
    f.button(QStringLiteral("cmdEdit"))->click();
    f.sex()->setFocus();
    QTest::keyClick(f.focused(), Qt::Key_Up);
    QCOMPARE(f.sex()->currentText(), QStringLiteral("男"));
}

// Cancel drops the new charge and shows again the charge that was on screen before, with nothing
// written and no number used.
void tst_ChargeWindow::cancelReturnsToThePreviousCharge()
{
    ChargeWindowFixture f;
    f.open();
    f.addCharge(QStringLiteral("李四"), QStringLiteral("20"));
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("不要"));
    f.button(QStringLiteral("cmdCancel"))->click();
    QCOMPARE(f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QStringLiteral("20"));
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.env.ctx.counter.value(), 1);
    QVERIFY(!f.button(QStringLiteral("cmdCancel"))->isEnabled());
}

// Three charges take 803150 to 803152, and the window shows the last; No to the delete question
// keeps all three rows, Yes removes it and shows the first, 甲, as 1 of 2.
void tst_ChargeWindow::deletingTheLastShowsTheFirst()
{
    ChargeWindowFixture f;
    f.open();
    f.addCharge(QStringLiteral("甲"), QStringLiteral("1"));
    f.addCharge(QStringLiteral("乙"), QStringLiteral("2"));
    f.addCharge(QStringLiteral("丙"), QStringLiteral("3"));
    f.env.prompter.answerNo();
    f.button(QStringLiteral("cmdDelete"))->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("是否真的删除 '803152'"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QCOMPARE(f.rows(), 3);
    f.env.prompter.answerYes();
    f.button(QStringLiteral("cmdDelete"))->click();
    QCOMPARE(f.rows(), 2);
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("甲"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:2 ；第1"));
}

// bFind answers true when found, false when not and nullopt for an empty query; on a miss the
// shown charge stays.
void tst_ChargeWindow::findByNumberOrName()
{
    ChargeWindowFixture f;
    f.env.clock.set(QDateTime(QDate(2008, 3, 15), QTime(9, 0)));
    f.open();
    for (const char* name : { "李四", "张三", "O'Brien", "张小明" })
        f.addCharge(QString::fromUtf8(name), QStringLiteral("5"));
    // A number finds its charge, 张三 at position 2 of 4.
    QCOMPARE(f.window->bFind(QStringLiteral("803151")), std::optional<bool>(true));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("张三"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:4 ；第2"));
    // 张* matches names beginning with 张; of 张三 and 张小明 it lands on 张三, 803151.
    QCOMPARE(f.window->bFind(QStringLiteral("张*")), std::optional<bool>(true));
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803151"));
    // A name holding an apostrophe is found like any other, at position 3.
    QCOMPARE(f.window->bFind(QStringLiteral("O'Brien")), std::optional<bool>(true));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:4 ；第3"));
    QCOMPARE(f.window->bFind(QStringLiteral("王五")), std::optional<bool>(false));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("O'Brien"));
    // A number no receipt holds is not found.
    QCOMPARE(f.window->bFind(QStringLiteral("999999")), std::optional<bool>(false));

    // 定位 asks; an empty answer searches nothing.
    f.env.prompter.answerInput(QStringLiteral("李*"));
    f.button(QStringLiteral("cmdFind"))->click();
    QCOMPARE(f.env.prompter.prompts.back().text, QStringLiteral("输入要查找的单号或名称:"));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
    f.env.prompter.answerInput(std::nullopt);
    // An empty query gives nullopt, neither found nor not found.
    QCOMPARE(f.window->bFind(QString()), std::nullopt);
    // 定位 says so when it finds nothing.
    f.env.prompter.answerInput(QStringLiteral("王五"));
    f.button(QStringLiteral("cmdFind"))->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("没有找到资料!"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
}

// The start number sets the counter part of the receipt number; cancelled, invalid or non-numeric
// answers leave it as it was.
void tst_ChargeWindow::startNumberCommand()
{
    ChargeWindowFixture f;
    f.open();
    f.env.prompter.answerInput(std::nullopt); // cancelled: nothing changes
    f.button(QStringLiteral("cmdStart"))->click();
    // Cancelled while browsing, the counter stays 0.
    QCOMPARE(f.env.ctx.counter.value(), 0);

    f.button(QStringLiteral("cmdNew"))->click();
    f.env.prompter.answerInput(QStringLiteral("100"));
    f.button(QStringLiteral("cmdStart"))->click();
    // The input question offers the current counter, 0, as its default text.
    QCOMPARE(f.env.prompter.prompts.back().defaultText, QStringLiteral("0"));
    // With 100 the number becomes the date 080315 followed by 100; stored as an integer it is
    // 80315100 and danHao becomes 101.
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("080315100"));
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("赵"));
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.env.value(QStringLiteral("SELECT 单号 FROM jimian")).toLongLong(), 80315100);
    QCOMPARE(SettingKeys::danHao.read(f.env.settings), QStringLiteral("101"));
    f.button(QStringLiteral("cmdNew"))->click();
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("080315101"));

    // A negative, a fractional and a too-large start number each bring a warning and leave the
    // shown number 080315101.
    for (const char* bad : { "-3", "2.5", "9999999999999" }) {
        f.env.prompter.answerInput(QString::fromLatin1(bad));
        f.button(QStringLiteral("cmdStart"))->click();
        QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
        QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("080315101"));
    }
    f.env.prompter.answerInput(QStringLiteral("abc")); // not a number: nothing changes
    const size_t before = f.env.prompter.prompts.size();
    f.button(QStringLiteral("cmdStart"))->click();
    // Exactly one prompt is added, the input question itself, so "abc" brings no warning.
    QCOMPARE(f.env.prompter.prompts.size(), before + 1);
}

// Numbers already in the table are stepped over when the charge is saved, not when it is shown.
void tst_ChargeWindow::takenNumbersAreSteppedOverOnSave()
{
    ChargeWindowFixture f;
    f.env.sql(QStringLiteral(
        "INSERT INTO jimian (单号, 姓名) VALUES (803150, '早一'), (803151, '早二')"));
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    // Before saving, the window offers 0803150 even though 803150 and 803151 are taken.
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("0803150"));
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("晚"));
    f.button(QStringLiteral("cmdSave"))->click();
    // The save moves past both taken numbers to 803152, and danHao becomes 3, one past the counter
    // used.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 单号 FROM jimian WHERE 姓名 = '晚'")).toLongLong(),
        803152);
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803152"));
    QCOMPARE(SettingKeys::danHao.read(f.env.settings), QStringLiteral("3"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第3"));
}

// The fixture is built with a start moment of 23:59:50 on 2008-03-15.
void tst_ChargeWindow::midnightAndClockSetBack()
{
    ChargeWindowFixture f(QDateTime(QDate(2008, 3, 15), QTime(23, 59, 50)));
    f.open();
    f.addCharge(QStringLiteral("夜"), QStringLiteral("1"));
    // After midnight a new charge takes the new date, 080316, with the counter back at 0, and no
    // message.
    f.env.clock.set(QDateTime(QDate(2008, 3, 16), QTime(0, 0, 10)));
    const size_t before = f.env.prompter.prompts.size();
    f.button(QStringLiteral("cmdNew"))->click();
    QCOMPARE(f.env.prompter.prompts.size(), before); // no message
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("0803160"));
    // workDate({}) reads the stored work date; it now holds the new day.
    QCOMPARE(SettingKeys::workDate({}).read(f.env.settings), QStringLiteral("2008-03-16"));
    f.button(QStringLiteral("cmdCancel"))->click();

    // With the clock set back before the recorded date a critical warning is shown, yet the number
    // is still built from the clock's date, 0803140.
    f.env.clock.set(QDateTime(QDate(2008, 3, 14), QTime(8, 0)));
    f.button(QStringLiteral("cmdNew"))->click();
    QCOMPARE(f.env.prompter.last().text,
        QStringLiteral("系统记录的上次日期大于现在的日期!可能引起单号重复！"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Critical);
    QCOMPARE(f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("0803140"));
}

// The navigator moves through the rows only while browsing; adding disables it and cancel enables
// it again.
void tst_ChargeWindow::navigatorMovesOnlyWhileBrowsing()
{
    ChargeWindowFixture f;
    f.open();
    for (const char* name : { "一", "二", "三" })
        f.addCharge(QString::fromUtf8(name), QStringLiteral("1"));
    // The navigator tools are looked up as plain QWidget, so their click slot is invoked by name
    // through the meta-object system.
    auto tool
        = [&](const char* name) { return f.window->findChild<QWidget*>(QLatin1String(name)); };
    QMetaObject::invokeMethod(tool("dtaFirst"), "click");
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第1"));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("一"));
    QMetaObject::invokeMethod(tool("dtaNext"), "click");
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第2"));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("二"));
    QMetaObject::invokeMethod(tool("dtaLast"), "click");
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("三"));
    f.button(QStringLiteral("cmdNew"))->click();
    QVERIFY(!tool("dtaFirst")->isEnabled());
    f.button(QStringLiteral("cmdCancel"))->click();
    QVERIFY(tool("dtaFirst")->isEnabled());
}

// Closing with a new charge pending asks first; No keeps the window open, Yes closes it, stores
// the work date and discards the charge.
void tst_ChargeWindow::closingStoresTheDateAndGuardsAPendingCharge()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.env.prompter.answerNo();
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    // workDate with the default none returns that default, so no date was written while the window
    // stayed open.
    QCOMPARE(
        SettingKeys::workDate(QStringLiteral("none")).read(f.env.settings), QStringLiteral("none"));
    f.env.prompter.answerYes();
    QVERIFY(f.window->close());
    QCOMPARE(SettingKeys::workDate({}).read(f.env.settings), QStringLiteral("2008-03-15"));
    // Yes closes without saving: the table is still empty.
    QCOMPARE(f.rows(), 0);
}

// Every amount box holds at most twelve characters, and totals and stored values still hold
// amounts of that size.
void tst_ChargeWindow::hugeAndPastedInput()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("大"));
    // Every amount box holds at most twelve characters, typed or pasted.
    for (QLineEdit* box :
        { f.box(QStringLiteral("txtYiMiao")), f.box(QStringLiteral("txtItem(0)")) }) {
        box->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("99999999999999999999"));
        box->selectAll();
        box->paste();
        // A paste of twenty nines over the selection is cut to twelve.
        QCOMPARE(box->text(), QStringLiteral("999999999999"));
    }
    // 999999999999 × 2 = 1999999999998, written in capitals in lblSUM.
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("1999999999998"));
    QCOMPARE(f.label(QStringLiteral("lblSUM")),
        QStringLiteral("壹万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾捌元整"));
    // Pasted letters after a number: the number counts and is what is stored.
    f.box(QStringLiteral("txtJiMianJing"))->setText(QStringLiteral("12abc"));
    f.env.prompter.answerYes(); // the huge amounts are above the desk's ceiling: kept all the same
    f.button(QStringLiteral("cmdSave"))->click();
    // Only the leading 12 of 12abc counts: 12 yuan stored as 120000.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 计免金 FROM jimian")).toLongLong(), 120000);
    // 合计 is (1999999999998 + 12) × 10000 = 20000000000100000.
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), 20000000000100000LL);
    // After saving, the box shows the stored 12 without the letters.
    QCOMPARE(f.box(QStringLiteral("txtJiMianJing"))->text(), QStringLiteral("12"));
}

// 打印 fills env.printState with the charge on screen: fixed header entries, then only the
// categories with money in them.
void tst_ChargeWindow::receiptContentOfTheChargeOnScreen()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张小明"));
    f.box(QStringLiteral("txtItem(0)"))->setText(QStringLiteral("7.25"));
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("20"));
    f.box(QStringLiteral("txtJiMianJing"))->setText(QStringLiteral("0"));
    f.box(QStringLiteral("txtFuYouJing"))->setText(QStringLiteral("-3"));
    f.box(QStringLiteral("txtQiTa"))->setText(QStringLiteral("12.5"));
    f.button(QStringLiteral("cmdSave"))->click();
    f.button(QStringLiteral("cmdPrint"))->click();
    QStringList entries;
    // cContent is read from index 1 to count(), each entry through a pointer.
    for (int i = 1; i <= f.env.printState.cContent.count(); ++i)
        entries << *f.env.printState.cContent.at(i);
    // Number, name, capitals, cashier, department, doctor, then the paid categories in
    // their fixed order, the extra ones last.
    QCOMPARE(entries,
        (QStringList { "803150", "张小明", "叁拾陆元柒角伍分", "admin", "", "", "疫苗款", "20.0",
            "其它", "12.5", "挂号费", "7.25" }));
    QCOMPARE(f.env.printState.dblTotal, Money::leading(u"36.75"));
    QCOMPARE(f.env.printState.iPrintMode, 1);
    // Closes the preview window fPrint that the print button opened.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("fPrint"))
            w->close();
    }
}

// Yes to the print question after a save writes the receipt to env.printedPdf(); its words carry
// the number, name, capitals and amount, and no message was shown.
void tst_ChargeWindow::yesToThePrintQuestionPrintsTheReceipt()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("李四"));
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("35.5"));
    f.env.prompter.answerYes();
    f.button(QStringLiteral("cmdSave"))->click();
    const auto words = readPdfWords(f.env.printedPdf());
    QVERIFY(findWord(words, QStringLiteral("803150")));
    QVERIFY(findWord(words, QStringLiteral("李四")));
    QVERIFY(findWord(words, QStringLiteral("叁拾伍元伍角整")));
    QVERIFY(findWord(words, QStringLiteral("35.5")));
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 0);
}

// The print button is disabled until a charge exists; clicked, it shows the fPrint preview and
// prints nothing.
void tst_ChargeWindow::printButtonOpensThePreview()
{
    ChargeWindowFixture f;
    f.open();
    QVERIFY(!f.button(QStringLiteral("cmdPrint"))->isEnabled()); // nothing to print yet
    f.addCharge(QStringLiteral("王五"), QStringLiteral("5"));
    QVERIFY(f.button(QStringLiteral("cmdPrint"))->isEnabled());
    f.button(QStringLiteral("cmdPrint"))->click();
    QWidget* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("fPrint") && w->isVisible())
            preview = w;
    }
    QVERIFY(preview);
    QVERIFY(!QFileInfo::exists(f.env.printedPdf())); // shown, not printed
    preview->close();
}

// Each row names a box, the text pasted or dropped into it and what the box must keep; text with
// no digits at all leaves the box empty.
void tst_ChargeWindow::pastedAndDroppedTextIsFilteredLikeTypedText_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters") << "txtJiMianJing"
                             << "abc"
                             << "";
    QTest::newRow("words") << "txtQiTa"
                           << "五十元"
                           << "";
    QTest::newRow("number then letters") << "txtYiMiao"
                                         << "12abc"
                                         << "12";
    // The currency sign and 元 are dropped from the handed-over amount, leaving 50.5.
    QTest::newRow("money handed over") << "txtJiaoLai"
                                       << "¥50.5元"
                                       << "50.5";
    QTest::newRow("ideographic stop") << "txtFuYouJing"
                                      << "7。5"
                                      << "7.5";
}

// A Ctrl+V paste and a drop, sent as enter and drop events, must both leave the same filtered text
// as typing would.
void tst_ChargeWindow::pastedAndDroppedTextIsFilteredLikeTypedText()
{
    QFETCH(QString, boxName);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    QLineEdit* box = f.box(boxName);
    box->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), kept);

    // Dropped text takes the same way.
    box->clear();
    QMimeData mime;
    mime.setText(pasted);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QCOMPARE(box->text(), kept);
}

// The handed-over box takes the whole total even when it is longer than the twelve characters an
// amount box allows.
void tst_ChargeWindow::moneyHandedOverTakesTheWholeTotal()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    for (const char* name : { "txtYiMiao", "txtJiMianJing", "txtFuYouJing" })
        f.box(QLatin1String(name))->setText(QStringLiteral("999999999999"));
    f.box(QStringLiteral("txtQiTa"))->setText(QStringLiteral("0.0001"));
    // 999999999999 × 3 = 2999999999997, plus 0.0001, written out in full.
    const QString total = QStringLiteral("2999999999997.0001");
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), total);
    QLineEdit* handedOver = f.box(QStringLiteral("txtJiaoLai"));
    // FocusIfEmpty fills the empty handed-over box with the total, so the change is 0.
    QVERIFY(FocusIfEmpty(handedOver, total));
    QCOMPARE(handedOver->text(), total);
    QCOMPARE(f.box(QStringLiteral("txtZhaoShu"))->text(), QStringLiteral("0"));

    // An amount too large to hold is refused whole, with a message.
    QApplication::clipboard()->setText(QStringLiteral("99999999999999999999"));
    handedOver->selectAll();
    QTest::keyClick(handedOver, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(handedOver->text(), total);
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY(f.env.prompter.last().text.startsWith(QStringLiteral("金额太大")));
}

// Rows saved through another connection show in the count when the window is activated again and
// when the navigator moves.
void tst_ChargeWindow::anotherDesksSavesShowInTheCount()
{
    ChargeWindowFixture f;
    f.open();
    f.addCharge(QStringLiteral("本机"), QStringLiteral("1"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:1 ；第1"));
    Database other;
    QVERIFY(!other.open(f.env.location()).failed());
    QVERIFY(!other
                 .run(QStringLiteral(
                     "INSERT INTO jimian (单号, 姓名) VALUES (1, '别处一'), (2, '别处二')"))
                 .failed());
    // Coming back to the window shows the count of now.
    QEvent activate(QEvent::WindowActivate);
    // A WindowActivate event refreshes the count to 3 while keeping the current position.
    QApplication::sendEvent(f.window.get(), &activate);
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第1"));
    QVERIFY(!other.run(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (3, '别处三')"))
                 .failed());
    // And so does moving: the last charge is the other desk's.
    QMetaObject::invokeMethod(f.window->findChild<QWidget*>(QStringLiteral("dtaLast")), "click");
    // Moving to the last row reads the table afresh: four rows, the last being the other
    // connection's 别处三.
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:4 ；第4"));
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("别处三"));
}

// refuseWrites makes inserts into jimian fail with the given message; the failed save shows that
// message and leaves the charge, the counter, danHao, the total and the table as they were.
void tst_ChargeWindow::aFailedSaveKeepsTheChargeAndTheBooks()
{
    ChargeWindowFixture f;
    f.open();
    f.addCharge(QStringLiteral("先"), QStringLiteral("10"));
    f.env.refuseWrites(QStringLiteral("jimian"), QStringLiteral("INSERT"),
        QStringLiteral("database or disk is full"));
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("后"));
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("25"));
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("database or disk is full"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Critical);
    QCOMPARE(f.window->mode(), fJM::Mode::Adding);
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("后"));
    QCOMPARE(f.env.ctx.counter.value(), 1);
    QCOMPARE(SettingKeys::danHao.read(f.env.settings), QStringLiteral("1"));
    QCOMPARE(f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("10"));
    QCOMPARE(f.rows(), 1);
}

// Esc in a box saves the charge; the print question defaults to Yes and the delete question to No.
void tst_ChargeWindow::escSavesAndQuestionsHaveTheirDefaults()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("急"));
    QTest::keyClick(f.box(QStringLiteral("txtMingCheng")), Qt::Key_Escape);
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("成功保存单据，打印单据吗？"));
    QVERIFY(!f.env.prompter.last().defaultNo); // Yes prints: the usual answer
    f.button(QStringLiteral("cmdDelete"))->click();
    QVERIFY(f.env.prompter.last().text.startsWith(QStringLiteral("是否真的删除")));
    QVERIFY(f.env.prompter.last().defaultNo); // deleting is never the default
    // With no answer queued, the delete does not happen and the row stays.
    QCOMPARE(f.rows(), 1);
}

// With env.ctx.printers set to NoPrinters, Yes to printing still saves the charge first, then
// warns that the receipt was not printed.
void tst_ChargeWindow::noPrinterIsSaidAfterASave()
{
    ChargeWindowFixture f;
    NoPrinters none;
    f.env.ctx.printers = &none;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("无"));
    f.env.prompter.answerYes();
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.env.prompter.last().text, QStringLiteral("没有可用的打印机，单据未打印。"));
    QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
}

// 上一条 clears the money handed over and the change, steps back one row, stays on the first row at
// the start, and is disabled with the rest of the navigator while an edit is pending.
void tst_ChargeWindow::previousFromTheThirdShowsTheSecond()
{
    ChargeWindowFixture f;
    f.open();
    for (const char* name : { "一", "二", "三" })
        f.addCharge(QString::fromUtf8(name), QStringLiteral("1"));
    auto click = [&](const char* name) {
        QMetaObject::invokeMethod(f.window->findChild<QWidget*>(QLatin1String(name)), "click");
    };
    // Money handed over is typed while the third charge is shown.
    f.box(QStringLiteral("txtJiaoLai"))->setText(QStringLiteral("50"));
    click("dtaPrevious");
    // The money handed over for the last charge is not this one's.
    QVERIFY(f.box(QStringLiteral("txtJiaoLai"))->text().isEmpty());
    QVERIFY(f.box(QStringLiteral("txtZhaoShu"))->text().isEmpty());
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("二"));
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第2"));
    click("dtaPrevious");
    QCOMPARE(f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("一"));
    // At the first row 上一条 has nowhere to go, and the caption still reads position 1.
    click("dtaPrevious"); // nothing before the first
    QCOMPARE(f.navigatorCaption(), QStringLiteral("共:3 ；第1"));
    // While an edit is pending, nothing moves.
    f.button(QStringLiteral("cmdEdit"))->click();
    for (const char* name : { "dtaFirst", "dtaPrevious", "dtaNext", "dtaLast" })
        QVERIFY(!f.window->findChild<QWidget*>(QLatin1String(name))->isEnabled());
}

// Keyboard order, a stable layout and accessible names for every input box.
void tst_ChargeWindow::keyboardAndScreenReaders()
{
    ChargeWindowFixture f;
    f.open();
    QLineEdit* name = f.box(QStringLiteral("txtMingCheng"));
    // The name box's position relative to the window is taken before lblTip appears and compared
    // after, so showing the tip must not shift the layout.
    const QPoint before = name->mapTo(f.window.get(), QPoint());
    f.button(QStringLiteral("cmdNew"))->click();
    QVERIFY(f.window->findChild<QLabel*>(QStringLiteral("lblTip"))->isVisible());
    QCOMPARE(name->mapTo(f.window.get(), QPoint()), before); // nothing moved

    // Tab: the birth date is one stop; 合计, 找赎 and 累计 are skipped.
    f.birthDate()->setFocus();
    QTest::keyClick(f.birthDate(), Qt::Key_Tab);
    QCOMPARE(f.focusedName(), QStringLiteral("txtYiMiao"));
    // From txtItem(2) Tab reaches txtJiaoLai, and from there it never lands on the change box or
    // the running total.
    f.box(QStringLiteral("txtItem(2)"))->setFocus();
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QCOMPARE(f.focusedName(), QStringLiteral("txtJiaoLai"));
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QVERIFY(f.focusedName() != QStringLiteral("txtZhaoShu"));
    QVERIFY(f.focusedName() != QStringLiteral("txtZongJi"));

    // After the start-number command the walk goes on where it was.
    f.box(QStringLiteral("txtFuqing"))->setFocus();
    // After the start-number command, started by a mouse click with an answer queued, focus
    // returns to the box it was in before.
    f.env.prompter.answerInput(QStringLiteral("5"));
    QTest::mouseClick(f.button(QStringLiteral("cmdStart")), Qt::LeftButton);
    QCOMPARE(f.focusedName(), QStringLiteral("txtFuqing"));

    // Every box has a name a screen reader can say.
    for (QWidget* w : f.window->findChildren<QWidget*>()) {
        // The line edit inside a combo box or date box is that widget's own editor and needs no
        // name of its own.
        if (qobject_cast<QLineEdit*>(w)
            && (qobject_cast<QComboBox*>(w->parentWidget())
                || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue; // the editor inside a combo box or date box
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QDateEdit*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    // txtItem(0)'s accessible name is 挂号费, the same word the printed receipt lists for it.
    QCOMPARE(f.box(QStringLiteral("txtItem(0)"))->accessibleName(), QStringLiteral("挂号费"));
}

// typed is entered into the date box key by key; retyped, when not empty, is typed after a
// refusal; stored is the date expected in 出生日期.
void tst_ChargeWindow::birthDateTypedAsTheBoxShowsIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("retyped"); // after a refusal held the walk and the save
    QTest::addColumn<QDate>("stored");
    QTest::newRow("as the box shows it") << "2008-03-15" << "" << QDate(2008, 3, 15);
    QTest::newRow("slashes") << "2008/03/15" << "" << QDate(2008, 3, 15);
    QTest::newRow("digits only") << "20080315" << "" << QDate(2008, 3, 15);
    QTest::newRow("one-digit month and day") << "2008-3-5" << "" << QDate(2008, 3, 5);
    // With only the month typed, the day is kept from the box's date, the 15th.
    QTest::newRow("a month of one digit") << "2008-1" << "" << QDate(2008, 1, 15);
    // 30 February is refused; typing 29 completes the date.
    QTest::newRow("a day that does not exist") << "2008-02-30" << "29" << QDate(2008, 2, 29);
    // Month 13 is refused, so the month and day are typed again as 12-5.
    QTest::newRow("a month that does not exist") << "2007-13" << "12-5" << QDate(2007, 12, 5);
}

// Typed dates in various shapes must be stored as the box shows them; a refused part holds both
// the walk and the save until it is typed again.
void tst_ChargeWindow::birthDateTypedAsTheBoxShowsIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, retyped);
    QFETCH(QDate, stored);
    ChargeWindowFixture f;
    f.open();
    // One Enter starts the charge; five more pass the three names and the sex and land on the date
    // box, following the walk order.
    f.pressEnter(); // 新增
    for (int i = 0; i < 5; ++i) // the names, the sex, then the birth date
        f.pressEnter();
    QCOMPARE(f.focusedName(), QStringLiteral("dtpDate"));
    QTest::keyClicks(f.focused(), typed);
    QCOMPARE(f.focusedName(), QStringLiteral("dtpDate")); // no key left the box
    // txtYiMiao is still empty, so the walk never reached it while the date was typed.
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QString());
    if (!retyped.isEmpty()) {
        // A refused key holds the walk and the save until its part is typed again.
        f.pressEnter();
        QCOMPARE(f.focusedName(), QStringLiteral("dtpDate"));
        QTest::keyClick(f.focused(), Qt::Key_Escape);
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.focusedName(), QStringLiteral("dtpDate"));
        QTest::keyClicks(f.focused(), retyped);
    }
    f.pressEnter(); // on to 疫苗款
    QCOMPARE(f.focusedName(), QStringLiteral("txtYiMiao"));
    QTest::keyClick(f.focused(), Qt::Key_Escape); // 保存; No to printing
    QCOMPARE(f.rows(), 1);
    QCOMPARE(f.env.value(QStringLiteral("SELECT 出生日期 FROM jimian")).toDate(), stored);
    // Every amount is 0 because only the date was entered.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), 0);
}

// A birth date more than 18 years back brings a question; answered No, the charge is not saved and
// focus stays on the date box for retyping.
void tst_ChargeWindow::birthDateRetypedAfterNoToItsQuestion()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三"));
    // Focus arrives with TabFocusReason, as if reached by Tab.
    f.birthDate()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.focused(), QStringLiteral("1980-01-01"));
    QTest::keyClick(f.focused(), Qt::Key_Escape); // 保存: more than 18 years ago, No
    QVERIFY(
        f.env.prompter.last().text.contains(QStringLiteral("出生日期 1980-01-01 已是18年以前")));
    QCOMPARE(f.rows(), 0);
    QCOMPARE(f.focusedName(), QStringLiteral("dtpDate"));
    // The new date is typed from the year on, replacing the refused one.
    QTest::keyClicks(f.focused(), QStringLiteral("2007-1-1")); // typed from the year again
    QTest::keyClick(f.focused(), Qt::Key_Escape);
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT 出生日期 FROM jimian")).toDate(), QDate(2007, 1, 1));
}

// Each row names a box, its column, how the text arrives, the text, what the box shows after it
// and the value stored, or a null QVariant for NULL.
void tst_ChargeWindow::amountsStoredAsTheBoxesShowThem_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("field");
    QTest::addColumn<Arrives>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");
    // Fills the first three columns: txtYiMiao is stored in 疫苗款 and every other box used here,
    // txtItem(0), in Item1.
    const auto row = [](const char* name, const char* box) -> QTestData& {
        return QTest::newRow(name) << QString::fromLatin1(box)
                                   << (QByteArray(box) == "txtYiMiao" ? QStringLiteral("疫苗款")
                                                                      : QStringLiteral("Item1"));
    };
    const QVariant none;
    row("full-width digits in 疫苗款", "txtYiMiao") << Arrives::InputMethod << "０１２"
                                                    << "012" << QVariant(120000);
    row("full-width digits in an extra category", "txtItem(0)") << Arrives::InputMethod << "１２"
                                                                << "12" << QVariant(120000);
    // The ideographic full stop stays as text in an extra category, so only the 12 before it
    // counts: 120000.
    row("the input method's full stop in an extra category counts as text", "txtItem(0)")
        << Arrives::InputMethod << "１２。５"
        << "12。5" << QVariant(120000);
    // A fifth decimal typed is refused, leaving 0.0000, stored as 0.
    row("a fifth decimal typed", "txtYiMiao") << Arrives::Keys << "0.00005"
                                              << "0.0000" << QVariant(0);
    // A paste with a fifth decimal is refused whole, leaving the box empty and its column NULL.
    row("a fifth decimal pasted", "txtItem(0)") << Arrives::Paste << "0.00005"
                                                << "" << none;
    // A pasted or typed minus is dropped, so −12.5 is stored as 12.5, that is 125000.
    row("a minus pasted", "txtYiMiao") << Arrives::Paste << "-12.5"
                                       << "12.5" << QVariant(125000);
    row("a minus pasted in an extra category", "txtItem(0)") << Arrives::Paste << "-12.5"
                                                             << "12.5" << QVariant(125000);
    row("a minus typed in an extra category", "txtItem(0)") << Arrives::Keys << "-5"
                                                            << "5" << QVariant(50000);
}

// The amount stored must equal what the box shows after the text arrives.
void tst_ChargeWindow::amountsStoredAsTheBoxesShowThem()
{
    QFETCH(QString, boxName);
    QFETCH(QString, field);
    QFETCH(Arrives, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("张三"));
    QLineEdit* box = f.box(boxName);
    box->setFocus();
    // deliver sends the text to the box by keys, paste or input-method commit, as the row's
    // Arrives value says.
    deliver(box, how, text);
    QCOMPARE(box->text(), shown);
    QTest::keyClick(box, Qt::Key_Escape); // 保存; No to printing
    QCOMPARE(f.rows(), 1);
    const QVariant amount = f.env.value(QStringLiteral("SELECT %1 FROM jimian").arg(field));
    QCOMPARE(amount.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(amount.toLongLong(), stored.toLongLong());
    // The one amount is the whole total, so 合计 equals it; a NULL amount reads as 0 here.
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), stored.toLongLong());
    // With no amount below zero, no refund question was asked.
    QVERIFY(f.env.prompter.texts().filter(QStringLiteral("退款")).isEmpty());
}

// An amount below zero can only come from the pricing window, and saving such a charge asks once
// per save whether it is a refund.
void tst_ChargeWindow::aRefundIsAskedAboutOnce()
{
    ChargeWindowFixture f;
    // A returned item, priced from the catalogue, is the one way to a negative amount.
    CategoryAmounts returned {};
    returned[0] = Money::fromYuan(-20);
    returned[1] = Money::fromYuan(5);
    // priceVisit is replaced so that it returns the two amounts above, −20 and 5.
    f.env.ctx.windows.priceVisit = [&] { return std::optional(returned); };
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("退药"));
    QLineEdit* vaccine = f.box(QStringLiteral("txtYiMiao"));
    vaccine->setFocus();
    // Typing + in 疫苗款 brings in the priced amounts: the box shows −20 and the sum −20 + 5 = −15.
    QTest::keyClicks(vaccine, QStringLiteral("+"));
    QCOMPARE(vaccine->text(), QStringLiteral("-20"));
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("-15"));
    QTest::keyClick(vaccine, Qt::Key_End);
    // Typed at the end, .5 is appended to the amount the program wrote and keeps its minus, giving
    // −20.5.
    QTest::keyClicks(vaccine, QStringLiteral(".5")); // an edit keeps the program's minus
    QCOMPARE(vaccine->text(), QStringLiteral("-20.5"));

    // With no answer queued the refund question returns focus to 疫苗款 and saves nothing.
    f.button(QStringLiteral("cmdSave"))->click(); // No: back to the amount below zero
    const QString question = QStringLiteral("合计 -15.50 元小于零：这是一张退款单据。");
    QCOMPARE(f.env.prompter.texts().filter(question).size(), 1);
    QCOMPARE(f.rows(), 0);
    QCOMPARE(f.focusedName(), QStringLiteral("txtYiMiao"));
    f.env.prompter.answerYes();
    f.button(QStringLiteral("cmdSave"))->click();
    // The question was asked once for each of the two saves, not twice for one.
    QCOMPARE(f.env.prompter.texts().filter(question).size(), 2); // once for each save
    QCOMPARE(f.env.value(QStringLiteral("SELECT 疫苗款 FROM jimian")).toLongLong(), -205000);
    // −20.5 + 5 = −15.5 yuan, stored as −155000, with 疫苗款 as −205000.
    QCOMPARE(f.env.value(QStringLiteral("SELECT 合计 FROM jimian")).toLongLong(), -155000);
}

// A stored amount longer than a box allows is shown in full and kept through an edit, while new
// input is still cut to twelve characters.
void tst_ChargeWindow::aStoredAmountLongerThanABoxSurvivesAnEdit()
{
    ChargeWindowFixture f;
    // An old receipt brought over holds more characters than a box takes as typed.
    f.env.sql(QStringLiteral("INSERT INTO jimian (单号, 姓名, 疫苗款, 合计, 收费员) "
                             "VALUES (803150, '旧', 1234567891234, 1234567891234, 'admin')"));
    f.open();
    QLineEdit* vaccine = f.box(QStringLiteral("txtYiMiao"));
    // 1234567891234 ten-thousandths show as 123456789.1234, fourteen characters.
    QCOMPARE(vaccine->text(), QStringLiteral("123456789.1234"));
    f.button(QStringLiteral("cmdEdit"))->click();
    f.env.prompter.answerYes(); // above the desk's ceiling: kept
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.env.value(QStringLiteral("SELECT 疫苗款 FROM jimian")).toLongLong(), 1234567891234);
    // A new receipt's boxes take twelve characters again; their total is shown whole.
    f.button(QStringLiteral("cmdNew"))->click();
    vaccine->setFocus();
    QTest::keyClicks(vaccine, QStringLiteral("1234567890123"));
    // Thirteen typed digits are cut to twelve: 123456789012.
    QCOMPARE(vaccine->text(), QStringLiteral("123456789012"));
    f.box(QStringLiteral("txtItem(0)"))->setText(QStringLiteral("999999999999"));
    // 123456789012 + 999999999999 = 1123456789011, shown whole although longer than a box.
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("1123456789011"));
}

// Names pasted with control characters are stored with a space where the tab and newline were and
// nothing of the other control characters.
void tst_ChargeWindow::namesAreStoredAsPrintableText()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    deliver(f.box(QStringLiteral("txtMingCheng")), Arrives::Paste, QStringLiteral("张\t三\u0001"));
    deliver(f.box(QStringLiteral("txtFuqing")), Arrives::Paste, QStringLiteral("张\n父\a"));
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.env.value(QStringLiteral("SELECT 姓名 || '|' || 父亲姓名 FROM jimian")).toString(),
        QStringLiteral("张 三|张 父"));
}

// QTEST_MAIN builds the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_ChargeWindow)
#include "tst_ChargeWindow.moc"
