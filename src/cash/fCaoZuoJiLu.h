#pragma once

#include <QDialog>

class AppContext;
class QComboBox;
class QDateTimeEdit;
class QPushButton;

// 操作记录: the operator picks a period and an operator (or every one), and the trail of
// changes to receipts in it opens in the list viewer, newest first.
class fCaoZuoJiLu : public QDialog {
    Q_OBJECT
public:
    fCaoZuoJiLu(AppContext& ctx, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOk_Click();

    AppContext& m_ctx;
    QDateTimeEdit* dtpTimeStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QComboBox* cboCZY = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCanCel = nullptr;
};
