/*
 * The login dialog lists the operators who may log in, preselects the one saved as last on this
 * desk and checks the typed password against that operator's stored hash. A password set by the
 * administrator must be changed first. Then the login goes into the context, settings and operator
 * table. Leaving without logging in asks the main window to close.
 */
#include "fEnter.h"

#include "AppContext.h"
#include "Clock.h"
#include "PasswordHash.h"
#include "Prompter.h"
#include "SettingKeys.h"
#include "TrailNotes.h"
#include "fMain.h"
#include "sChangePassword.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

const QString fEnter::caption = QStringLiteral("系统登录");
const QString fEnter::initialPasswordHint = QStringLiteral(" admin初始密码为586");

// Title bar and close button only, no minimise or maximise, and a fixed size on Windows.
fEnter::fEnter(AppContext& ctx, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_operators(ctx.db)
{
    setObjectName(QStringLiteral("fEnter"));
    setWindowTitle(caption);

    auto* frame = new QGroupBox(QStringLiteral("操作员"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    cboCZY = new QComboBox(frame);
    cboCZY->setObjectName(QStringLiteral("cboCZY"));
    cboCZY->setEditable(false);
    txtId = new QLineEdit(frame);
    txtId->setObjectName(QStringLiteral("txtId"));
    txtId->setEchoMode(QLineEdit::Password);
    txtId->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto* grid = new QGridLayout(frame);
    auto* operatorLabel = new QLabel(QStringLiteral("操作员:"), frame);
    operatorLabel->setBuddy(cboCZY);
    cboCZY->setAccessibleName(QStringLiteral("操作员"));
    auto* passwordLabel = new QLabel(QStringLiteral("密  码:"), frame);
    passwordLabel->setBuddy(txtId);
    txtId->setAccessibleName(QStringLiteral("密码"));
    grid->addWidget(operatorLabel, 0, 0);
    grid->addWidget(cboCZY, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(txtId, 1, 1);

    cmdOk = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    // OK stays off until cboCZY_Click finds an enabled operator for the chosen name.
    cmdOk->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("取消 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(cboCZY, &QComboBox::currentTextChanged, this, &fEnter::cboCZY_Click);
    connect(cmdOk, &QPushButton::clicked, this, &fEnter::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &fEnter::reject);

    fillOperators();
    // At least 400×160 and fixed, then centred on the primary screen's free area.
    setFixedSize(sizeHint().expandedTo(QSize(400, 160)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void fEnter::fillOperators()
{
    const auto names = m_operators.loginNames();
    if (names.failed())
        m_ctx.prompter.message(names.error().text, PromptIcon::Warning);
    {
        // Signals are blocked so adding items and clearing the choice do not run the lookup in
        // cboCZY_Click; index -1 leaves no operator chosen.
        const QSignalBlocker blocker(cboCZY);
        cboCZY->addItems(names.valueOr({}));
        cboCZY->setCurrentIndex(-1);
    }
    // The operator who logged in last on this desk: the morning login is the password.
    const int last = cboCZY->findText(SettingKeys::lastOperator.read(m_ctx.settings));
    // This index change does fire currentTextChanged, so the saved operator is looked up and OK
    // enabled; with no match nothing is chosen.
    if (last >= 0) {
        cboCZY->setCurrentIndex(last);
        txtId->setFocus();
    }
}

void fEnter::addInitialPasswordHint()
{
    // Shown only for a list of two names or fewer while the admin still has the initial password.
    if (cboCZY->count() <= 2 && m_operators.adminHasInitialPassword())
        setWindowTitle(caption + initialPasswordHint);
}

void fEnter::cboCZY_Click(const QString& name)
{
    // An empty text, as with no item chosen, is ignored.
    if (name.isEmpty())
        return;
    const auto found = m_operators.findByName(name);
    // A failed lookup clears the choice, so cmdOk_Click refuses until another name is chosen.
    if (found.failed()) {
        m_chosen.reset();
        m_ctx.prompter.message(found.error().text, PromptIcon::Warning);
        return;
    }
    m_chosen = *found;
    if (m_chosen && !m_chosen->enabled)
        m_chosen.reset(); // disabled since the list was filled
    if (!m_chosen) {
        m_ctx.prompter.beep();
        cmdOk->setEnabled(false);
        m_ctx.prompter.message(QStringLiteral("没有找到操作员!"), PromptIcon::Critical);
        return;
    }
    cmdOk->setEnabled(true);
}

void fEnter::cmdOk_Click()
{
    if (!cmdOk->isEnabled() || !m_chosen)
        return;
    if (txtId->text().isEmpty()) {
        txtId->setFocus();
        return;
    }
    if (!PasswordHash::verify(m_chosen->passwordHash, txtId->text())) {
        m_ctx.prompter.beep();
        m_ctx.prompter.message(QStringLiteral("密码错误!"), PromptIcon::Critical);
        txtId->setFocus();
        txtId->selectAll();
        return;
    }
    // A password set by the administrator must be changed now; a cancelled change leaves the
    // dialog open.
    if (m_chosen->mustChangePassword && !changeSetPassword())
        return;
    m_loggedIn = true;
    // Only after the password and any forced change succeed does the context take the operator and
    // role.
    m_ctx.sOperator = m_chosen->name;
    m_ctx.operatorRole = m_chosen->role;
    SettingKeys::lastOperator.write(m_ctx.settings, m_ctx.sOperator);
    // Step by step: a login is never held up by its record.
    const QDateTime now = m_ctx.clock.now();
    (void)m_operators.recordLogin(m_ctx.sOperator, now);
    // When m_leaving names the operator handing over, a shift-change note records both names.
    if (!m_leaving.isEmpty())
        (void)TrailNotes(m_ctx.db).write(TrailNotes::shiftChange, m_ctx.sOperator,
            QStringLiteral("%1 交班给 %2").arg(m_leaving, m_ctx.sOperator), now);
    if (auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow)) {
        frame->setOperatorName(m_ctx.sOperator);
        frame->refreshCommands();
    }
    if (m_ctx.windows.showCharge)
        m_ctx.windows.showCharge();
    accept();
}

bool fEnter::changeSetPassword()
{
    m_ctx.prompter.message(
        QStringLiteral("管理员为您设置了新密码，请先修改密码再登录。"), PromptIcon::Information);
    // The dialog changes the password of the operator named in the context.
    const QString before = m_ctx.sOperator;
    // Swapped in for the dialog and restored to whoever it named before, so a cancelled change
    // leaves the context as it was.
    m_ctx.sOperator = m_chosen->name;
    sChangePassword dialog(m_ctx, this);
    const bool changed = dialog.exec() == QDialog::Accepted;
    m_ctx.sOperator = before;
    if (!changed) {
        txtId->setFocus();
        txtId->selectAll();
    }
    return changed;
}

void fEnter::reject()
{
    QDialog::reject();
    // Queued so the main window closes once this dialog has finished closing; after a login it
    // stays open.
    if (!m_loggedIn && m_ctx.mainWindow)
        QMetaObject::invokeMethod(m_ctx.mainWindow, &QWidget::close, Qt::QueuedConnection);
}
