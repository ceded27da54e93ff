#pragma once

#include "DayClose.h"
#include "DbError.h"

#include <QDialog>

class AppContext;
class ListPrinter;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
struct ListTable;

// 日结单: the close of a chosen day (today at first) for the whole desk, or of one
// operator's shift (the open one at first, whatever day it began), previewed, printed on A4
// and exported like any list. Printing records the close; every later print of the same
// close says 重打 and when it was first printed. The cashier types the counted cash
// (实点现金) and 结账 keeps the close of the open shift, with the difference (长款/短款),
// and prints it; a 管理员 may reopen an operator's last close, saying why.
class fRiJie : public QDialog {
    Q_OBJECT
public:
    fRiJie(AppContext& ctx, ListPrinter& printer, QWidget* owner);

    // The close the dialog's choices stand for, as it is now; nullopt when it could not be
    // read (the operator was told why).
    std::optional<DayClose> readClose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void print(bool preview);
    void cmdPrV_Click();
    void cmdPrint_Click();
    void CmdToOut_Click();
    void cmdJieZhang_Click();
    void cmdChongKai_Click();
    // The chosen operator's shifts of the chosen day, and the shift open now (or the next
    // one, not opened yet), which is chosen.
    void fillShifts();
    DbError readShifts(const QString& operatorName);
    // The questions before a close: an empty shift, a count far from the figure, the close.
    bool confirmClose(const DayClose& close, Money counted);
    std::optional<Shift> chosenShift() const;
    // The counts and buttons for the shift chosen.
    void refreshShift();
    bool reportFailure(const DbError& error);
    std::optional<ListTable> tableOf(const DayClose& close);

    AppContext& m_ctx;
    ListPrinter& m_printer;
    QDateEdit* dtpDay = nullptr;
    QComboBox* cboCZY = nullptr;
    QComboBox* cboBanCi = nullptr;
    QLineEdit* txtShiDian = nullptr;
    QLabel* lblJieZhang = nullptr;
    QPushButton* cmdJieZhang = nullptr;
    QPushButton* cmdChongKai = nullptr;
    QList<Shift> m_shifts;
    qint64 m_reopenable = 0; // the shift whose close may be reopened
    bool m_countShown = false; // the count box shows a closed shift's count
    QPushButton* cmdPrV = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* CmdToOut = nullptr;
    QPushButton* cmdCanCel = nullptr;
};
