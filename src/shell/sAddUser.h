#pragma once

#include "OperatorTable.h"

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

// Adds operators, one after another; the boxes keep their texts for the next one.
class sAddUser : public QDialog {
    Q_OBJECT
public:
    sAddUser(AppContext& ctx, QWidget* owner);

private:
    void CmdAdd_Click();

    AppContext& m_ctx;
    OperatorTable m_operators;
    QLineEdit* txtID = nullptr;
    QLineEdit* TxtUser = nullptr;
    QLineEdit* TxtPwd = nullptr;
    QLineEdit* TxtPwd2 = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdCanCel = nullptr;
};
