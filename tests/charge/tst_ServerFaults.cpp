// The charge window on a database server whose connection fails while a charge is saved:
// the charge stays on screen with a message, and saving it again once the server is back
// stores it once, even when the first save reached the server and only its answer was lost.
#include "ChargeWindowFixture.h"
#include "ServerProxy.h"
#include "SettingKeys.h"

class tst_ServerFaults : public QObject {
    Q_OBJECT

private slots:
    void serverAwayWhileSaving();
    void answerLostAfterTheSave();
    void correctedAfterTheLostAnswer();
    void cancelledAfterTheLostAnswer();
    void cancelledWhileTheServerIsAway();
    void editSavedAgainAfterTheLostAnswer_data();
    void editSavedAgainAfterTheLostAnswer();
};

namespace {

// What the window says, word for word.
const QString printQuestion = QStringLiteral("成功保存单据，打印单据吗？");
const QString stillOnScreen = QStringLiteral(
    "本单仍在屏幕上。服务器恢复后请再按“保存”：若本单其实已经存好，不会重复保存。");
const QString storedAfterAll
    = QStringLiteral("刚才保存时连接中断，但本单其实已经存好，单号803150，现在显示的就是它。");
const QString unsettled = QStringLiteral("无法确认刚才保存失败的本单是否其实已经存好：");
const QString closeAllTheSame = QStringLiteral("\n关闭后本单不再显示，确实要关闭吗？");

// The charge window connected to the test server through a proxy that can fail.
struct FailingNetwork {
    FailingNetwork()
        : proxy(f.env.server()->host(), f.env.server()->port().toInt())
    {
        const QString address = QStringLiteral("postgresql://%1@127.0.0.1:%2/%3")
                                    .arg(f.env.server()->user())
                                    .arg(proxy.port())
                                    .arg(f.env.server()->databaseName());
        if (f.env.db.open(address).failed())
            qFatal("cannot reach the test server through the proxy");
        if (direct.open(f.env.location()).failed())
            qFatal("cannot reach the test server");
        f.open();
    }

    void startCharge(const QString& name)
    {
        f.button(QStringLiteral("cmdNew"))->click();
        f.box(QStringLiteral("txtMingCheng"))->setText(name);
        f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("35.5"));
    }
    void save() { f.button(QStringLiteral("cmdSave"))->click(); }
    void cancel() { f.button(QStringLiteral("cmdCancel"))->click(); }
    qint64 count(const QString& sql)
    {
        return direct.firstRow(sql).value()->value(0).toLongLong();
    }
    // Counted past the proxy.
    qint64 stored(const QString& name)
    {
        return direct
            .firstRow(QStringLiteral("SELECT count(*) FROM jimian WHERE 姓名 = ?"), { name }).value()
            ->value(0)
            .toLongLong();
    }

    ChargeWindowFixture f;
    ServerProxy proxy;
    Database direct;
};

} // namespace

void tst_ServerFaults::serverAwayWhileSaving()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    FailingNetwork net;
    net.startCharge(QStringLiteral("张三"));
    net.proxy.setDown(true);
    net.save();

    const auto& told = net.f.env.prompter.last();
    QCOMPARE(told.icon, PromptIcon::Critical);
    QVERIFY2(told.text.contains(QStringLiteral("127.0.0.1:%1").arg(net.proxy.port())),
        qPrintable(told.text));
    QVERIFY(told.text.endsWith(stillOnScreen));
    // The charge is still there to be saved, and nothing was stored or counted.
    QCOMPARE(net.f.window->mode(), fJM::Mode::Adding);
    QCOMPARE(net.f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("张三"));
    QCOMPARE(net.stored(QStringLiteral("张三")), 0);
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("0"));

    net.proxy.setDown(false);
    net.save();
    QCOMPARE(net.f.env.prompter.last().text, printQuestion);
    QCOMPARE(net.f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(net.stored(QStringLiteral("张三")), 1);
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("1"));
    QCOMPARE(net.f.navigatorCaption(), QStringLiteral("共:1 ；第1"));
}

