/*
 * Drives the pricing dialog through scripted key presses and mouse clicks, then checks the
 * per-category totals the dialog hands back. PricingFixture loads the sample catalogue and builds
 * the dialog. Its run() queues a script on the event loop, shows the dialog modally through
 * price() and returns whatever optional totals that call yields once the dialog is closed or
 * cancelled. The helpers find child widgets by object name and dereference them straight away, so
 * a renamed widget turns into a null pointer. The totals are indexed the way the tree lists its
 * categories, for example 0 for 疫苗款, 5 for 其它, 6 for 挂号费 and 7 for 材料费.
 */
#include "ItemFixture.h"
#include "ModelTester.h"
#include "WindowDriver.h"
#include "fJMHuaJia.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace WindowDriver;

// The pricing dialog on the sample catalogue, shown the way the charge window shows it.
struct PricingFixture {
    // Items are added before the dialog exists. Both views' models then go to watchModel before
    // any script runs, so every change a script causes reaches the model checker.
    PricingFixture()
    {
        addSampleItems(env);
        dialog = std::make_unique<fJMHuaJia>(env.ctx);
        watchModel(found()->model());
        watchModel(lines()->model());
    }

    // Shows the dialog modally and runs the script in it; a dialog the script leaves open
    // is cancelled, so a failed check never hangs the test.
    std::optional<CategoryAmounts> run(const std::function<void()>& script)
    {
        // A zero-delay timer fires only once the modal loop inside price() is running, so the
        // script acts on a dialog that is already shown. Using the dialog as the timer's context
        // drops the call if the dialog is gone first. Capturing by reference is sound because
        // run() does not return before price() does.
        QTimer::singleShot(0, dialog.get(), [&] {
            QApplication::setActiveWindow(dialog.get());
            // If activation times out, the script still runs after a warning. Keys may then land
            // elsewhere, and the checks fail instead of stalling.
            if (!QTest::qWaitForWindowActive(dialog.get()))
                qWarning("the pricing dialog did not become active");
            // A failing QCOMPARE or QVERIFY returns from this lambda early and leaves the dialog
            // open. The visibility check below then rejects it, so price() comes back.
            script();
            if (dialog->isVisible())
                dialog->reject();
        });
        // Blocks until the dialog closes. Esc or OK yield totals; Cancel or a reject yield
        // std::nullopt, as the tests below expect.
        return dialog->price();
    }

    // Each finder returns null when no child of that type carries the name.
    QLineEdit* box(const char* name) const { return dialog->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(name); }
    QListView* dropList() const { return dialog->findChild<QListView*>("Lst"); }
    QTreeView* found() const { return dialog->findChild<QTreeView*>("LvwFind"); }
    QTreeView* lines() const { return dialog->findChild<QTreeView*>("lvw"); }
    QTreeWidget* tree() const { return dialog->findChild<QTreeWidget*>("tvTreeView"); }
    // Reads column 0 of every found row, the item numbers, in model order. The list is empty when
    // the search matched nothing.
    QStringList foundNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < found()->model()->rowCount(); ++row)
            numbers << found()->model()->index(row, 0).data().toString();
        return numbers;
    }
    QString dropSelection() const
    {
        // Only the first selected index counts. An empty string means no choice is made, which
        // several checks rely on.
        const QModelIndexList selected = dropList()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : selected.first().data().toString();
    }
    // Returns every cell of one line in column order: number, name, price, unit, quantity, amount
    // and category, as the first test's expected row shows.
    QStringList line(int row) const
    {
        QStringList cells;
        for (int column = 0; column < lines()->model()->columnCount(); ++column)
            cells << lines()->model()->index(row, column).data().toString();
        return cells;
    }
    // Types into whichever widget has focus at that moment, so the caller must put the focus where
    // the keys belong.
    void type(const char* keys) { QTest::keyClicks(focused(), QLatin1String(keys)); }
    // Search, price, quantity, add: the four Enters of one line.
    void addLine(const char* search, const char* price, const char* quantity)
    {
        box("txtEnter")->setFocus();
        // Selecting the old text first makes the typed search replace it instead of being appended
        // to it.
        box("txtEnter")->selectAll();
        type(search);
        // The first Enter searches. The second takes the chosen entry and moves to the price box
        // with its text selected.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        // An empty string keeps the item's own price, because the selected text is only replaced
        // when something is typed. The quantity works the same way, and its default is 1.
        if (*price)
            type(price);
        press(Qt::Key_Return);
        if (*quantity)
            type(quantity);
        // The fourth Enter adds the line and puts the focus back in the search box.
        press(Qt::Key_Return);
    }

    // Declared before dialog, so it is built first and outlives the dialog, which holds env.ctx.
    CoreTestEnvironment env;
    std::unique_ptr<fJMHuaJia> dialog;
};

