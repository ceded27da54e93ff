#pragma once

#include "../items/WindowDriver.h"
#include "CoreTestEnvironment.h"
#include "fOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

// The options dialog on a fresh database, shown and active so that focus works.
struct OptionsFixture {
    fOptions& open()
    {
        window = std::make_unique<fOptions>(env.ctx);
        WindowDriver::showActive(window.get());
        return *window;
    }

    template <typename T = QWidget> T* child(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return child<QPushButton>(QLatin1String(name)); }
    QCheckBox* cek(int i) const { return child<QCheckBox>(QStringLiteral("cek(%1)").arg(i)); }
    QListWidget* list() const { return child<QListWidget>(QStringLiteral("Lst")); }
    QStringList entries() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }

    // Chooses the list entry and types a new name into the rename box, as an input method
    // delivers it, without leaving the box.
    void typeName(int row, const QString& name)
    {
        list()->setCurrentRow(row);
        QLineEdit* rename = box("txtReName");
        rename->setFocus();
        rename->selectAll();
        if (name.isEmpty())
            QTest::keyClick(rename, Qt::Key_Delete);
        else
            WindowDriver::commit(name);
    }
    // Leaves the rename box for the list, which confirms the name typed.
    void leaveRenameBox()
    {
        list()->setFocus();
        QCoreApplication::processEvents();
    }
    void rename(int row, const QString& name)
    {
        typeName(row, name);
        leaveRenameBox();
    }

    QString storedName(const char* slot)
    {
        return env
            .value(
                QStringLiteral("SELECT 项目名称 FROM Item WHERE Item = ?"), { QLatin1String(slot) })
            .toString();
    }
    int itemsFiledUnder(const QString& category)
    {
        return env
            .value(QStringLiteral("SELECT count(*) FROM XiangMu WHERE 费用归类 = ?"), { category })
            .toInt();
    }

    CoreTestEnvironment env;
    std::unique_ptr<fOptions> window;
};
