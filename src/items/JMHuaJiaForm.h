#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QWidget;

// The controls of the pricing dialog and their places; its behaviour lives in fJMHuaJia.
struct JMHuaJiaForm {
    void build(QWidget* dialog);

    QLabel* lblHint = nullptr;
    // Over the found items: their caption, or that nothing was found.
    QLabel* lblFound = nullptr;
    static inline const QString foundCaption = QStringLiteral("找到的项目：");
    QLineEdit* txtEnter = nullptr;
    QListView* Lst = nullptr; // drop list under the input box, outside the layout
    QTreeView* LvwFind = nullptr;
    QLineEdit* txtJiaGe = nullptr;
    QLineEdit* txtNum = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QTreeView* lvw = nullptr;
    QTreeWidget* tvTreeView = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
