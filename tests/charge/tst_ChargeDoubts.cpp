// Values that are possible but most likely typed wrong: told and marked, asked about once on
// save, never refused; and the change due in red while less was handed over than the total.
#include "ChargeDoubts.h"
#include "ChargeWindowFixture.h"
#include "SettingKeys.h"

// Each test builds its own environment or window fixture, so settings and prompter answers start
// empty.
class tst_ChargeDoubts : public QObject {
    Q_OBJECT

private slots:
    void doubtsOfACharge_data();
    void doubtsOfACharge();
    void ceilingFromTheOptions_data();
    void ceilingFromTheOptions();
    void saveAsksOnceAndNoGoesBackToTheBox_data();
    void saveAsksOnceAndNoGoesBackToTheBox();
    void changeDueIsRedWhileShort();
};

void tst_ChargeDoubts::doubtsOfACharge_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<qint64>("vaccineYuan");
    QTest::addColumn<QStringList>("texts");
    // The collection day and a ceiling of 10000 yuan are passed straight to ChargeDoubts::of. The
    // rows test both sides of each limit: exactly 18 years and a ceiling equal to the amount raise
    // nothing, while one day or one yuan past either limit does.
    const QDate today(2008, 3, 15);
    QTest::newRow("nothing odd") << QDate(2007, 3, 15) << qint64(120) << QStringList();
    QTest::newRow("born today") << today << qint64(0) << QStringList();
    QTest::newRow("no birth date") << QDate() << qint64(0) << QStringList();
    QTest::newRow("born tomorrow")
        << today.addDays(1) << qint64(0)
        << QStringList { QStringLiteral("出生日期 2008-03-16 在收费日期 2008-03-15 之后。") };
    QTest::newRow("exactly 18 years") << QDate(1990, 3, 15) << qint64(0) << QStringList();
    QTest::newRow("a day over 18 years")
        << QDate(1990, 3, 14) << qint64(0)
        << QStringList { QStringLiteral("出生日期 1990-03-14 已是18年以前。") };
    QTest::newRow("at the ceiling") << QDate() << qint64(10000) << QStringList();
    QTest::newRow("above the ceiling")
        << QDate() << qint64(10001)
        << QStringList { QStringLiteral("疫苗款 10001.00 元超过了 10000 元。") };
    // When both doubts apply, the birth date comes first and the fee second, matching the order of
    // the boxes.
    QTest::newRow("both, in the boxes' order")
        << QDate(2009, 1, 1) << qint64(250000)
        << QStringList { QStringLiteral("出生日期 2009-01-01 在收费日期 2008-03-15 之后。"),
               QStringLiteral("疫苗款 250000.00 元超过了 10000 元。") };
    QTest::newRow("a refund")
        << QDate() << qint64(-20)
        << QStringList { QStringLiteral("合计 -20.00 元小于零：这是一张退款单据。") };
}

void tst_ChargeDoubts::doubtsOfACharge()
{
    QFETCH(QDate, birth);
    QFETCH(qint64, vaccineYuan);
    QFETCH(QStringList, texts);
    ChargeRecord record;
    record.birthDate = birth;
    // The vaccine fee and the total are set to one value, so a negative fee also makes the total
    // negative and brings out the refund text.
    record.amounts[0] = record.total = Money::fromYuan(vaccineYuan);
    // The names list supplies the label used in the fee text for amount 0.
    QStringList names { QStringLiteral("疫苗款") };
    const QList<ChargeDoubt> doubts
        = ChargeDoubts::of(record, QDate(2008, 3, 15), Money::fromYuan(10000), names);
    QStringList found;
    for (const ChargeDoubt& doubt : doubts)
        found << doubt.text;
    QCOMPARE(found, texts);
}

void tst_ChargeDoubts::ceilingFromTheOptions_data()
{
    QTest::addColumn<QString>("stored"); // "-": nothing stored
    QTest::addColumn<qint64>("yuan");
    QTest::newRow("nothing stored") << "-" << qint64(10000);
    QTest::newRow("set") << "500" << qint64(500);
    QTest::newRow("no amount") << "abc" << qint64(10000);
    // Only a stored positive number replaces the default: nothing stored, text that is not a
    // number, zero and a negative amount all give 10000.
    QTest::newRow("zero") << "0" << qint64(10000);
    QTest::newRow("negative") << "-5" << qint64(10000);
}

