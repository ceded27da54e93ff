/*
 * Tests the input helpers of the charge form on real widgets: each test function gets a fresh
 * shown window holding a name box, a hidden box, an editable combo and a date edit, and loses it
 * afterwards. The focus helpers are checked for filling and focusing boxes that are empty or
 * unvisited. FilterKey is checked for which key codes it lets through. DateBox is checked for how
 * typed, pasted or input-method dates are read, refused and settled, and the amount and
 * printable-text validators for what they leave in a line edit. Text goes in through deliver with
 * an Arrives mode, so one table row can try keys, paste or an input method.
 */
#include "AmountValidator.h"
#include "DateBox.h"
#include "InputHelpers.h"
#include "PrintableTextValidator.h"
#include "TextArrival.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

class tst_InputHelpers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void focusIfEmpty();
    void focusIfUnvisited();
    void filterKey_data();
    void filterKey();
    void dateBoxTakesADateAsItReads_data();
    void dateBoxTakesADateAsItReads();
    void dateBoxKeys();
    void amountBoxShowsWhatCounts_data();
    void amountBoxShowsWhatCounts();
    void aMinusThereBeforeSurvivesAnEdit();
    void namesKeepPrintableText_data();
    void namesKeepPrintableText();

private:
    // Set anew by init for each test function; every widget is a child of m_window, so cleanup
    // frees them all by deleting the window.
    QWidget* m_window = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_hidden = nullptr;
    QComboBox* m_sex = nullptr;
    QDateEdit* m_date = nullptr;
};

