/*
 * Lets the logged-in operator named in ctx.sOperator change their password. cmdOk_Click checks the
 * current password against the stored hash, then requires a new password typed the same way twice,
 * writes it through OperatorTable, and closes only on success. Every failure leaves the dialog
 * open with the focus on the box at fault.
 */
#include "sChangePassword.h"

#include "AppContext.h"
#include "PasswordHash.h"
#include "Prompter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* passwordBox(QFormLayout* form, const char* name, const QString& label)
{
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(50);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto* caption = new QLabel(label);
    // The buddy lets the label's text lead the keyboard focus to the box.
    caption->setBuddy(box);
    // chopped(1) drops the label's final colon, so "原密码：" gives the name "原密码".
    box->setAccessibleName(label.chopped(1));
    form->addRow(caption, box);
    return box;
}

void focusAndSelect(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

} // namespace

sChangePassword::sChangePassword(AppContext& ctx, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_operators(ctx.db)
{
    setObjectName(QStringLiteral("sChangePassword"));
    setWindowTitle(QStringLiteral("修改密码"));
    // The group's title names the operator whose password will change.
    auto* frame = new QGroupBox(QStringLiteral("操作员：") + ctx.sOperator, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    txtOldPwd = passwordBox(form, "txtOldPwd", QStringLiteral("原密码："));
    txtNewPwd = passwordBox(form, "txtNewPwd", QStringLiteral("新密码："));
    txtNewPwd2 = passwordBox(form, "txtNewPwd2", QStringLiteral("确认密码："));

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(cmdOk, &QPushButton::clicked, this, &sChangePassword::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void sChangePassword::cmdOk_Click()
{
    const auto found = m_operators.findByName(m_ctx.sOperator);
    // valueOr(std::nullopt) turns a failed lookup into "no operator", so a database failure, an
    // unknown name and a wrong password all take the branch below. Only the message tells them
    // apart: the database's text, or "密码错误!".
    const std::optional<Operator> current = found.valueOr(std::nullopt);
    if (!current || !PasswordHash::verify(current->passwordHash, txtOldPwd->text())) {
        m_ctx.prompter.beep();
        m_ctx.prompter.message(
            found.failed() ? found.error().text : QStringLiteral("密码错误!"), PromptIcon::Critical);
        focusAndSelect(txtOldPwd);
        return;
    }
    // The new password is checked only after the old one has been verified.
    if (txtNewPwd->text().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("必须输入密码!"), PromptIcon::Warning);
        txtNewPwd->setFocus();
        return;
    }
    if (txtNewPwd2->text() != txtNewPwd->text()) {
        m_ctx.prompter.message(QStringLiteral("不能确认密码!"), PromptIcon::Warning);
        focusAndSelect(txtNewPwd2);
        return;
    }
    // The password is changed by name, for the operator the lookup above just verified.
    const DbError error = m_operators.changePassword(m_ctx.sOperator, txtNewPwd->text());
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    m_ctx.prompter.message(
        QStringLiteral("成功修改操作员%1的密码！").arg(m_ctx.sOperator), PromptIcon::Information);
    // The dialog closes only here; a failed write returns above and leaves it open.
    accept();
}
