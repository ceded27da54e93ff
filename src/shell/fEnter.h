#pragma once

#include "OperatorTable.h"

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;

// The login window: choose an operator, type the password. Not modal: it stands over
// the main window, and cancelling it ends the program.
class fEnter : public QDialog {
    Q_OBJECT
public:
    static const QString caption;
    static const QString initialPasswordHint;

    fEnter(AppContext& ctx, QWidget* owner);

    // Adds the hint to the caption while the delivered admin password is still in use;
    // that check is slow by design, so it runs just before the window is shown.
    void addInitialPasswordHint();

    // The login after a change of shift (换班): the operator who left the desk.
    void setHandoverFrom(const QString& leaving) { m_leaving = leaving; }

    // Cancelling, Esc or the close box: leaving the login without logging in ends the program.
    void reject() override;

private:
    void fillOperators();
    void cboCZY_Click(const QString& name);
    void cmdOk_Click();
    // A password a 管理员 set must be changed before the operator may go on.
    bool changeSetPassword();

    AppContext& m_ctx;
    OperatorTable m_operators;
    std::optional<Operator> m_chosen;
    bool m_loggedIn = false;
    QString m_leaving;
    QComboBox* cboCZY = nullptr;
    QLineEdit* txtId = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
