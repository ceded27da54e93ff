// Every save, edit and delete of a receipt leaves one row in the trail, written with the
// change or not at all, and the receipt names who took it and who changed it last.
#include "CashDesk.h"
#include "ChargeAudit.h"
#include "ReceiptCounter.h"

#include <QTest>

namespace {

// One trail row: action, operator, number, name, vaccine fee and total before and after
// (empty where there is no receipt), as text.
QStringList trailRow(CashDesk& desk, int nth)
{
    // Reads the nth trail row in insertion order (ORDER BY rowid, OFFSET nth). When no such row
    // exists the optional is empty, the loop below never runs and an empty list comes back, so a
    // missing row fails any QCOMPARE against expected texts.
    const auto row = desk.env.db.firstRow(
        QStringLiteral("SELECT 时间,操作,操作员,单号,姓名,原疫苗款,原合计,疫苗款,合计 FROM "
                       "CaoZuoJiLu ORDER BY rowid LIMIT 1 OFFSET ?"),
        { nth }).value();
    QStringList texts;
    for (int i = 0; row && i < row->count(); ++i)
        texts << (row->isNull(i) ? QStringLiteral("-") : row->value(i).toString());
    return texts;
}

} // namespace

// Each slot builds its own CashDesk, so trail row offsets and counts start from zero in every
// test.
class tst_Trail : public QObject {
    Q_OBJECT

private slots:
    void changesLeaveOneRowEach();
    void oldReceiptEditedTwiceThenDeleted();
    void operatorNamesStandAsTyped_data();
    void operatorNamesStandAsTyped();
    void aFailedTrailRowUndoesTheChange_data();
    void aFailedTrailRowUndoesTheChange();
    void trailRowsStayAsWritten();
    void aTakenNumberIsSteppedOverWithinTheSave();
};

void tst_Trail::changesLeaveOneRowEach()
{
    CashDesk desk;
    // The amounts 35 and 5 show up as 350000 for the vaccine fee and 400000 for the total, so the
    // total here is the sum of the two amounts. A new receipt has no before-values, so both "原"
    // columns read "-".
    ChargeRecord receipt = desk.take(QStringLiteral("甲"), QTime(9, 0), 35, 5);
    QCOMPARE(trailRow(desk, 0),
        (QStringList { "2008-03-15 09:00:00", "新增", "甲", QString::number(receipt.number),
            "王小明", "-", "-", "350000", "400000" }));

    // The edit row carries the amounts before the change (350000/400000) beside those after it
    // (400000/450000).
    desk.edit(receipt, QStringLiteral("乙"), QTime(10, 30), 40, 5);
    QCOMPARE(trailRow(desk, 1),
        (QStringList { "2008-03-15 10:30:00", "修改", "乙", QString::number(receipt.number),
            "王小明", "350000", "400000", "400000", "450000" }));
    // Who took it stays; who changed it last, and when, is kept beside it.
    const auto stored = desk.table.byRowId(receipt.rowId).value();
    QCOMPARE(stored->takenBy, QStringLiteral("甲"));
    QCOMPARE(stored->editedBy, QStringLiteral("乙"));
    QCOMPARE(stored->editedAt, QDateTime(QDate(2008, 3, 15), QTime(10, 30)));

    // An edit that renumbers and renames the receipt names it as it now stands.
    receipt.number = 803199;
    receipt.name = QStringLiteral("王小红");
    desk.edit(receipt, QStringLiteral("乙"), QTime(10, 45), 40, 5);
    QCOMPARE(trailRow(desk, 2),
        (QStringList { "2008-03-15 10:45:00", "修改", "乙", "803199", "王小红", "400000", "450000",
            "400000", "450000" }));

    // The delete row keeps the last amounts as before-values and leaves the after-values NULL.
    // That makes four rows in all: one take, two edits and one delete.
    desk.remove(receipt, QStringLiteral("甲"), QTime(11, 0));
    QCOMPARE(trailRow(desk, 3),
        (QStringList { "2008-03-15 11:00:00", "删除", "甲", "803199", "王小红", "400000", "450000",
            "-", "-" }));
    QCOMPARE(desk.trailRows(), 4);
}

void tst_Trail::oldReceiptEditedTwiceThenDeleted()
{
    CashDesk desk;
    // oldReceipt puts a receipt in place that was not taken at the desk. It has no takenBy and
    // adds no trail row, which is why the count below is 3 and not 4.
    ChargeRecord receipt = desk.oldReceipt(803120, 20, QStringLiteral("李四"));
    QCOMPARE(desk.table.byRowId(receipt.rowId).value()->takenBy, QString());
    desk.edit(receipt, QStringLiteral("甲"), QTime(9, 0), 25);
    desk.edit(receipt, QStringLiteral("乙"), QTime(9, 5), 30);
    QCOMPARE(desk.table.byRowId(receipt.rowId).value()->takenBy, QString()); // an edit does not take it
    desk.remove(receipt, QStringLiteral("甲"), QTime(9, 10));

    QCOMPARE(desk.trailRows(), 3);
    // mid(1) drops the time column. With a single amount, the fee and the total carry the same
    // value, so 20 reads 200000 twice.
    QCOMPARE(trailRow(desk, 0).mid(1),
        (QStringList { "修改", "甲", "803120", "李四", "200000", "200000", "250000", "250000" }));
    // mid(5) keeps only the four amount columns. The second edit's before-values equal the first
    // edit's after-values.
    QCOMPARE(trailRow(desk, 1).mid(5), (QStringList { "250000", "250000", "300000", "300000" }));
    QCOMPARE(trailRow(desk, 2).mid(1),
        (QStringList { "删除", "甲", "803120", "李四", "300000", "300000", "-", "-" }));
}

