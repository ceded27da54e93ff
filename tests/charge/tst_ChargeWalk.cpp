/*
 * Drives ChargeWalk, which picks the box each Enter moves to on a charge and the text to propose
 * for it. A walk keeps state: next() is called once per Enter with the current Boxes and remembers
 * that sex and birth date were visited, and restart() forgets that. saveStop() is static and stops
 * only for a missing name. describe() turns each Stop into short text so that an expected order
 * reads as a list. The tests expect empty names first, then sex and birth date once each, then the
 * first empty shown amount, then the money handed over, then the end.
 */
#include "ChargeWalk.h"

#include <QTest>

using Box = ChargeWalk::Box;
using Stop = ChargeWalk::Stop;

namespace {

// "name= ", "amount3=0", "sex", "handedOver=12.5", or "end".
QString describe(const std::optional<Stop>& stop)
{
    if (!stop)
        return QStringLiteral("end");
    // Indexed by int(stop->box), so the Box enumerators must stay in this order.
    static const char* names[]
        = { "name", "father", "mother", "sex", "date", "amount", "handedOver" };
    QString text = QLatin1String(names[int(stop->box)]);
    // Amount stops add their category number; sex and birth date carry no proposal, so no '=' is
    // appended for them.
    if (stop->box == Box::Amount)
        text += QString::number(stop->category);
    if (stop->box != Box::Sex && stop->box != Box::BirthDate)
        text += u'=' + stop->proposal;
    return text;
}

// Boxes as typed: every name given, the fixed six categories and the first three extra ones
// on (as a new database has them), every amount of those given, nothing handed over.
ChargeWalk::Boxes filledIn()
{
    ChargeWalk::Boxes boxes;
    boxes.name = QStringLiteral("王小明");
    boxes.father = QStringLiteral("王大");
    boxes.mother = QStringLiteral("李梅");
    for (int i = 0; i < FeeCategories::count; ++i) {
        // Categories 0 to 8 are shown and each holds 5, which is why the total is 45.
        boxes.amountShown[size_t(i)] = i < 9;
        if (i < 9)
            boxes.amounts[size_t(i)] = QStringLiteral("5");
    }
    boxes.total = QStringLiteral("45");
    return boxes;
}

} // namespace

class tst_ChargeWalk : public QObject {
    Q_OBJECT

private slots:
    void nextStop_data();
    void nextStop();
    void aWholeWalkFromEmptyBoxes();
    void restartVisitsSexAndDateAgain();
    void saveAsksOnlyForAName();
};

void tst_ChargeWalk::nextStop_data()
{
    // The boxes as filledIn() gives them, then changed by `empty` (boxes emptied: "name",
    // "father", "mother", "amountN", "total"), `off` (categories switched off) and
    // `handedOver`; `enters`: Enters pressed before on this charge with every name given.
    QTest::addColumn<QStringList>("empty");
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QString>("handedOver");
    QTest::addColumn<int>("enters");
    QTest::addColumn<QString>("next");

    const QList<int> none;
    QTest::newRow("empty name first, given a space")
        << QStringList { "name", "father", "mother" } << none << "" << 0 << "name= ";
    QTest::newRow("father") << QStringList { "father", "mother" } << none << "" << 0 << "father= ";
    QTest::newRow("mother") << QStringList { "mother" } << none << "" << 0 << "mother= ";
    QTest::newRow("names given: sex, whatever it holds")
        << QStringList() << none << "" << 0 << "sex";
    // One earlier Enter visited sex, so the walk moves on to the birth date.
    QTest::newRow("sex visited: birth date") << QStringList() << none << "" << 1 << "date";
    QTest::newRow("an empty name comes before the birth date")
        << QStringList { "mother" } << none << "" << 1 << "mother= ";
    QTest::newRow("first empty amount, given 0")
        << QStringList { "amount2", "amount7" } << none << "" << 2 << "amount2=0";
    QTest::newRow("an extra category's amount")
        << QStringList { "amount7" } << none << "" << 2 << "amount7=0";
    QTest::newRow("a category switched off is passed over")
        << QStringList { "amount2", "amount7" } << QList<int> { 2 } << "" << 2 << "amount7=0";
    // With amount2 empty but switched off, no amount is left to fill, so the walk stops at the
    // money handed over and proposes the total of 45.
    QTest::newRow("every empty amount off: the money handed over, given the total")
        << QStringList { "amount2" } << QList<int> { 2 } << "" << 2 << "handedOver=45";
    QTest::newRow("an empty total proposes nothing")
        << QStringList { "total" } << none << "" << 2 << "handedOver=";
    QTest::newRow("money handed over: the walk ends")
        << QStringList() << none << "50" << 2 << "end";
    // Five earlier Enters visited sex and date; with money handed over, nothing remains.
    QTest::newRow("sex and date are visited only once, then it ends")
        << QStringList() << none << "45" << 5 << "end";
}

