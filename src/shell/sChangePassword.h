#pragma once

#include "OperatorTable.h"

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

// The logged-in operator changes the password: the current one, then the new one twice.
class sChangePassword : public QDialog {
    Q_OBJECT
public:
    sChangePassword(AppContext& ctx, QWidget* owner);

private:
    void cmdOk_Click();

    AppContext& m_ctx;
    OperatorTable m_operators;
    QLineEdit* txtOldPwd = nullptr;
    QLineEdit* txtNewPwd = nullptr;
    QLineEdit* txtNewPwd2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