void tst_ServerFaults::answerLostAfterTheSave()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    FailingNetwork net;
    // Another desk took the first number: the first attempt renumbers and commits, then the
    // answer to its commit is lost.
    QVERIFY(!net.direct.run(QStringLiteral("INSERT INTO jimian (单号, 姓名) VALUES (803150, '别的收费台')")).failed());
    net.startCharge(QStringLiteral("李四"));
    net.proxy.loseAnswerHolding("COMMIT");
    net.save();
    QVERIFY(net.f.env.prompter.last().text.endsWith(stillOnScreen));
    QCOMPARE(net.f.window->mode(), fJM::Mode::Adding);
    QCOMPARE(net.stored(QStringLiteral("李四")), 1); // the server has it

    net.f.env.prompter.clear();
    net.save();
    QCOMPARE(net.f.env.prompter.last().text, printQuestion);
    QCOMPARE(net.stored(QStringLiteral("李四")), 1); // and only once
    QCOMPARE(net.f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(net.f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803151"));
    QCOMPARE(net.f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
    // Counted once: the next charge gets the next number.
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("2"));
    QCOMPARE(net.f.navigatorCaption(), QStringLiteral("共:2 ；第2"));
}

void tst_ServerFaults::correctedAfterTheLostAnswer()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    FailingNetwork net;
    net.startCharge(QStringLiteral("王五"));
    net.proxy.loseAnswerHolding("COMMIT");
    net.save();
    QCOMPARE(net.stored(QStringLiteral("王五")), 1);
    // The operator corrects the amount before saving again: the correction is kept, as an
    // edit of the stored charge with its row of the trail, and the charge is not doubled.
    net.f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("40"));
    net.save();
    QCOMPARE(net.f.env.prompter.last().text, printQuestion);
    QCOMPARE(net.stored(QStringLiteral("王五")), 1);
    QCOMPARE(net.direct.firstRow(QStringLiteral("SELECT 疫苗款 FROM jimian WHERE 姓名 = '王五'")).value()
                 ->value(0)
                 .toLongLong(),
        400000);
    QStringList trail;
    Query rows = net.direct.query(QStringLiteral("SELECT 操作 FROM CaoZuoJiLu ORDER BY rowid"));
    while (rows.next())
        trail << rows.text(0);
    QCOMPARE(trail, (QStringList { QStringLiteral("新增"), QStringLiteral("修改") }));
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("1"));
}