class tst_Pricing : public QObject {
    Q_OBJECT

private slots:
    void fourEntersPerLineAndEscFinishes();
    void searchWhileTypingAndChoosingWithArrows();
    void priceAndQuantityRules();
    void amountsThatWouldNotFitAreRefused();
    void spaceTreeAndFoundList();
    void removeCancelAndNoLines();
    void renamedCategoryAndDeletedItem();
};

void tst_Pricing::fourEntersPerLineAndEscFinishes()
{
    PricingFixture f;
    const auto totals = f.run([&] {
        QCOMPARE(f.dialog->windowTitle(),
            QStringLiteral("处方划价(空格键:光标返回输入框；ESC完成划价）"));
        QCOMPARE(focusedName(), QStringLiteral("txtEnter"));
        QVERIFY(!f.button("cmdAdd")->isEnabled());
        QVERIFY(!f.dropList()->isVisible());
        // Every line edit and item view, header views excepted, must carry an accessible name. The
        // widget's object name is the failure message.
        for (QWidget* w : f.dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w)
                || (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QHeaderView*>(w)))
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }

        f.type("kqb");
        press(Qt::Key_Return); // search
        QVERIFY(f.dropList()->isVisible());
        QCOMPARE(focusedName(), QStringLiteral("Lst"));
        QCOMPARE(f.dropSelection(), QStringLiteral("狂犬病疫苗"));
        QCOMPARE(f.box("txtEnter")->text(), QStringLiteral("狂犬病疫苗"));
        QCOMPARE(f.box("txtJiaGe")->text(), QStringLiteral("260"));
        QCOMPARE(f.found()->currentIndex().row(), 0);
        QVERIFY(f.button("cmdAdd")->isEnabled());

        press(Qt::Key_Return); // the price
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        QCOMPARE(f.box("txtJiaGe")->selectedText(), QStringLiteral("260"));
        press(Qt::Key_Return); // the quantity
        QCOMPARE(focusedName(), QStringLiteral("txtNum"));
        QCOMPARE(f.box("txtNum")->selectedText(), QStringLiteral("1"));
        f.type("2");
        press(Qt::Key_Return); // the line
        // The amount is 260 × 2 = 520.00.
        QCOMPARE(
            f.line(0), (QStringList { "12", "狂犬病疫苗", "260", "支", "2", "520.00", "疫苗款" }));
        QVERIFY(!f.dropList()->isVisible());
        QVERIFY(!f.button("cmdAdd")->isEnabled());
        QCOMPARE(focusedName(), QStringLiteral("txtEnter"));
        QCOMPARE(f.box("txtEnter")->selectedText(), QStringLiteral("狂犬病疫苗"));

        // The drop list keeps its choice: Enter again adds the same item again.
        press(Qt::Key_Return);
        // A single Enter from the search box, while the drop list still holds its choice, skips
        // the search and lands in the price box. A price of 250 with the default quantity 1 gives
        // 250.00.
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        f.type("250");
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(f.line(1).at(5), QStringLiteral("250.00"));

        f.addLine("amxljn", "", "3"); // 其它
        f.addLine("Z_1", "5", ""); // 材料费, a price typed where there was none
        QCOMPARE(f.lines()->model()->rowCount(), 4);
        press(Qt::Key_Escape);
    });
    QVERIFY(totals);
    // 疫苗款 is 520 + 250 = 770, and 材料费 is 5 × 1. 其它 is three of amxljn, 26.40, in units where 10000
    // make one yuan; the −12.5 of a later test is written as fromUnits(-125000).
    CategoryAmounts expected {};
    expected[0] = Money::fromYuan(770);
    expected[5] = Money::fromUnits(264000);
    expected[7] = Money::fromYuan(5);
    QCOMPARE(*totals, expected);
    QVERIFY(!f.dialog->isVisible());
}

