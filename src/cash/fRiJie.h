#pragma once

#include "DayClose.h"
#include "DbError.h"

#include <QDialog>

class AppContext;
class ListPrinter;
class QComboBox;
class QDateEdit;
class QPushButton;
struct ListTable;

// 日结单: the close of a chosen day (today at first) for one operator or the whole desk,
// previewed, printed on A4 and exported like any list. Printing records the close; every
// later print of the same close says 重打 and when it was first printed.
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
    bool reportFailure(const DbError& error);
    std::optional<ListTable> tableOf(const DayClose& close);

    AppContext& m_ctx;
    ListPrinter& m_printer;
    QDateEdit* dtpDay = nullptr;
    QComboBox* cboCZY = nullptr;
    QPushButton* cmdPrV = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* CmdToOut = nullptr;
    QPushButton* cmdCanCel = nullptr;
};