void tst_ChargeWalk::nextStop()
{
    QFETCH(QStringList, empty);
    QFETCH(QList<int>, off);
    QFETCH(QString, handedOver);
    QFETCH(int, enters);
    QFETCH(QString, next);

    ChargeWalk walk;
    ChargeWalk::Boxes before = filledIn();
    // Earlier Enters run on a fully filled copy, so only the visited marks carry over, not stops
    // at empty boxes.
    for (int i = 0; i < enters; ++i)
        (void)walk.next(before);

    ChargeWalk::Boxes boxes = filledIn();
    // Amount boxes are named amountN; mid(6) drops "amount" to get N.
    for (const QString& box : empty) {
        if (box == u"name")
            boxes.name.clear();
        else if (box == u"father")
            boxes.father.clear();
        else if (box == u"mother")
            boxes.mother.clear();
        else if (box == u"total")
            boxes.total.clear();
        else
            boxes.amounts[box.mid(6).toUInt()].clear();
    }
    for (int category : off)
        boxes.amountShown[size_t(category)] = false;
    boxes.handedOver = handedOver;
    QCOMPARE(describe(walk.next(boxes)), next);
}

void tst_ChargeWalk::aWholeWalkFromEmptyBoxes()
{
    // Enter after Enter on a new charge, taking what each stop proposes.
    ChargeWalk::Boxes boxes;
    for (int i = 0; i < 9; ++i)
        boxes.amountShown[size_t(i)] = true;
    // A total of 0 makes the handed-over stop propose 0.
    boxes.total = QStringLiteral("0");
    QStringList stops;
    ChargeWalk walk;
    // Each proposal is written into its box before the next Enter; the 30-stop cap ends the loop
    // if the walk never finishes.
    for (std::optional<Stop> stop = walk.next(boxes); stop && stops.size() < 30;
         stop = walk.next(boxes)) {
        stops << describe(stop);
        QString* text = stop->box == Box::Name ? &boxes.name
            : stop->box == Box::Father         ? &boxes.father
            : stop->box == Box::Mother         ? &boxes.mother
            : stop->box == Box::Amount         ? &boxes.amounts[size_t(stop->category)]
            : stop->box == Box::HandedOver     ? &boxes.handedOver
                                               : nullptr;
        if (text)
            *text = stop->proposal;
    }
    // A single space counts as a given name, so names are not revisited, and once the handed-over
    // box is filled the walk ends.
    QCOMPARE(stops,
        (QStringList { "name= ", "father= ", "mother= ", "sex", "date", "amount0=0", "amount1=0",
            "amount2=0", "amount3=0", "amount4=0", "amount5=0", "amount6=0", "amount7=0",
            "amount8=0", "handedOver=0" }));
    QVERIFY(walk.visited(Box::Sex));
    QVERIFY(walk.visited(Box::BirthDate));
}

void tst_ChargeWalk::restartVisitsSexAndDateAgain()
{
    ChargeWalk walk;
    const ChargeWalk::Boxes boxes = filledIn();
    // With everything typed but nothing handed over, three Enters reach sex, date and the money
    // handed over.
    QCOMPARE(describe(walk.next(boxes)), QStringLiteral("sex"));
    QCOMPARE(describe(walk.next(boxes)), QStringLiteral("date"));
    QCOMPARE(describe(walk.next(boxes)), QStringLiteral("handedOver=45"));
    // restart clears the visited marks, so the same boxes bring back sex first.
    walk.restart();
    QVERIFY(!walk.visited(Box::Sex));
    QVERIFY(!walk.visited(Box::BirthDate));
    QCOMPARE(describe(walk.next(boxes)), QStringLiteral("sex"));
    QCOMPARE(describe(walk.next(boxes)), QStringLiteral("date"));
}

void tst_ChargeWalk::saveAsksOnlyForAName()
{
    ChargeWalk::Boxes boxes; // every amount, both parents and the money handed over empty
    // saveStop ignores empty parents and amounts; only an empty name stops the save.
    QCOMPARE(describe(ChargeWalk::saveStop(boxes)), QStringLiteral("name= "));
    boxes.name = QStringLiteral("王小明");
    QCOMPARE(describe(ChargeWalk::saveStop(boxes)), QStringLiteral("end"));
}

QTEST_GUILESS_MAIN(tst_ChargeWalk)
#include "tst_ChargeWalk.moc"
