/*
 * Creates and lays out the pricing dialog's controls on the given dialog. On the left are the
 * search box, the list of found items, the price and quantity boxes with the add and remove
 * buttons, and the list of entered items. The category tree sits on the right, with OK and cancel
 * below. A hidden list of found names goes on top. build only creates and places widgets and
 * connects no signals. The add and remove buttons start disabled.
 */
#include "JMHuaJiaForm.h"

#include "AmountValidator.h"
#include "FormHelpers.h"
#include "FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

} // namespace

using FormParts::buddyLabel;
using FormParts::listView;

void JMHuaJiaForm::build(QWidget* dialog)
{
    lblHint = new QLabel(
        QStringLiteral("请输入(明细收费项目或药品)编号或名称或拼音码后回车。"), dialog);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: #000080"));

    txtEnter = new QLineEdit(dialog);
    txtEnter->setObjectName(QStringLiteral("txtEnter"));
    txtEnter->setMaxLength(50);
    txtEnter->setToolTip(
        QStringLiteral("在此输入要检索项目后回车。（在此界面按空格键返回此输入框）"));

    LvwFind = listView(dialog, "LvwFind");
    txtJiaGe = new QLineEdit(dialog);
    txtJiaGe->setObjectName(QStringLiteral("txtJiaGe"));
    txtJiaGe->setMaxLength(50);
    txtJiaGe->setAlignment(Qt::AlignRight);
    txtNum = new QLineEdit(dialog);
    txtNum->setObjectName(QStringLiteral("txtNum"));
    txtNum->setMaxLength(20);
    txtNum->setAlignment(Qt::AlignRight);
    // Full-width digits count as the digits they are; a negative quantity returns an item.
    for (QLineEdit* box : { txtJiaGe, txtNum })
        box->setValidator(new AmountValidator(box, {}));
    // Like every button here, this one is built with autoDefault off. In a QDialog, that keeps a
    // button from becoming the one Enter presses just because it has focus.
    cmdAdd = button(dialog, "cmdAdd", QStringLiteral("+"), { .autoDefault = false });
    cmdAdd->setToolTip(QStringLiteral("点击此按扭或回车增加划价项目"));
    cmdAdd->setAccessibleName(QStringLiteral("增加划价项目"));
    cmdAdd->setEnabled(false);
    cmdRemove = button(dialog, "cmdRemove", QStringLiteral("-"), { .autoDefault = false });
    cmdRemove->setToolTip(QStringLiteral("移除下面选中的已划价项目"));
    cmdRemove->setEnabled(false);
    lvw = listView(dialog, "lvw");
    // The last column stretches to fill the list's width.
    lvw->header()->setStretchLastSection(true);

    tvTreeView = new QTreeWidget(dialog);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    // There is no header; the tree shows one column of names.
    tvTreeView->setHeaderHidden(true);
    tvTreeView->setUniformRowHeights(true);
    tvTreeView->setAccessibleName(QStringLiteral("药品及收费项目"));

    cmdOk = button(dialog, "cmdOk", QStringLiteral("完成划价(&O)"), { .autoDefault = false });
    cmdCancel
        = button(dialog, "cmdCancel", QStringLiteral("取消退出(&Q)"), { .autoDefault = false });

    auto* input = new QHBoxLayout;
    input->addWidget(buddyLabel(dialog, QStringLiteral("输入"), txtEnter));
    input->addWidget(txtEnter, 1);

    auto* adding = new QHBoxLayout;
    adding->addWidget(buddyLabel(dialog, QStringLiteral("单价"), txtJiaGe));
    adding->addWidget(txtJiaGe);
    adding->addWidget(buddyLabel(dialog, QStringLiteral("数量"), txtNum));
    adding->addWidget(txtNum);
    adding->addWidget(cmdAdd);
    adding->addWidget(cmdRemove);
    // The remove button's label comes after it and carries the hint text. buddyLabel also makes
    // that text the button's accessible name.
    adding->addWidget(buddyLabel(dialog, QStringLiteral("移除下面选中的已划价项目"), cmdRemove));
    adding->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(lblHint);
    left->addLayout(input);
    // foundCaption is the label's starting text. It also becomes LvwFind's accessible name.
    lblFound = buddyLabel(dialog, foundCaption, LvwFind);
    lblFound->setObjectName(QStringLiteral("lblFound"));
    left->addWidget(lblFound);
    // Stretch 3 against lvw's 2: spare height in the left column goes three fifths to the found
    // list and two fifths to the entered list.
    left->addWidget(LvwFind, 3);
    left->addLayout(adding);
    left->addWidget(buddyLabel(dialog, QStringLiteral("已录入的项目："), lvw));
    left->addWidget(lvw, 2);

    auto* body = new QHBoxLayout;
    // The left column and the tree share the width 3 to 1.
    body->addLayout(left, 3);
    body->addWidget(tvTreeView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    // Passing dialog installs this as the dialog's top layout.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Created last, so it lies above the controls it covers.
    Lst = new QListView(dialog);
    // Lst is in no layout, so no layout moves or sizes it.
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->setAccessibleName(QStringLiteral("找到的项目名称"));
    Lst->setUniformItemSizes(true);
    Lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst->hide();
}
