/*
 * An operator-management dialog whose five-column list mirrors m_list, the operators read from the
 * operator table, row for row, so a row index picks the Operator. Each button checks the
 * ManageOperators right again, makes one change through OperatorTable with the acting operator and
 * the clock's time, reports any error and refills the list. Refilling keeps the chosen operator
 * and recomputes which buttons work and what they say.
 */
#include "fCaoZuoYuan.h"

#include "AppContext.h"
#include "Clock.h"
#include "Prompter.h"
#include "RightsGuard.h"
#include "sAddUser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString fCaoZuoYuan::caption = QStringLiteral("操作员管理");

namespace {

// Auto-default is off so Enter in the dialog does not press whichever button last had focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* created = new QPushButton(caption, parent);
    created->setObjectName(QLatin1String(name));
    created->setAutoDefault(false);
    return created;
}

} // namespace

fCaoZuoYuan::fCaoZuoYuan(AppContext& ctx, QWidget* owner)
    : QDialog(owner)
    , m_ctx(ctx)
    , m_operators(ctx.db)
{
    setObjectName(QStringLiteral("fCaoZuoYuan"));
    setWindowTitle(caption);
    lvwCZY = new QTreeWidget(this);
    lvwCZY->setObjectName(QStringLiteral("lvwCZY"));
    lvwCZY->setRootIsDecorated(false);
    lvwCZY->setAllColumnsShowFocus(true);
    lvwCZY->setHeaderLabels({ QStringLiteral("编号"), QStringLiteral("姓名"),
        QStringLiteral("角色"), QStringLiteral("启用"), QStringLiteral("上次登录") });
    lvwCZY->setAccessibleName(QStringLiteral("操作员"));

    cmdAdd = button(this, "cmdAdd", QStringLiteral("新增 &A"));
    cmdRole = button(this, "cmdRole", QStringLiteral("设为管理员 &R"));
    cmdEnable = button(this, "cmdEnable", QStringLiteral("停用 &D"));
    cmdPwd = button(this, "cmdPwd", QStringLiteral("设置新密码 &P"));
    cmdCanCel = button(this, "cmdCanCel", QStringLiteral("关闭 &C"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : { cmdAdd, cmdRole, cmdEnable, cmdPwd })
        buttons->addWidget(each);
    buttons->addStretch();
    buttons->addWidget(cmdCanCel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lvwCZY, 1);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(lvwCZY, &QTreeWidget::currentItemChanged, this, &fCaoZuoYuan::refreshButtons);
    connect(cmdAdd, &QPushButton::clicked, this, &fCaoZuoYuan::cmdAdd_Click);
    connect(cmdRole, &QPushButton::clicked, this, &fCaoZuoYuan::cmdRole_Click);
    connect(cmdEnable, &QPushButton::clicked, this, &fCaoZuoYuan::cmdEnable_Click);
    connect(cmdPwd, &QPushButton::clicked, this, &fCaoZuoYuan::cmdPwd_Click);
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
    // Filled last, after the connections, so the selection it makes updates the buttons.
    fillList();
}

void fCaoZuoYuan::fillList()
{
    // Taken before clear(), which drops the current item; the operator is found again by name, not
    // by row, since rows can shift.
    const std::optional<Operator> was = chosen();
    const auto operators = m_operators.all();
    // On a failed read the list is empty and a warning shows; report stays silent when nothing
    // failed.
    m_list = operators.valueOr({});
    report(operators.error());
    lvwCZY->clear();
    for (const Operator& each : std::as_const(m_list)) {
        auto* item = new QTreeWidgetItem(lvwCZY,
            { each.id, each.name, OperatorRoles::text(each.role),
                each.enabled ? QStringLiteral("是") : QStringLiteral("否"),
                each.lastLogin.isValid()
                    ? each.lastLogin.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : QString() });
        if (was && was->name == each.name)
            lvwCZY->setCurrentItem(item);
    }
    for (int column = 0; column < lvwCZY->columnCount(); ++column)
        lvwCZY->resizeColumnToContents(column);
    // When the old choice is gone, or there was none, the first row is chosen so the buttons have
    // a target.
    if (!lvwCZY->currentItem() && lvwCZY->topLevelItemCount() > 0)
        lvwCZY->setCurrentItem(lvwCZY->topLevelItem(0));
    refreshButtons();
}

std::optional<Operator> fCaoZuoYuan::chosen() const
{
    if (!lvwCZY)
        return std::nullopt;
    // indexOfTopLevelItem gives -1 when no item is current; the bounds check keeps at() inside
    // m_list.
    const int row = lvwCZY->indexOfTopLevelItem(lvwCZY->currentItem());
    if (row < 0 || row >= m_list.size())
        return std::nullopt;
    return m_list.at(row);
}

void fCaoZuoYuan::refreshButtons()
{
    const std::optional<Operator> current = chosen();
    // allows only reads the right; the click handlers check again with permit before changing
    // anything.
    const bool manages = RightsGuard::allows(m_ctx, Rights::Action::ManageOperators);
    cmdAdd->setEnabled(manages);
    for (QPushButton* each : { cmdRole, cmdEnable, cmdPwd })
        each->setEnabled(manages && current.has_value());
    if (!current)
        return;
    // The caption names the role the click will give: an administrator becomes a cashier, any
    // other role becomes administrator.
    cmdRole->setText(current->role == OperatorRole::Administrator
            ? QStringLiteral("设为收费员 &R")
            : QStringLiteral("设为管理员 &R"));
    cmdEnable->setText(current->enabled ? QStringLiteral("停用 &D") : QStringLiteral("启用 &D"));
}

bool fCaoZuoYuan::report(const DbError& error)
{
    if (!error.failed())
        return true;
    m_ctx.prompter.message(error.text, PromptIcon::Warning);
    return false;
}

void fCaoZuoYuan::cmdAdd_Click()
{
    if (!RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    sAddUser dialog(m_ctx, this);
    dialog.exec();
    // Refilled whatever the add dialog returned, so a cancel costs only a reread.
    fillList();
}

void fCaoZuoYuan::cmdRole_Click()
{
    const std::optional<Operator> current = chosen();
    if (!current || !RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    const OperatorRole role = current->role == OperatorRole::Administrator
        ? OperatorRole::Cashier
        : OperatorRole::Administrator;
    report(m_operators.setRole(current->name, role, m_ctx.sOperator, m_ctx.clock.now()));
    fillList();
}

void fCaoZuoYuan::cmdEnable_Click()
{
    const std::optional<Operator> current = chosen();
    if (!current || !RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    report(m_operators.setEnabled(
        current->name, !current->enabled, m_ctx.sOperator, m_ctx.clock.now()));
    fillList();
}

void fCaoZuoYuan::cmdPwd_Click()
{
    const std::optional<Operator> current = chosen();
    if (!current || !RightsGuard::permit(m_ctx, Rights::Action::ManageOperators))
        return;
    // A cancelled prompt gives nullopt, which value_or turns into an empty string; either way the
    // password stays as it was.
    const QString password
        = m_ctx.prompter
              .input(QStringLiteral("请输入操作员 %1 的新密码（下次登录时须修改）:")
                         .arg(current->name),
                  caption, QString())
              .value_or(QString());
    if (password.isEmpty())
        return;
    // The confirmation shows only when report finds no error.
    if (report(
            m_operators.resetPassword(current->name, password, m_ctx.sOperator, m_ctx.clock.now())))
        m_ctx.prompter.message(
            QStringLiteral("已为操作员%1设置新密码，下次登录时须修改。").arg(current->name),
            PromptIcon::Information);
    // Refilled even after a failure so the list matches the table.
    fillList();
}