void tst_InputHelpers::init()
{
    m_window = new QWidget;
    auto* layout = new QVBoxLayout(m_window);
    m_name = new QLineEdit(m_window);
    m_hidden = new QLineEdit(m_window);
    m_sex = new QComboBox(m_window);
    // Editable so that FocusIfUnvisited can be tried on a combo whose edit text is set directly.
    m_sex->setEditable(true);
    m_date = new QDateEdit(m_window);
    for (QWidget* w : std::initializer_list<QWidget*> { m_name, m_hidden, m_sex, m_date })
        layout->addWidget(w);
    // Hidden after it is laid out, so focusIfEmpty can check that a box that is not shown is
    // skipped.
    m_hidden->hide();
    m_window->show();
    // Focus checks such as focusWidget need an active window; the test fails here if the window is
    // not activated in time.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_InputHelpers::cleanup()
{
    // The window takes its children with it, including the DateBoxes that single tests add, so the
    // next init starts clean.
    delete m_window;
}

void tst_InputHelpers::focusIfEmpty()
{
    QVERIFY(!FocusIfEmpty(m_hidden, QStringLiteral("0"))); // a switched-off category is skipped
    QCOMPARE(m_hidden->text(), QString());

    // An empty box gets the text, has it selected and takes the focus, and the call returns true.
    QVERIFY(FocusIfEmpty(m_name, QStringLiteral(" ")));
    QCOMPARE(m_name->text(), QStringLiteral(" "));
    QCOMPARE(m_name->selectedText(), QStringLiteral(" "));
    QCOMPARE(QApplication::focusWidget(), m_name);
    QVERIFY(!FocusIfEmpty(m_name, QStringLiteral(" "))); // now it holds text

    m_name->clear();
    m_name->setEnabled(false); // cannot take the focus: filled all the same
    QVERIFY(FocusIfEmpty(m_name, QStringLiteral("0")));
    QCOMPARE(m_name->text(), QStringLiteral("0"));
}

void tst_InputHelpers::focusIfUnvisited()
{
    // Text already in the box is overwritten until the box carries the T tag that FocusIfUnvisited
    // sets; after that the text is left alone.
    m_name->setText(QStringLiteral("张三"));
    QVERIFY(FocusIfUnvisited(m_name, QStringLiteral("李四")));
    QCOMPARE(m_name->text(), QStringLiteral("李四"));
    QCOMPARE(m_name->selectedText(), QStringLiteral("李四"));
    QCOMPARE(tagOf(m_name), QStringLiteral("T"));
    QVERIFY(!FocusIfUnvisited(m_name, QStringLiteral("王五")));
    QCOMPARE(m_name->text(), QStringLiteral("李四"));

    m_sex->setEditText(QStringLiteral("男"));
    // Given empty text, the combo keeps its own edit text but still takes the focus.
    QVERIFY(FocusIfUnvisited(m_sex, {}));
    QCOMPARE(m_sex->currentText(), QStringLiteral("男"));
    QCOMPARE(QApplication::focusWidget(), m_sex);
    QVERIFY(FocusIfUnvisited(m_date, {}));
    QVERIFY(m_date->hasFocus());
    QVERIFY(!FocusIfUnvisited(m_date, {}));
    // Clearing the tag makes the date box count as unvisited again.
    setTag(m_date, {});
    QVERIFY(FocusIfUnvisited(m_date, {}));
}

void tst_InputHelpers::filterKey_data()
{
    // FilterKey returns the key when it is kept and 0 otherwise; with no set given, digits, both
    // full stops and backspace pass, and a given set is matched without regard to case.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("digit") << int('7') << QString() << true;
    QTest::newRow("full stop") << int('.') << QString() << true;
    QTest::newRow("ideographic full stop") << int(0x3002) << QString() << true;
    QTest::newRow("backspace") << 8 << QString() << true;
    QTest::newRow("minus") << int('-') << QString() << false;
    QTest::newRow("plus") << int('+') << QString() << false;
    QTest::newRow("letter") << int('a') << QString() << false;
    QTest::newRow("space") << int(' ') << QString() << false;
    QTest::newRow("enter") << 13 << QString() << false;
    QTest::newRow("full-width digit") << int(0xFF11) << QString() << false;
    QTest::newRow("letter in a given set, other case") << int('b') << QStringLiteral("AB") << true;
    QTest::newRow("digit outside a given set") << int('1') << QStringLiteral("AB") << false;
    // A negative code is refused rather than read as a character.
    QTest::newRow("nonsense code") << -5 << QString() << false;
}

void tst_InputHelpers::filterKey()
{
    QFETCH(int, key);
    QFETCH(QString, allowed);
    QFETCH(bool, kept);
    QCOMPARE(FilterKey(key, allowed), kept ? key : 0);
}

void tst_InputHelpers::dateBoxTakesADateAsItReads_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<Arrives>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // once the box is left; invalid: not looked at
    QTest::addColumn<QString>("told"); // the word under the box, empty when every key was taken
    QTest::addColumn<bool>("settles"); // false: the walk and the save wait for a retyped part
    // The shown date in most rows; parts that are not typed keep its value, so 2016-1 gives 14
    // January 2016 and 2008x gives 14 December 2008.
    const QDate today(2026, 12, 14);
    // The minimum date, which the box shows as blank through its special value text.
    const QDate blank(1900, 1, 1);
    const QDate mid(2008, 3, 15);
    const auto keys = Arrives::Keys;
    QTest::newRow("as shown") << today << keys << "2008-03-15" << mid << "" << true;
    QTest::newRow("slashes") << today << keys << "2008/03/15" << mid << "" << true;
    QTest::newRow("points") << today << keys << "2008.3.15" << mid << "" << true;
    // Without separators the digits still fill year, month and day in turn: 20080315 is 15 March
    // 2008, and 200835 reads as 5 March.
    QTest::newRow("digits only") << today << keys << "20080315" << mid << "" << true;
    QTest::newRow("one-digit month and day")
        << today << keys << "2008-3-5" << QDate(2008, 3, 5) << "" << true;
    QTest::newRow("no separators, one digit")
        << today << keys << "200835" << QDate(2008, 3, 5) << "" << true;
    QTest::newRow("separator twice")
        << today << keys << "2008--3-5" << QDate(2008, 3, 5) << "" << true;
    QTest::newRow("a month of one digit, left as it is")
        << today << keys << "2016-1" << QDate(2016, 1, 14) << "" << true;
    QTest::newRow("a day of one digit, left as it is")
        << today << keys << "2016-02-3" << QDate(2016, 2, 3) << "" << true;
    // The day 15 is already whole, so the digits 2 and 0 start the day over, and 2008-3-1520 reads
    // as 20 March.
    QTest::newRow("a digit after a whole day types the day again")
        << today << keys << "2008-3-1520" << QDate(2008, 3, 20) << "" << true;
    QTest::newRow("29 February of a leap year")
        << today << keys << "2008-2-29" << QDate(2008, 2, 29) << "" << true;
    QTest::newRow("over a blank date")
        << blank << keys << "2008-3-5" << QDate(2008, 3, 5) << "" << true;
    QTest::newRow("full-width, from an input method")
        << today << Arrives::InputMethod << "２００８－０３－１５" << mid << "" << true;
    QTest::newRow("pasted") << today << Arrives::Paste << "2008/3/5" << QDate(2008, 3, 5) << ""
                            << true;
    QTest::newRow("30 February") << today << keys << "2008-02-30" << QDate()
                                 << "没有 2008-02-30 这一天" << false;
    QTest::newRow("29 February of 2007")
        << today << keys << "2007-2-29" << QDate() << "没有 2007-02-29 这一天" << false;
    QTest::newRow("31 April")
        << today << keys << "2008-04-31" << QDate() << "没有 2008-04-31 这一天" << false;
    // The refused 30 leaves its message shown, but the retyped 29 makes a real day, so the box
    // settles on 29 February.
    QTest::newRow("a day typed again after a refusal")
        << today << keys << "2008-02-3029" << QDate(2008, 2, 29) << "没有 2008-02-30 这一天"
        << true;
    QTest::newRow("month 13") << today << keys << "200813" << QDate() << "没有 13 月" << false;
    QTest::newRow("month 0") << today << keys << "2008-0-" << QDate() << "没有 0 月" << false;
    QTest::newRow("a year short")
        << today << keys << "208-" << QDate() << "年份要写四位数字，例如 2008" << false;
    QTest::newRow("before 1900")
        << today << keys << "18" << QDate() << "出生日期不能早于 1900 年" << false;
    QTest::newRow("a stray letter")
        << today << keys << "2008x" << QDate(2008, 12, 14) << "出生日期只能输入数字和“-”" << true;
    // Pasted text that is no real day is refused as a whole: the box keeps the shown date and
    // names the pasted string.
    QTest::newRow("pasted, no such day")
        << today << Arrives::Paste << "2008-02-30" << today << "“2008-02-30”不是可用的日期"
        << true;
}

