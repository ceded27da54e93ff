/*
 * A dialog that adds operators. CmdAdd_Click checks the number, the name and the password twice,
 * in that order, stops at the first failure with the focus on the box at fault, and then adds
 * through OperatorTable. The dialog stays open after every outcome, success included; only Cancel
 * or the close box ends it.
 */
#include "sAddUser.h"

#include "AppContext.h"
#include "Prompter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* addBox(QFormLayout* form, const char* name, const QString& label, bool password)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    // Each box takes at most 50 characters.
    box->setMaxLength(50);
    if (password) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    form->addRow(label, box);
    return box;
}

void focusAndSelect(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

} // namespace

sAddUser::sAddUser(AppContext& ctx, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_operators(ctx.db)
{
    setObjectName(QStringLiteral("sAddUser"));
    setWindowTitle(QStringLiteral("操作员"));
    auto* frame = new QGroupBox(QStringLiteral("操作员资料"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    txtID = addBox(form, "txtID", QStringLiteral("操作员编号："), false);
    TxtUser = addBox(form, "TxtUser", QStringLiteral("操作员姓名："), false);
    TxtPwd = addBox(form, "TxtPwd", QStringLiteral("操作员密码:"), true);
    TxtPwd2 = addBox(form, "TxtPwd2", QStringLiteral("确认密码："), true);

    CmdAdd = new QPushButton(QStringLiteral("确定 &O"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    // Enter adds the operator from any box.
    CmdAdd->setDefault(true);
    CmdCanCel = new QPushButton(QStringLiteral("取消 &C"), this);
    CmdCanCel->setObjectName(QStringLiteral("CmdCanCel"));
    // Cancel never becomes the default button, even when it has the focus, so Enter still adds.
    CmdCanCel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdAdd);
    buttons->addWidget(CmdCanCel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog keeps its natural height and is at least 320 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(CmdAdd, &QPushButton::clicked, this, &sAddUser::CmdAdd_Click);
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
}

void sAddUser::CmdAdd_Click()
{
    // An empty number only moves the focus; no message is shown.
    if (txtID->text().isEmpty()) {
        txtID->setFocus();
        return;
    }
    const QString name = TxtUser->text();
    // Only a leading space is refused, for example " 张三"; spaces inside or at the end are kept.
    if (name.isEmpty() || name.startsWith(u' ')) {
        m_ctx.prompter.message(
            QStringLiteral("操作员名称不正确，第一个字不能为空！"), PromptIcon::Warning);
        focusAndSelect(TxtUser);
        return;
    }
    if (TxtPwd->text().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("必须输入密码!"), PromptIcon::Warning);
        TxtPwd->setFocus();
        return;
    }
    // The two passwords must match exactly, including case and spaces.
    if (TxtPwd2->text() != TxtPwd->text()) {
        m_ctx.prompter.message(QStringLiteral("不能确认密码!"), PromptIcon::Warning);
        focusAndSelect(TxtPwd2);
        return;
    }
    const DbError error = m_operators.add(txtID->text(), name, TxtPwd->text());
    // A duplicate key gets its own message naming the operator; any other failure shows the
    // database's own text.
    if (error.isDuplicateKey()) {
        m_ctx.prompter.message(
            QStringLiteral("重复的操作员'") + name + QStringLiteral("' 取消增加!"),
            PromptIcon::Critical);
    } else if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
    } else {
        m_ctx.prompter.message(QStringLiteral("成功新增操作员") + name + QStringLiteral("！"),
            PromptIcon::Information);
    }
}