void tst_Pricing::searchWhileTypingAndChoosingWithArrows()
{
    PricingFixture f;
    f.run([&] {
        f.type("y");
        QVERIFY(f.foundNumbers().isEmpty());
        f.type("g"); // "yg" is a number
        QCOMPARE(f.foundNumbers(), QStringList { "yg" });
        QVERIFY(!f.dropList()->isVisible()); // shows from the next key on
        QCOMPARE(f.dropSelection(), QString());
        press(Qt::Key_Backspace); // no search: the list stays
        QVERIFY(f.dropList()->isVisible());
        QCOMPARE(f.foundNumbers(), QStringList { "yg" });

        f.box("txtEnter")->clear();
        commit(QStringLiteral("乙肝")); // an input method: searched at once
        QCOMPARE(f.foundNumbers(), (QStringList { "1", "yg" }));
        QCOMPARE(f.dropSelection(), QString());

        press(Qt::Key_Down); // into the drop list, onto its first entry
        QCOMPARE(focusedName(), QStringLiteral("Lst"));
        QCOMPARE(f.dropSelection(), QStringLiteral("乙肝疫苗(10μg)"));
        QCOMPARE(f.box("txtJiaGe")->text(), QStringLiteral("12.5"));
        press(Qt::Key_Down);
        QCOMPARE(f.dropSelection(), QStringLiteral("乙肝免疫球蛋白"));
        QCOMPARE(f.box("txtJiaGe")->text(), QStringLiteral("180"));
        QCOMPARE(f.box("txtEnter")->text(), QStringLiteral("乙肝免疫球蛋白"));
        QCOMPARE(f.found()->currentIndex().row(), 1);

        // Typing again searches anew and drops the choice; Enter then searches.
        f.box("txtEnter")->setFocus();
        f.box("txtEnter")->clear();
        // The percent sign is matched as an ordinary character, so only X5 comes back.
        f.type("50%");
        QCOMPARE(f.foundNumbers(), QStringList { "X5" });
        QCOMPARE(f.dropSelection(), QString());
        f.box("txtEnter")->clear();
        f.type("O'B"); // a quote is searched for, not a fault
        QCOMPARE(f.foundNumbers(), QStringList { "Q1" });
        f.box("txtEnter")->clear();
        // The asterisks still narrow the search to A100, and the Enter that follows also chooses
        // it in the drop list.
        f.type("*mx*");
        press(Qt::Key_Return);
        QCOMPARE(f.foundNumbers(), QStringList { "A100" });
        QCOMPARE(f.dropSelection(), QStringLiteral("阿莫西林胶囊"));
    });
}

void tst_Pricing::priceAndQuantityRules()
{
    PricingFixture f;
    const auto totals = f.run([&] {
        f.type("Q1"); // its price is 0
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        // With a price of 0, Enter in the price box never moves on, however often it is pressed.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        f.type("abc"); // text is 0 as well
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        f.box("txtJiaGe")->selectAll();
        commit(QStringLiteral("５")); // full-width, from an input method: the digit it is
        QCOMPARE(f.box("txtJiaGe")->text(), QStringLiteral("5"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txtNum"));
        f.type("0");
        press(Qt::Key_Return); // a quantity of 0 becomes 1
        QCOMPARE(focusedName(), QStringLiteral("txtNum"));
        QCOMPARE(f.box("txtNum")->selectedText(), QStringLiteral("1"));
        press(Qt::Key_Return);
        // mid(2, 4) takes price, unit, quantity and amount: 5 × 1 = 5.00, filed under 挂号费.
        QCOMPARE(f.line(0).mid(2, 4), (QStringList { "5", "支", "1", "5.00" }));

        f.addLine("1", "", "3"); // 3 × 12.5
        QCOMPARE(f.line(1).at(5), QStringLiteral("37.50"));
        f.addLine("kjm", "", "-2"); // a return: a negative line
        // Item kjm costs 25 here, so −2 × 25 = −50.00.
        QCOMPARE(f.line(2).at(5), QStringLiteral("-50.00"));
        // Ten lines of 0.1 at quantity 1 must add up to exactly 1 in 其它.
        for (int i = 0; i < 10; ++i)
            f.addLine("X5", "0.1", "");
        press(Qt::Key_Escape);
    });
    QVERIFY(totals);
    QCOMPARE((*totals)[0], Money::fromUnits(-125000)); // 37.5 − 50
    QCOMPARE((*totals)[5], Money::fromYuan(1)); // ten lines of 0.1
    QCOMPARE((*totals)[6], Money::fromYuan(5)); // 挂号费
}

void tst_Pricing::amountsThatWouldNotFitAreRefused()
{
    PricingFixture f;
    const auto totals = f.run([&] {
        // Thirteen digits already make the line's amount too long. The line is refused with a
        // warning and the focus stays on the price.
        f.addLine("X5", "1234567890123", "");
        QCOMPARE(f.env.prompter.last().text,
            QStringLiteral("金额太大，超出收费项目框的长度，此项目不能加入划价！"));
        QCOMPARE(f.env.prompter.last().icon, PromptIcon::Warning);
        QCOMPARE(f.lines()->model()->rowCount(), 0);
        QCOMPARE(focusedName(), QStringLiteral("txtJiaGe"));
        f.box("txtJiaGe")->selectAll();
        // Twelve nines fit, so the line goes in and 其它 reaches 999999999999.
        f.type("999999999999");
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(f.lines()->model()->rowCount(), 1);
        f.addLine("A100", "1", ""); // 其它 as well: its total would be 13 characters
        QCOMPARE(f.lines()->model()->rowCount(), 1);
        f.addLine("1", "1", ""); // 疫苗款
        QCOMPARE(f.lines()->model()->rowCount(), 2);
        // Both refusals count as messages: the 13-digit price and the 其它 total that would
        // overflow.
        QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Message), 2);

        // A return keeps the 其它 total short; taking it away again would not.
        f.addLine("A100", "1", "-5");
        // After the −5 line, 其它 is 999999999994, and +5 brings it back to 999999999999. That is
        // twelve characters, so both lines go in and there are four rows.
        f.addLine("A100", "5", "");
        QCOMPARE(f.lines()->model()->rowCount(), 4);
        // Row 2 is the −5 line. Removing it raises 其它 to 1000000000004, thirteen characters, so
        // Esc is refused.
        const QRect refund = f.lines()->visualRect(f.lines()->model()->index(2, 0));
        QTest::mouseClick(f.lines()->viewport(), Qt::LeftButton, {}, refund.center());
        f.button("cmdRemove")->click();
        press(Qt::Key_Escape);
        QCOMPARE(f.env.prompter.last().text,
            QStringLiteral("合计金额太大，超出收费项目框的长度，请移除部分已划价项目！"));
        QVERIFY(f.dialog->isVisible());
    });
    // The script ends with the dialog still open, so run() rejects it and no totals come back.
    QCOMPARE(totals, std::nullopt);
}