void tst_InputHelpers::dateBoxTakesADateAsItReads()
{
    QFETCH(QDate, shown);
    QFETCH(Arrives, how);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    QFETCH(bool, settles);
    auto* box = new DateBox(m_window);
    m_window->layout()->addWidget(box);
    // Every box gets the 1900 minimum shown as blank and the fixed start date that the rows are
    // written against.
    box->setMinimumDate(QDate(1900, 1, 1));
    box->setSpecialValueText(QStringLiteral(" "));
    box->setStartDate([] { return QDate(2026, 12, 14); });
    box->setDate(shown);
    box->show();
    box->setFocus(Qt::TabFocusReason);
    // Hides any tooltip left by an earlier row, so the comparison below sees only this row's
    // message.
    QToolTip::hideText();

    deliver(box, how, typed);
    QCOMPARE(QApplication::focusWidget(), box); // no key leaves the box
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), told);
    // settle tells whether what was typed makes a date; Tab then leaves the box only when it does.
    QCOMPARE(box->settle(), settles);
    QTest::keyClick(box, Qt::Key_Tab); // leaving settles what was typed, or stays
    QCOMPARE(box->hasFocus(), !settles);
    if (date.isValid())
        QCOMPARE(box->date(), date);
}

void tst_InputHelpers::dateBoxKeys()
{
    auto* box = new DateBox(m_window);
    m_window->layout()->addWidget(box);
    box->setDate(QDate(2026, 12, 14));
    box->show();
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Right); // the month, typed over
    QTest::keyClicks(box, QStringLiteral("3"));
    QTest::keyClick(box, Qt::Key_Home); // the year, typed over
    QTest::keyClicks(box, QStringLiteral("2008"));
    // Typing over one section leaves the others alone, so the day stays 14.
    QCOMPARE(box->date(), QDate(2008, 3, 14));
    // Clearing the whole text leaves no date.
    box->setMinimumDate(QDate(1900, 1, 1));
    box->setSpecialValueText(QStringLiteral(" "));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    // With the special value text set, select-all and Backspace take the box to its minimum date.
    QCOMPARE(box->date(), box->minimumDate());
    QTest::keyClick(box, Qt::Key_Tab); // one stop for the whole date
    QVERIFY(!box->hasFocus());
}

