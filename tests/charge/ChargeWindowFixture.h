#pragma once

#include "TestEnvironment.h"
#include "fJM.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// A charge window on a fresh database, shown and active so that keys and focus work.
struct ChargeWindowFixture {
    explicit ChargeWindowFixture(QDateTime now = TestEnvironment::defaultNow())
        : env(true, std::move(now))
    {
        env.ctx.sOperator = QStringLiteral("admin");
        env.ctx.counter.load();
    }

    fJM& open()
    {
        window = std::make_unique<fJM>(env.ctx);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the charge window did not become active");
        return *window;
    }

    QLineEdit* box(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    QPushButton* button(const QString& name) const { return window->findChild<QPushButton*>(name); }
    QComboBox* sex() const { return window->findChild<QComboBox*>(QStringLiteral("cboSex")); }
    QDateEdit* birthDate() const
    {
        return window->findChild<QDateEdit*>(QStringLiteral("dtpDate"));
    }
    QString label(const QString& name) const { return window->findChild<QLabel*>(name)->text(); }
    QString navigatorCaption() const
    {
        return window->findChild<QLabel*>(QStringLiteral("dtaCaption"))->text();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const
    {
        QWidget* w = focused();
        // The combo box's own line edit stands for the combo box.
        if (w && qobject_cast<QComboBox*>(w->parentWidget()))
            w = w->parentWidget();
        if (w && qobject_cast<QDateEdit*>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    void pressEnter() { QTest::keyClick(focused(), Qt::Key_Return); }
    void typeInto(const QString& boxName, const QString& text)
    {
        QLineEdit* b = box(boxName);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    int rows() { return env.value(QStringLiteral("SELECT count(*) FROM jimian")).toInt(); }

    // Adds a charge through the window with the names and the vaccine fee given, walking
    // every other box with Enter and answering No to the print question.
    void addCharge(const QString& name, const QString& vaccine)
    {
        button(QStringLiteral("cmdNew"))->click();
        box(QStringLiteral("txtMingCheng"))->setText(name);
        box(QStringLiteral("txtYiMiao"))->setText(vaccine);
        for (int i = 0; i < 40 && window->mode() == fJM::Mode::Adding; ++i)
            pressEnter();
    }

    TestEnvironment env;
    std::unique_ptr<fJM> window;
};
