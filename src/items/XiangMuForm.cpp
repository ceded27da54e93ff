/*
 * Creates, names and places the controls of the fee item catalogue window, connecting no signals.
 * A heading sits above a body of three columns: on the left a grid of captioned field boxes with
 * the record navigator beneath, in the middle the list of existing items, and on the right a stack
 * of command buttons. Each widget's object name matches its member name. editBoxes hands the field
 * boxes back as one list, in the order they appear in the grid.
 */
#include "XiangMuForm.h"

#include "FormHelpers.h"
#include "FormParts.h"
#include "RecordNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Every text field defaults to a 50-character limit unless a caller gives another.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 50)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// An editable combo that never adds typed text to its list and starts with no current item, so its
// box is empty rather than showing the first entry.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    // The line edit exists because the combo is editable, and is capped like the plain fields.
    combo->lineEdit()->setMaxLength(50);
    return combo;
}

} // namespace

using FormParts::buddyLabel;
using FormParts::listView;

void XiangMuForm::build(QWidget* window)
{
    lblHeading = new QLabel(
        QStringLiteral("此界面输入明细收费项目及药品资料。此资料用于划价依据。"), window);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold"));

    txtBanHao = lineEdit(window, "txtBanHao");
    txtMingCheng = lineEdit(window, "txtMingCheng");
    txtPym = lineEdit(window, "txtPym");
    // Amount boxes of the charge window hold 12 characters; so does a price.
    txtFeiYong = lineEdit(window, "txtFeiYong", 12);
    txtFeiYong->setAlignment(Qt::AlignRight);
    cboDanWei = comboBox(window, "cboDanWei",
        { QStringLiteral("次"), QStringLiteral("盒"), QStringLiteral("剂"), QStringLiteral("瓶"),
            QStringLiteral("支"), QStringLiteral("包"), QStringLiteral("kg") });
    // The category is chosen from the list only; typed keys are refused.
    cboFenLei = comboBox(window, "cboFenLei", {});
    // Only the line edit is read-only, so choosing from the list still works.
    cboFenLei->lineEdit()->setReadOnly(true);
    // Remarks allow 255 characters, more than any other field.
    txtBeiZhu = lineEdit(window, "txtBeiZhu", 255);

    auto* fields = new QGridLayout;
    int row = 0;
    // Captions go in column 0 and boxes in column 1; row is captured by reference, so rows used
    // outside addField stay in step with it.
    auto addField = [&](const QString& caption, QWidget* box) {
        fields->addWidget(buddyLabel(window, caption, box), row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    };
    addField(QStringLiteral("编 号:"), txtBanHao);
    auto* hint = new QLabel(QStringLiteral("(按一定顺序编号有助记忆便于查找)"), window);
    hint->setObjectName(QStringLiteral("lblBanHaoHint"));
    hint->setStyleSheet(QStringLiteral("color: #606060"));
    // The hint gets its own row under the number box in column 1 only, so row is advanced by hand
    // here.
    fields->addWidget(hint, row++, 1);
    addField(QStringLiteral("名 称:"), txtMingCheng);
    addField(QStringLiteral("拼音码:"), txtPym);
    addField(QStringLiteral("单 价:"), txtFeiYong);
    addField(QStringLiteral("单位:"), cboDanWei);
    addField(QStringLiteral("费用归类:"), cboFenLei);
    addField(QStringLiteral("备 注:"), txtBeiZhu);
    // The stretch row below the last field keeps the fields packed at the top when the window
    // grows.
    fields->setRowStretch(row, 1);

    lvw = listView(window, "lvw");
    // The last column takes whatever width the list has left over.
    lvw->header()->setStretchLastSection(true);
    auto* list = new QVBoxLayout;
    list->addWidget(buddyLabel(window, QStringLiteral("已有的项目列表"), lvw));
    list->addWidget(lvw, 1);

    // The record navigator sits in its own row under the fields, captioned 状 态.
    dta = new RecordNavigator(window);
    dta->setObjectName(QStringLiteral("dta"));
    auto* status = new QHBoxLayout;
    status->addWidget(buddyLabel(window, QStringLiteral("状 态:"), dta));
    status->addWidget(dta, 1);

    // The & in each caption marks the Alt mnemonic letter; all buttons share one minimum width so
    // the column is even.
    cmdNew = button(window, "cmdNew", QStringLiteral("新增 &N"),
        { .tip = QStringLiteral("新增记录，点击‘新增’，录入资料后，再点‘确定’。"),
            .minimumWidth = 96 });
    cmdCancel = button(window, "cmdCancel", QStringLiteral("取消 &C"),
        { .tip = QStringLiteral("取消新增记录的操作。"), .minimumWidth = 96 });
    cmdEdit = button(window, "cmdEdit", QStringLiteral("修改 &E"),
        { .tip = QStringLiteral("修改当前显示的记录,修改完后点‘确定’。"), .minimumWidth = 96 });
    cmdDelete = button(window, "cmdDelete", QStringLiteral("删除 &D"),
        { .tip = QStringLiteral("删除当前显示的记录"), .minimumWidth = 96 });
    cmdFindBanHao = button(window, "cmdFindBanHao", QStringLiteral("定位 &S"),
        { .tip = QStringLiteral("按编号或名称查找定位记录"), .minimumWidth = 96 });
    cmdAll = button(window, "cmdAll", QStringLiteral("全部 &A"),
        { .tip = QStringLiteral("加载所有全部记录，点‘状态’按扭可以逐条记录浏览"),
            .minimumWidth = 96 });
    cmdList = button(window, "cmdList", QStringLiteral("列表 &L"),
        { .tip = QStringLiteral("将当前已加载的记录以列表形式显示"), .minimumWidth = 96 });
    cmdPrint = button(window, "cmdPrint", QStringLiteral("打印 &P"), { .minimumWidth = 96 });
    cmdPreview = button(window, "cmdPreview", QStringLiteral("预览 &V"), { .minimumWidth = 96 });
    auto* buttons = new QVBoxLayout;
    // Buttons stack in this order, and the trailing stretch keeps them at the top.
    for (QPushButton* b : { cmdNew, cmdCancel, cmdEdit, cmdDelete, cmdFindBanHao, cmdAll, cmdList,
             cmdPrint, cmdPreview })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* entry = new QVBoxLayout;
    entry->addLayout(fields);
    entry->addLayout(status);
    auto* body = new QHBoxLayout;
    // Fields and list share the width two to three; the button column keeps its natural width.
    body->addLayout(entry, 2);
    body->addLayout(list, 3);
    body->addLayout(buttons);
    // Giving the window as parent installs this layout on it.
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(lblHeading);
    layout->addLayout(body, 1);
}

QList<QWidget*> XiangMuForm::editBoxes() const
{
    // The number hint label and the heading are not included; only boxes holding item fields are.
    return { txtBanHao, txtMingCheng, txtPym, txtFeiYong, cboDanWei, cboFenLei, txtBeiZhu };
}