void tst_ServerFaults::cancelledAfterTheLostAnswer()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    FailingNetwork net;
    net.startCharge(QStringLiteral("李四"));
    net.proxy.loseAnswerHolding("COMMIT");
    net.save();
    QVERIFY(net.f.env.prompter.last().text.endsWith(stillOnScreen));
    QCOMPARE(net.stored(QStringLiteral("李四")), 1);

    // 取消 on the error: the charge is not given up unseen, since the server has it.
    net.cancel();
    QCOMPARE(net.f.env.prompter.last().text, storedAfterAll);
    QCOMPARE(net.f.env.prompter.last().icon, PromptIcon::Information);
    QCOMPARE(net.f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(net.f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
    QCOMPARE(net.f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803150"));
    QCOMPARE(net.f.navigatorCaption(), QStringLiteral("共:1 ；第1"));
    // Counted once, as a save would have: the money and the receipt number.
    QCOMPARE(net.f.box(QStringLiteral("txtZongJi"))->text(), QStringLiteral("35.5"));
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("1"));
    QCOMPARE(net.count(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")), 1);

    // The next charge is a new one, under the next number.
    net.f.addCharge(QStringLiteral("王五"), QStringLiteral("10"));
    QCOMPARE(net.f.box(QStringLiteral("txtBanHao"))->text(), QStringLiteral("803151"));
    QCOMPARE(net.stored(QStringLiteral("李四")), 1);
}

void tst_ServerFaults::cancelledWhileTheServerIsAway()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    FailingNetwork net;
    net.startCharge(QStringLiteral("李四"));
    net.proxy.loseAnswerHolding("COMMIT");
    net.save();
    net.proxy.setDown(true);

    // Whether it was stored cannot be told: the charge and its token stay on screen.
    net.cancel();
    QCOMPARE(net.f.env.prompter.last().icon, PromptIcon::Warning);
    QVERIFY(net.f.env.prompter.last().text.startsWith(unsettled));
    QVERIFY(net.f.env.prompter.last().text.endsWith(u'\n' + stillOnScreen));
    QCOMPARE(net.f.window->mode(), fJM::Mode::Adding);
    QCOMPARE(net.f.box(QStringLiteral("txtMingCheng"))->text(), QStringLiteral("李四"));
    // Closing warns first; No keeps the window.
    QVERIFY(!net.f.window->close());
    QCOMPARE(net.f.env.prompter.last().kind, ScriptedPrompter::Prompt::Kind::Question);
    QVERIFY(net.f.env.prompter.last().defaultNo);
    QVERIFY(net.f.env.prompter.last().text.startsWith(unsettled));
    QVERIFY(net.f.env.prompter.last().text.endsWith(closeAllTheSame));
    QCOMPARE(net.f.window->mode(), fJM::Mode::Adding);

    // The server back, 保存 stores it once.
    net.proxy.setDown(false);
    net.save();
    QCOMPARE(net.f.env.prompter.last().text, printQuestion);
    QCOMPARE(net.stored(QStringLiteral("李四")), 1);
    QCOMPARE(net.count(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")), 1);
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("1"));
}

void tst_ServerFaults::editSavedAgainAfterTheLostAnswer_data()
{
    QTest::addColumn<QString>("correction"); // typed after the lost answer, before saving again
    QTest::addColumn<QString>("total");
    QTest::newRow("saved again") << QString() << QStringLiteral("40");
    QTest::newRow("corrected, then saved") << QStringLiteral("45") << QStringLiteral("45");
}

void tst_ServerFaults::editSavedAgainAfterTheLostAnswer()
{
    if (!CoreTestEnvironment::onServer())
        QSKIP("the server engine's own behaviour");
    QFETCH(QString, correction);
    QFETCH(QString, total);
    FailingNetwork net;
    net.f.addCharge(QStringLiteral("赵六"), QStringLiteral("35.5"));
    net.f.button(QStringLiteral("cmdEdit"))->click();
    net.f.box(QStringLiteral("txtYiMiao"))->setText(QStringLiteral("40"));
    net.proxy.loseAnswerHolding("COMMIT");
    net.save();
    QVERIFY(net.f.env.prompter.last().text.endsWith(stillOnScreen));
    QCOMPARE(net.f.window->mode(), fJM::Mode::Editing);
    QCOMPARE(net.count(QStringLiteral("SELECT 合计 FROM jimian")), 400000); // the server has it

    if (!correction.isEmpty())
        net.f.box(QStringLiteral("txtYiMiao"))->setText(correction);
    net.save();
    QCOMPARE(net.f.env.prompter.last().text, printQuestion);
    QCOMPARE(net.f.window->mode(), fJM::Mode::Browse);
    QCOMPARE(net.count(QStringLiteral("SELECT 合计 FROM jimian")), Money::leading(total).units());
    // One trail row per change that happened, none with nothing changed.
    QCOMPARE(net.count(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 操作 = '修改'")),
        correction.isEmpty() ? 1 : 2);
    QCOMPARE(net.count(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu WHERE 原合计 = 合计")), 0);
    // The money: the receipt's total, its edits counted once.
    QCOMPARE(net.f.box(QStringLiteral("txtZongJi"))->text(), total);
    QCOMPARE(SettingKeys::danHao.read(net.f.env.settings), QStringLiteral("1"));
}

QTEST_MAIN(tst_ServerFaults)
#include "tst_ServerFaults.moc"
