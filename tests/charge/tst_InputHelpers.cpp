#include "InputHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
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

private:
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
    m_sex->setEditable(true);
    m_date = new QDateEdit(m_window);
    for (QWidget* w : std::initializer_list<QWidget*> { m_name, m_hidden, m_sex, m_date })
        layout->addWidget(w);
    m_hidden->hide();
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_InputHelpers::cleanup()
{
    delete m_window;
}

void tst_InputHelpers::focusIfEmpty()
{
    QVERIFY(!FocusIfEmpty(m_hidden, QStringLiteral("0"))); // a switched-off category is skipped
    QCOMPARE(m_hidden->text(), QString());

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
    m_name->setText(QStringLiteral("张三"));
    QVERIFY(FocusIfUnvisited(m_name, QStringLiteral("李四")));
    QCOMPARE(m_name->text(), QStringLiteral("李四"));
    QCOMPARE(m_name->selectedText(), QStringLiteral("李四"));
    QCOMPARE(tagOf(m_name), QStringLiteral("T"));
    QVERIFY(!FocusIfUnvisited(m_name, QStringLiteral("王五")));
    QCOMPARE(m_name->text(), QStringLiteral("李四"));

    m_sex->setEditText(QStringLiteral("男"));
    QVERIFY(FocusIfUnvisited(m_sex, {}));
    QCOMPARE(m_sex->currentText(), QStringLiteral("男"));
    QCOMPARE(QApplication::focusWidget(), m_sex);
    QVERIFY(FocusIfUnvisited(m_date, {}));
    QVERIFY(m_date->hasFocus());
    QVERIFY(!FocusIfUnvisited(m_date, {}));
    setTag(m_date, {});
    QVERIFY(FocusIfUnvisited(m_date, {}));
}

void tst_InputHelpers::filterKey_data()
{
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
    QTest::newRow("nonsense code") << -5 << QString() << false;
}

void tst_InputHelpers::filterKey()
{
    QFETCH(int, key);
    QFETCH(QString, allowed);
    QFETCH(bool, kept);
    QCOMPARE(FilterKey(key, allowed), kept ? key : 0);
}

QTEST_MAIN(tst_InputHelpers)
#include "tst_InputHelpers.moc"