void tst_InputHelpers::amountBoxShowsWhatCounts_data()
{
    QTest::addColumn<bool>("amountsOnly");
    QTest::addColumn<Arrives>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    // Each shared row is added twice, once for each validator mode, and the mode goes into the row
    // name so that every name stays unique.
    for (const bool amountsOnly : { true, false }) {
        const char* box = amountsOnly ? "amounts only: " : "any text: ";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((box + QByteArray(name)).constData()) << amountsOnly;
        };
        row("full-width digits typed") << Arrives::InputMethod << "０１２．５"
                                       << "012.5" << false;
        row("full-width digits pasted") << Arrives::Paste << "１２"
                                        << "12" << false;
        row("fourth decimal") << Arrives::Keys << "0.0001"
                              << "0.0001" << false;
        // A fifth decimal is refused: typed key by key the text stops at four zeros, while a paste
        // of the whole text is dropped and leaves the box empty.
        row("fifth decimal typed") << Arrives::Keys << "0.00005"
                                   << "0.0000" << true;
        row("fifth decimal pasted") << Arrives::Paste << "0.00005"
                                    << "" << true;
        // With minusFromOperator false, a minus from the operator is dropped and the rest is kept.
        row("minus typed") << Arrives::Keys << "-5"
                           << "5" << false;
        row("minus pasted") << Arrives::Paste << "-12.5"
                            << "12.5" << false;
    }
    // Only the any-text mode keeps letters and a plus; a minus after a space is still dropped.
    QTest::newRow("any text: letters stay") << false << Arrives::Keys << "+abc"
                                            << "+abc" << false;
    QTest::newRow("any text: a minus after a space") << false << Arrives::Paste << " -3"
                                                     << " 3" << false;
}

void tst_InputHelpers::amountBoxShowsWhatCounts()
{
    QFETCH(bool, amountsOnly);
    QFETCH(Arrives, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    // decimals = 4 accepts a fourth decimal and refuses a fifth; refusal then gives the reason for
    // the last refusal.
    m_name->setValidator(new AmountValidator(m_name,
        { .characters = amountsOnly ? AmountValidator::Characters::AmountOnly
                                    : AmountValidator::Characters::Any,
            .minusFromOperator = false,
            .decimals = 4 }));
    bool rejected = false;
    // inputRejected sets the flag, which is then compared with the row's refused column.
    connect(m_name, &QLineEdit::inputRejected, this, [&] { rejected = true; });
    m_name->setFocus();
    deliver(m_name, how, text);
    QCOMPARE(m_name->text(), shown);
    QCOMPARE(rejected, refused);
    if (refused)
        QCOMPARE(dynamic_cast<const AmountValidator*>(m_name->validator())->refusal(),
            AmountValidator::Refusal::TooManyDecimals);
}

void tst_InputHelpers::aMinusThereBeforeSurvivesAnEdit()
{
    m_name->setValidator(new AmountValidator(m_name,
        { .characters = AmountValidator::Characters::AmountOnly, .minusFromOperator = false }));
    m_name->setFocus();
    m_name->setText(QStringLiteral("-12.5")); // the program's: a returned item priced
    QTest::keyClick(m_name, Qt::Key_0);
    // A minus set by the program, not typed, survives a key typed after it: -12.5 becomes -12.50.
    QCOMPARE(m_name->text(), QStringLiteral("-12.50"));
    m_name->selectAll();
    QTest::keyClicks(m_name, QStringLiteral("3"));
    m_name->home(false);
    QTest::keyClicks(m_name, QStringLiteral("-"));
    // Once the text is replaced by 3, a minus typed at the start is dropped, so only the program
    // can put one there.
    QCOMPARE(m_name->text(), QStringLiteral("3"));
}

void tst_InputHelpers::namesKeepPrintableText_data()
{
    QTest::addColumn<Arrives>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // Tab and line feed become spaces; other control characters and the direction mark are
    // dropped, and the closing carriage return turns into a space, as the second row shows.
    QTest::newRow("tab and line feed pasted")
        << Arrives::Paste << QStringLiteral("张\t三\n丰") << QStringLiteral("张 三 丰");
    QTest::newRow("control characters pasted")
        << Arrives::Paste << QStringLiteral("李\u0001四\a\r") << QStringLiteral("李四 ");
    QTest::newRow("a direction mark from an input method")
        << Arrives::InputMethod << QStringLiteral("王\u200F五") << QStringLiteral("王五");
    // A character outside the basic plane is kept whole, not split into its two code units.
    QTest::newRow("a character beyond the basic plane")
        << Arrives::InputMethod << QStringLiteral("吉𠮷") << QStringLiteral("吉𠮷");
    QTest::newRow("quotes and spaces")
        << Arrives::Paste << QStringLiteral("O'Brien  李") << QStringLiteral("O'Brien  李");
}

void tst_InputHelpers::namesKeepPrintableText()
{
    QFETCH(Arrives, how);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    m_name->setValidator(new PrintableTextValidator(m_name));
    m_name->setFocus();
    deliver(m_name, how, text);
    QCOMPARE(m_name->text(), kept);
}

// QTEST_MAIN creates the QApplication that the shown widgets and the focus checks need, then runs
// every slot with init and cleanup around it.
QTEST_MAIN(tst_InputHelpers)
#include "tst_InputHelpers.moc"
