/*
 * Creates the options window's widgets and layout on a given window: a system-settings tab, a tab
 * for renaming custom categories, and a tab of per-category switches, plus OK and Cancel. build
 * creates every widget pointer, so it must run before any other use of the form. showServerBackUp
 * afterwards disables the backup controls and swaps the advice text for a server notice. No
 * signals are connected and no values are loaded here.
 */
#include "OptionsForm.h"

#include "CategorySwitches.h"
#include "FeeCategories.h"
#include "FormHelpers.h"
#include "InputHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so a widget can be created and named in one expression.
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Full-width digits, as an input method types them in full-width mode, count as the digits
// they stand for.
class CeilingBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int& position) const override
    {
        // The converted text is written back into input, so the spin box keeps and reads the ASCII
        // form.
        input = withAsciiDigits(input);
        return QSpinBox::validate(input, position);
    }
};

} // namespace

void OptionsForm::build(QWidget* window)
{
    tbsOptions = named(new QTabWidget(window), QStringLiteral("tbsOptions"));
    const QString tabs[3] = { QStringLiteral("系统设置"), QStringLiteral("自定义档案项目"),
        QStringLiteral("项目显示") };
    for (int i = 0; i < 3; ++i) {
        // The indices 0 to 2 match the tab order and the three page builders called below.
        PicOptions[size_t(i)]
            = named(new QWidget(tbsOptions), QStringLiteral("PicOptions(%1)").arg(i));
        tbsOptions->addTab(PicOptions[size_t(i)], tabs[i]);
    }
    // Tab tooltips are set by position: 1 is the names page and 2 is the switches page.
    tbsOptions->setTabToolTip(1, QStringLiteral("您可以自定义档案项目内容"));
    tbsOptions->setTabToolTip(2, QStringLiteral("设置档案项目的内容,未显示的项目将忽略输入"));
    buildSystemPage(PicOptions[0]);
    buildNamesPage(PicOptions[1]);
    buildSwitchesPage(PicOptions[2]);

    cmdOk = button(window, "cmdOk", QStringLiteral("确定 &O"));
    cmdOk->setDefault(true);
    cmdCancel = button(window, "cmdCancel", QStringLiteral("取消 &C"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(tbsOptions);
    layout->addLayout(buttons);
}

void OptionsForm::buildSystemPage(QWidget* page)
{
    txtTitle = named(new QLineEdit(page), QStringLiteral("txtTitle"));
    txtTitle->setMaxLength(100);
    cekAutoBackUp = named(new QCheckBox(QStringLiteral("退出时自动备份数据(备份数据缺省在本系统安装"
                                                       "目录下BackUp.dat)。"),
                              page),
        QStringLiteral("cekAutoBackUp"));
    txtPath = named(new QLineEdit(page), QStringLiteral("txtPath"));
    // The path is read-only, so it can only be set from code; while it is empty, the placeholder
    // is shown.
    txtPath->setReadOnly(true);
    txtPath->setPlaceholderText(QStringLiteral("本系统安装目录"));
    cmdPath = button(page, "cmdPath", QStringLiteral("..."));
    cmdPath->setAccessibleName(QStringLiteral("选择备份路径"));
    cmdPath->setFixedWidth(32);
    spnKeep = named(new QSpinBox(page), QStringLiteral("spnKeep"));
    // Between 1 and 99 backup copies are kept.
    spnKeep->setRange(1, 99);
    cmdBackUp = button(page, "cmdBackUp", QStringLiteral("立即备份(&B)"));
    cmdRestore = button(page, "cmdRestore", QStringLiteral("从备份恢复(&R)..."));
    Label5
        = named(new QLabel(QStringLiteral("  建议您选择系统退出时自动备份数据。有备无患，请将备份"
                                          "数据目录设为非系统盘，建议用一个移动磁盘（例如U闪存盘）"
                                          "作自动备份数据的存储磁盘。"),
                    page),
            QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    lblServerBackUp = named(new QLabel(serverBackUpText, page), QStringLiteral("lblServerBackUp"));
    lblServerBackUp->setWordWrap(true);
    // The server notice stays hidden until showServerBackUp.
    lblServerBackUp->hide();
    // Carries the stored receipt format through; the format is chosen in the print preview.
    cboShuJu = named(new QComboBox(page), QStringLiteral("cboShuJu"));
    cboShuJu->addItems({ QStringLiteral("0-普通格式"), QStringLiteral("1-广东省发票") });
    cboShuJu->setAccessibleName(QStringLiteral("收据格式"));
    cboShuJu->hide();
    Label1 = named(new QLabel(QStringLiteral("收据格式请在打印预览界面中选定！"), page),
        QStringLiteral("Label1"));

    auto* path = new QHBoxLayout;
    path->addWidget(txtPath, 1);
    path->addWidget(cmdPath);
    auto* form = new QFormLayout;
    form->addRow(labelFor(txtTitle, QStringLiteral("主窗口标题:"), "lblTitle", page), txtTitle);
    form->addRow(cekAutoBackUp);
    form->addRow(labelFor(txtPath, QStringLiteral("备份路径:"), "lblPath", page), path);
    form->addRow(labelFor(spnKeep, QStringLiteral("保留备份份数:"), "lblKeep", page), spnKeep);
    spnCeiling = named(new CeilingBox(page), QStringLiteral("spnCeiling"));
    // The ceiling runs from 1 to 99999999 and shows a yuan suffix.
    spnCeiling->setRange(1, 99999999);
    spnCeiling->setSuffix(QStringLiteral(" 元"));
    spnCeiling->setToolTip(QStringLiteral("收费录入中超过此金额的款项在保存时询问一次"));
    form->addRow(
        labelFor(spnCeiling, QStringLiteral("金额上限:"), "lblCeiling", page), spnCeiling);
    auto* backupButtons = new QHBoxLayout;
    backupButtons->addWidget(cmdBackUp);
    backupButtons->addWidget(cmdRestore);
    backupButtons->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(backupButtons);
    layout->addWidget(Label5);
    layout->addWidget(lblServerBackUp);
    layout->addStretch();
    // Label1 comes after the stretch, so it sits at the bottom of the page.
    layout->addWidget(Label1);
}

const QString OptionsForm::serverBackUpText = QStringLiteral(
    "数据保存在数据库服务器上，由服务器自己的备份保护，本程序的备份与恢复在此不可用。");

void OptionsForm::showServerBackUp()
{
    // These controls are disabled but stay visible.
    for (QWidget* control : std::initializer_list<QWidget*> {
             cekAutoBackUp, txtPath, cmdPath, spnKeep, cmdBackUp, cmdRestore })
        control->setEnabled(false);
    Label5->hide();
    lblServerBackUp->show();
}

void OptionsForm::buildNamesPage(QWidget* page)
{
    Label2 = named(
        new QLabel(QStringLiteral("系统预置了三个自定义项目,您可以重命名这三个项目:"), page),
        QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Lst = named(new QListWidget(page), QStringLiteral("Lst"));
    Lst->setAccessibleName(QStringLiteral("自定义项目"));
    Label2->setBuddy(Lst);
    txtReName = named(new QLineEdit(page), QStringLiteral("txtReName"));
    // As long as a text field of the data file the categories came from.
    txtReName->setMaxLength(50);
    // The rename field starts disabled; nothing in this file enables it.
    txtReName->setEnabled(false);

    auto* rename = new QHBoxLayout;
    rename->addWidget(lblTip = labelFor(txtReName, QStringLiteral("重命名："), "lblTip", page));
    rename->addWidget(txtReName, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label2);
    layout->addWidget(Lst, 1);
    layout->addLayout(rename);
}

void OptionsForm::buildSwitchesPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < FeeCategories::count; ++i) {
        cek[size_t(i)] = named(new QCheckBox(FeeCategories::fields()[size_t(i)], page),
            QStringLiteral("cek(%1)").arg(i));
        // Three boxes per row: index i goes to row i/3 and column i%3, so index 5 lands in row 1,
        // column 2.
        grid->addWidget(cek[size_t(i)], i / 3, i % 3);
    }
    // The always-on box cannot be changed by the operator, and store writes that category as on in
    // any case.
    cek[CategorySwitches::alwaysOn]->setEnabled(false);
    // Row count/3 takes the spare height; with 15 categories, rows 0 to 4 hold the boxes and row 5
    // stretches.
    grid->setRowStretch(FeeCategories::count / 3, 1);
}