void tst_ChargeDoubts::ceilingFromTheOptions()
{
    QFETCH(QString, stored);
    QFETCH(qint64, yuan);
    TestEnvironment env;
    if (stored != QStringLiteral("-"))
        SettingKeys::amountCeiling.write(env.settings, stored);
    QCOMPARE(ChargeDoubts::ceiling(env.settings), Money::fromYuan(yuan));
}

void tst_ChargeDoubts::saveAsksOnceAndNoGoesBackToTheBox_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes saves") << true;
    QTest::newRow("no goes back") << false;
}

void tst_ChargeDoubts::saveAsksOnceAndNoGoesBackToTheBox()
{
    QFETCH(bool, answer);
    ChargeWindowFixture f;
    SettingKeys::amountCeiling.write(f.env.settings, QStringLiteral("500"));
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("王小明"));
    QLineEdit* vaccine = f.box(QStringLiteral("txtYiMiao"));
    const QColor plain = vaccine->palette().color(QPalette::Active, QPalette::Base);
    // With the ceiling at 500 and 5000 typed, the box's Base colour changes as soon as the text is
    // set, before any save.
    vaccine->setText(QStringLiteral("5000"));
    // Marked as it is typed.
    QVERIFY(vaccine->palette().color(QPalette::Active, QPalette::Base) != plain);
    // Answers are used in order. The first answers the doubt question and the queued No answers
    // the print question, which is only asked when the save goes ahead.
    f.env.prompter.answers.push_back(answer);
    f.env.prompter.answerNo(); // not printed
    f.button(QStringLiteral("cmdSave"))->click();
    // Yes brings two questions, the doubt and the print. No stops after the doubt, leaving no row,
    // the window still adding, and focus back on the vaccine box with its text selected.
    QCOMPARE(f.env.prompter.count(ScriptedPrompter::Prompt::Kind::Question), answer ? 2 : 1);
    const ScriptedPrompter::Prompt asked = f.env.prompter.prompts.front();
    QCOMPARE(asked.text,
        QStringLiteral("疫苗款 5000.00 元超过了 500 元。\n\n确实要保存吗？选“否”回去修改。"));
    // The doubt question defaults to No, so a stray Enter does not save the suspicious value.
    QVERIFY(asked.defaultNo);
    QCOMPARE(f.rows(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(f.window->mode(), fJM::Mode::Browse);
        QCOMPARE(vaccine->palette().color(QPalette::Active, QPalette::Base), plain); // unmarked
    } else {
        QCOMPARE(f.window->mode(), fJM::Mode::Adding);
        QCOMPARE(f.focusedName(), QStringLiteral("txtYiMiao"));
        QCOMPARE(vaccine->selectedText(), QStringLiteral("5000"));
    }
}

void tst_ChargeDoubts::changeDueIsRedWhileShort()
{
    ChargeWindowFixture f;
    f.open();
    f.button(QStringLiteral("cmdNew"))->click();
    QLineEdit* change = f.box(QStringLiteral("txtZhaoShu"));
    const QColor plain = change->palette().color(QPalette::Text);
    f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("50"));
    f.box(QStringLiteral("txtJiaoLai"))->setText(QStringLiteral("40"));
    // Change due is the amount handed over minus the total: 40 - 50 gives -10, shown in red.
    // Handing over 100 gives 50 and the plain colour back.
    QCOMPARE(change->text(), QStringLiteral("-10"));
    QCOMPARE(change->palette().color(QPalette::Text), QColor(204, 0, 0));
    f.box(QStringLiteral("txtJiaoLai"))->setText(QStringLiteral("100"));
    QCOMPARE(change->text(), QStringLiteral("50"));
    QCOMPARE(change->palette().color(QPalette::Text), plain);
    // Not refused: short money is saved as it is.
    f.box(QStringLiteral("txtMingCheng"))->setText(QStringLiteral("王小明"));
    f.box(QStringLiteral("txtJiaoLai"))->setText(QStringLiteral("40"));
    f.env.prompter.answerNo(); // not printed
    // Even with only 40 handed over against 50, the save goes through and writes one row.
    f.button(QStringLiteral("cmdSave"))->click();
    QCOMPARE(f.rows(), 1);
}

QTEST_MAIN(tst_ChargeDoubts)
#include "tst_ChargeDoubts.moc"
