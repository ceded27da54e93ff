#pragma once

#include "OperatorTable.h"

#include <QDialog>

class AppContext;
class QPushButton;
class QTreeWidget;

// 操作员管理 (管理员): every operator with role, whether enabled and the last login. The
// 管理员 adds operators, disables and re-enables them, sets roles and sets a new password for
// another operator. No operator is ever removed: receipts and the trail name them.
class fCaoZuoYuan : public QDialog {
    Q_OBJECT
public:
    static const QString caption;

    fCaoZuoYuan(AppContext& ctx, QWidget* owner);

    // Fills the list anew from the table, keeping the chosen operator.
    void fillList();

private:
    std::optional<Operator> chosen() const;
    void refreshButtons();
    // Tells a failed change (the last 管理员 refused among them); true when it went through.
    bool report(const DbError& error);

    void cmdAdd_Click();
    void cmdRole_Click();
    void cmdEnable_Click();
    void cmdPwd_Click();

    AppContext& m_ctx;
    OperatorTable m_operators;
    QList<Operator> m_list;
    QTreeWidget* lvwCZY = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRole = nullptr;
    QPushButton* cmdEnable = nullptr;
    QPushButton* cmdPwd = nullptr;
    QPushButton* cmdCanCel = nullptr;
};