void tst_Pricing::spaceTreeAndFoundList()
{
    PricingFixture f;
    f.run([&] {
        QTreeWidgetItem* root = f.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("药品及收费项目"));
        QStringList categories;
        for (int i = 0; i < root->childCount(); ++i)
            categories << root->child(i)->text(0);
        QCOMPARE(categories,
            (QStringList { "疫苗款", "计免金", "妇幼金", "接种证", "出生证明", "其它", "挂号费",
                "材料费", "体检费" }));
        // 疫苗款 holds four items in the sample catalogue.
        QCOMPARE(root->child(0)->childCount(), 4);

        // Choosing an item highlights its node; the one before goes back to normal.
        f.type("kjm");
        press(Qt::Key_Return);
        // 卡介苗 is the second child of 疫苗款, the item that kjm finds.
        QTreeWidgetItem* bcg = root->child(0)->child(1);
        QCOMPARE(bcg->text(0), QStringLiteral("卡介苗"));
        QCOMPARE(bcg->background(0).color(), QColor(Qt::yellow));
        QCOMPARE(bcg->foreground(0).color(), QColor(Qt::blue));
        QVERIFY(bcg->font(0).bold());
        QVERIFY(root->child(0)->isExpanded());

        // A click on a node searches for it, so the next Enter takes the clicked item.
        QTreeWidgetItem* glucose = root->child(5)->child(1);
        QCOMPARE(glucose->text(0), QStringLiteral("50%葡萄糖"));
        // The 其它 node is expanded first so the glucose item has an on-screen rectangle to click.
        root->child(5)->setExpanded(true);
        const QRect node = f.tree()->visualItemRect(glucose);
        QTest::mouseClick(f.tree()->viewport(), Qt::LeftButton, {}, node.center());
        QCOMPARE(f.box("txtEnter")->text(), QStringLiteral("50%葡萄糖"));
        QCOMPARE(f.dropSelection(), QStringLiteral("50%葡萄糖"));
        QVERIFY(glucose->font(0).bold());
        QVERIFY(!bcg->font(0).bold());
        // The old node loses its background role altogether; it does not get a white brush
        // instead.
        QCOMPARE(bcg->data(0, Qt::BackgroundRole), QVariant());

        // Space anywhere but the input box returns there with the text selected.
        f.tree()->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(focusedName(), QStringLiteral("txtEnter"));
        QCOMPARE(f.box("txtEnter")->selectedText(), QStringLiteral("50%葡萄糖"));
        f.box("txtJiaGe")->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(focusedName(), QStringLiteral("txtEnter"));
        // The space went nowhere: the price box is left without a blank.
        QVERIFY(!f.box("txtJiaGe")->text().contains(u' '));
        // In the input box a blank is typed like any character.
        f.box("txtEnter")->setText(QStringLiteral("a"));
        // end(false) moves the cursor to the end without selecting, so the typed space is
        // appended.
        f.box("txtEnter")->end(false);
        press(Qt::Key_Space);
        QCOMPARE(f.box("txtEnter")->text(), QStringLiteral("a "));

        // A click on a found row chooses it.
        f.box("txtEnter")->setText(QStringLiteral("乙肝"));
        f.box("txtEnter")->setFocus();
        press(Qt::Key_F5); // any key searches
        QCOMPARE(f.foundNumbers(), (QStringList { "1", "yg" }));
        // Column 1 of row 1 is clicked; a click on any cell of a found row chooses that row.
        const QRect second = f.found()->visualRect(f.found()->model()->index(1, 1));
        QTest::mouseClick(f.found()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(f.dropSelection(), QStringLiteral("乙肝免疫球蛋白"));
        QCOMPARE(f.box("txtJiaGe")->text(), QStringLiteral("180"));
    });
}

