/*
 * Drives the charge window together with the item catalogue and the pricing dialog, both reached
 * through a ProgramWindows built on the same context as the window. priceVisit queues a script on
 * a zero-delay timer and then presses "+" in the vaccine box, so the script runs against the
 * dialog that key opens. addLine feeds that dialog keys through whichever widget holds focus. The
 * first test follows priced lines from the dialog into every amount box, across a second showing
 * and a cancel, and on into the jimian table. The second test checks which category the catalogue
 * opens on.
 */
#include "../charge/ChargeWindowFixture.h"
#include "ItemFixture.h"
#include "ProgramWindows.h"
#include "WindowDriver.h"
#include "fJMHuaJia.h"
#include "fXiangMu.h"

#include <QTimer>

// The charge window with the catalogue and the pricing dialog wired as in the program.
class tst_ChargeWithItems : public QObject {
    Q_OBJECT

private slots:
    void plusPricesTheVisitIntoEveryBox();
    void catalogueOpensForTheFocusedCategory();
};

namespace {

// Types "+" into the vaccine box and runs the script in the pricing dialog it opens.
void priceVisit(
    ChargeWindowFixture& f, ProgramWindows& windows, const std::function<void(fJMHuaJia&)>& script)
{
    // Queued before the key press so that it runs from the event loop once "+" has opened the
    // dialog, not before the dialog exists.
    QTimer::singleShot(0, [&] {
        fJMHuaJia* dialog = windows.pricingDialog();
        QVERIFY(dialog && dialog->isVisible());
        // WindowDriver acts on the focused widget, so the dialog must be the active window before
        // the script types. If activation fails the test only warns, and the script's own checks
        // are left to fail.
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the pricing dialog did not become active");
        script(*dialog);
        // Rejected when the script left the dialog open, so a script that stops early still closes
        // it.
        if (dialog->isVisible())
            dialog->reject();
    });
    QLineEdit* vaccine = f.box(QStringLiteral("txtYiMiao"));
    vaccine->setFocus();
    QTest::keyClick(vaccine, Qt::Key_Plus);
    // Hands activation back to the charge window so that later box reads and Enter presses reach
    // it.
    QApplication::setActiveWindow(f.window.get());
}

// Adds one priced line by keystrokes: the search text, then three Returns that must leave focus on
// the quantity field, then the quantity and a Return to take it. Every script depends on this
// focus order in the dialog.
void addLine(const char* search, const char* quantity)
{
    using namespace WindowDriver;
    QTest::keyClicks(focused(), QLatin1String(search));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QTest::keyClicks(focused(), QLatin1String(quantity));
    press(Qt::Key_Return);
}

} // namespace

void tst_ChargeWithItems::plusPricesTheVisitIntoEveryBox()
{
    ChargeWindowFixture f;
    addSampleItems(f.env);
    ProgramWindows windows(f.env.ctx);
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("王小明"));
    f.box(QStringLiteral("txtJiMianJing"))->setText(QStringLiteral("99"));
    priceVisit(f, windows, [](fJMHuaJia&) {
        addLine("kqb", "2");
        addLine("amxljn", "1");
        // Escape leaves the dialog with its lines applied to the boxes, unlike the cancel button
        // used further down.
        WindowDriver::press(Qt::Key_Escape);
    });
    QStringList boxes;
    for (const char* name : { "txtYiMiao", "txtJiMianJing", "txtQiTa", "txtItem(0)", "txtItem(8)" })
        boxes << f.box(QLatin1String(name))->text();
    // Every box is rewritten from the lines. 计免金, typed as 99, becomes 0 because no line falls in
    // it, and the sum is 520 + 8.8 = 528.8.
    QCOMPARE(boxes, (QStringList { "520", "0", "8.8", "0", "0" }));
    QCOMPARE(f.box(QStringLiteral("txtSUM"))->text(), QStringLiteral("528.8"));
    QVERIFY(!f.label(QStringLiteral("lblSUM")).isEmpty());

    // The lines stay while the charge is entered: a second showing adds to them.
    priceVisit(f, windows, [](fJMHuaJia&) {
        addLine("kjm", "1");
        WindowDriver::press(Qt::Key_Escape);
    });
    // The kept lines plus the new one give 545, so the kjm line adds 25 to the earlier 520.
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QStringLiteral("545"));
    // Leaving without finishing changes nothing.
    priceVisit(f, windows, [](fJMHuaJia& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    QCOMPARE(f.box(QStringLiteral("txtYiMiao"))->text(), QStringLiteral("545"));

    // Enter moves through the entry fields until the window leaves adding mode. The cap of 30 ends
    // the loop if it never does.
    for (int i = 0; i < 30 && f.window->mode() == fJM::Mode::Adding; ++i)
        f.pressEnter();
    // The table keeps amounts in ten-thousandths of a yuan, joined here by '|': 545 is 5450000,
    // 8.8 is 88000, and the total 553.8 is 5538000.
    QCOMPARE(
        f.env.value(QStringLiteral("SELECT 疫苗款||'|'||其它||'|'||合计 FROM jimian")).toString(),
        QStringLiteral("5450000|88000|5538000"));

    // A new charge starts without lines; closing the charge window forgets the dialog.
    f.button(QStringLiteral("cmdNew"))->click();
    // The dialog outlives a finished charge, but cmdNew empties its lines.
    QCOMPARE(windows.pricingDialog()->lines().rowCount(), 0);
    f.button(QStringLiteral("cmdCancel"))->click();
    f.window->close();
    // Once the charge window is closed, ProgramWindows holds no pricing dialog.
    QCOMPARE(windows.pricingDialog(), nullptr);
}

void tst_ChargeWithItems::catalogueOpensForTheFocusedCategory()
{
    ChargeWindowFixture f;
    addSampleItems(f.env);
    ProgramWindows windows(f.env.ctx);
    f.open();
    QPushButton* catalogue = f.button(QStringLiteral("cmdYiJu"));
    QVERIFY(catalogue->isEnabled());
    catalogue->click();
    fXiangMu* window = windows.catalogueWindow();
    QVERIFY(window && window->isVisible());
    // Opened before any charge is started, the catalogue has an empty query tag.
    QVERIFY(window->sQueryTag.isEmpty());

    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtQiTa"))->setFocus();
    catalogue->click();
    // A second click reuses the same catalogue window and retags it with the category of the
    // focused box, here 其它.
    QCOMPARE(windows.catalogueWindow(), window);
    QCOMPARE(window->sQueryTag, QStringLiteral("其它"));

    QLineEdit* registration = f.box(QStringLiteral("txtItem(0)"));
    registration->setFocus();
    // Double-clicking the first extra-slot box also opens the catalogue, this time on 挂号费, for
    // which the sample data has one item.
    QTest::mouseDClick(registration, Qt::LeftButton);
    QCOMPARE(window->sQueryTag, QStringLiteral("挂号费"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("dtaCaption"))->text(),
        QStringLiteral("挂号费共有:1 条记录; 第 1 条"));
}

QTEST_MAIN(tst_ChargeWithItems)
#include "tst_ChargeWithItems.moc"