void tst_Trail::operatorNamesStandAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"老王\"");
    QTest::newRow("SQL") << QStringLiteral("x'); DELETE FROM jimian; --");
    // Thirty-nine '张' followed by '三' make forty characters, so a cut at any shorter length would
    // show up as a mismatch.
    QTest::newRow("40 characters") << QStringLiteral("张").repeated(39) + u'三';
}

void tst_Trail::operatorNamesStandAsTyped()
{
    QFETCH(QString, name);
    CashDesk desk;
    ChargeRecord receipt = desk.take(name, QTime(9, 0), 10);
    desk.edit(receipt, name, QTime(9, 1), 12);
    const auto stored = desk.table.byRowId(receipt.rowId).value();
    QCOMPARE(stored->takenBy, name);
    QCOMPARE(stored->editedBy, name);
    desk.remove(receipt, name, QTime(9, 2));
    // The name is matched as a bound parameter. Three rows are expected for the take, the edit and
    // the remove.
    QCOMPARE(
        desk.env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作员 = ?"), { name })
            .toInt(),
        3);
}

void tst_Trail::aFailedTrailRowUndoesTheChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("save") << QStringLiteral("save");
    QTest::newRow("edit") << QStringLiteral("edit");
    QTest::newRow("delete") << QStringLiteral("delete");
}

void tst_Trail::aFailedTrailRowUndoesTheChange()
{
    QFETCH(QString, change);
    CashDesk desk;
    ChargeRecord receipt = desk.take(QStringLiteral("甲"), QTime(9, 0), 35);
    const qint64 counter = desk.env.ctx.counter.value();
    // The trail refuses every further row, as a full disk would.
    desk.env.refuseWrites(
        QStringLiteral("CaoZuoJiLu"), QStringLiteral("INSERT"), QStringLiteral("disk full"));
    DbError error;
    if (change == u"save") {
        ChargeRecord another;
        another.number = desk.env.ctx.counter.number();
        another.name = QStringLiteral("赵六");
        const auto outcome
            = desk.saver.save(another, ChargeSaver::Route::Save, QStringLiteral("甲"));
        error = outcome.error;
        // A save that fails must not count the number as used, and it leaves rowId at 0 so the
        // same record can be saved again as new.
        QVERIFY(!outcome.counted);
        QCOMPARE(another.rowId, 0); // still a new charge, to be saved again
    } else if (change == u"edit") {
        ChargeRecord edited = receipt;
        CashDesk::setAmounts(edited, 99, 0);
        error = desk.saver.save(edited, ChargeSaver::Route::Save, QStringLiteral("乙")).error;
    } else {
        ChargeNavigator navigator(desk.table);
        // The navigator must stand on the receipt before removeCurrent has anything to delete.
        QVERIFY(!navigator.moveTo(receipt.rowId).failed());
        error = navigator.removeCurrent(QStringLiteral("乙"), desk.env.clock.now());
    }
    QVERIFY(error.failed());
    QVERIFY(error.text.contains(QStringLiteral("disk full")));
    QCOMPARE(desk.env.ctx.counter.value(), counter);
    // One row in jimian means the failed save added nothing and the failed delete removed nothing.
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 1);
    const auto stored = desk.table.byRowId(receipt.rowId).value();
    QVERIFY(stored);
    QCOMPARE(stored->total, Money::fromYuan(35));
    QCOMPARE(stored->editedBy, QString());
    QCOMPARE(desk.trailRows(), 1);
}

void tst_Trail::trailRowsStayAsWritten()
{
    CashDesk desk;
    desk.take(QStringLiteral("甲"), QTime(9, 0), 35);
    for (const QString& statement : { QStringLiteral("UPDATE CaoZuoJiLu SET 合计 = 0"),
             QStringLiteral("DELETE FROM CaoZuoJiLu") }) {
        // Both an UPDATE and a DELETE on the trail must come back failed. QVERIFY2 prints the
        // statement that got through.
        const DbError error = desk.env.db.run(statement);
        QVERIFY2(error.failed(), qPrintable(statement));
    }
    // The last column is the after-total of the take of 35 with no second amount, unchanged by the
    // attempted UPDATE.
    QCOMPARE(trailRow(desk, 0).last(), QStringLiteral("350000"));
}

void tst_Trail::aTakenNumberIsSteppedOverWithinTheSave()
{
    CashDesk desk;
    const qint64 taken = desk.env.ctx.counter.number();
    // The old receipt takes the number the counter would hand out next, which forces take() to
    // choose another one.
    desk.oldReceipt(taken, 10, QStringLiteral("先"));
    const ChargeRecord receipt = desk.take(QStringLiteral("甲"), QTime(9, 0), 35);
    QVERIFY(receipt.number != taken);
    QCOMPARE(desk.trailRows(), 1);
    // The single trail row names the number actually stored, not the number that was already
    // taken.
    QCOMPARE(trailRow(desk, 0).at(3), QString::number(receipt.number));
    QCOMPARE(desk.env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(), 2);
}

QTEST_GUILESS_MAIN(tst_Trail)
#include "tst_Trail.moc"