void tst_Pricing::removeCancelAndNoLines()
{
    PricingFixture f;
    auto totals = f.run([&] {
        press(Qt::Key_Return); // nothing typed: nothing happens
        QCOMPARE(focusedName(), QStringLiteral("txtEnter"));
        f.addLine("kjm", "", "");
        f.addLine("1", "", "");
        // Remove stays disabled until a line is selected.
        QVERIFY(!f.button("cmdRemove")->isEnabled());
        const QRect first = f.lines()->visualRect(f.lines()->model()->index(0, 0));
        QTest::mouseClick(f.lines()->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(f.button("cmdRemove")->isEnabled());
        f.button("cmdRemove")->click();
        QVERIFY(!f.button("cmdRemove")->isEnabled());
        // Item 1 is the line left after removing the kjm line.
        QCOMPARE(f.line(0).at(0), QStringLiteral("1"));
        f.button("cmdCancel")->click();
    });
    QCOMPARE(totals, std::nullopt);
    QCOMPARE(f.dialog->lines().rowCount(), 1); // the lines stay for the next showing

    totals = f.run([&] { press(Qt::Key_Escape); });
    QVERIFY(totals);
    // The kept line of item 1, at 12.5, is the whole of 疫苗款.
    QCOMPARE((*totals)[0], Money::fromUnits(125000));
    f.dialog->clearLines();
    totals = f.run([&] { f.button("cmdOk")->click(); });
    // After clearLines, OK returns totals instead of nullopt, and every one of them is zero.
    QCOMPARE(totals, CategoryAmounts {});
}

void tst_Pricing::renamedCategoryAndDeletedItem()
{
    PricingFixture f;
    const auto totals = f.run([&] {
        f.addLine("Q1", "6", ""); // filed under 挂号费
        f.addLine("kqb", "", "");
        // Meanwhile the category is renamed and the item deleted elsewhere.
        f.env.sql(QStringLiteral("UPDATE Item SET 项目名称 = '诊查费' WHERE Item = 'Item1'"));
        // Item 12 is 狂犬病疫苗, the number shown in the first test's line.
        f.env.sql(QStringLiteral("DELETE FROM XiangMu WHERE 编号 = '12'"));
        // Its node is still in the tree; a click finds nothing and adds nothing.
        QTreeWidgetItem* rabies = f.tree()->topLevelItem(0)->child(0)->child(3);
        QCOMPARE(rabies->text(0), QStringLiteral("狂犬病疫苗"));
        const QRect node = f.tree()->visualItemRect(rabies);
        QTest::mouseClick(f.tree()->viewport(), Qt::LeftButton, {}, node.center());
        QVERIFY(f.foundNumbers().isEmpty());
        QVERIFY(f.dropList()->isVisible());
        // The drop list is shown but empty, so Enter has nothing to take and no third line
        // appears.
        press(Qt::Key_Return);
        QCOMPARE(f.lines()->model()->rowCount(), 2);
        press(Qt::Key_Escape);
    });
    QVERIFY(totals);
    QCOMPARE((*totals)[0], Money::fromYuan(260)); // the line of the deleted item still counts
    QCOMPARE((*totals)[5], Money::fromYuan(6)); // 挂号费 is no category any more: 其它
    // Nothing is left under 挂号费 once its category name no longer matches.
    QCOMPARE((*totals)[6], Money());
}

QTEST_MAIN(tst_Pricing)
#include "tst_Pricing.moc"
