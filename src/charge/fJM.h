#pragma once

#include "ChargeBoxes.h"
#include "ChargeDesk.h"
#include "ChargeForm.h"
#include "ChargeKeys.h"
#include "ChargeWalk.h"
#include "FeeCategories.h"

#include <QWidget>
#include <optional>

class AppContext;
class QLineEdit;

// The charge window: one charge of table jimian at a time. The operator browses, adds,
// edits, deletes and finds charges; Enter walks through the boxes still to fill and then
// saves. It keeps the total, the change due, the total in capitals and the money taken
// since the program started. What its commands do lives in ChargeDesk, the walk in
// ChargeWalk; the window moves the charge between its boxes and them.
class fJM : public QWidget {
    Q_OBJECT
public:
    using Mode = ChargeModeRules::Mode;

    explicit fJM(AppContext& ctx, QWidget* parent = nullptr);

    Mode mode() const { return m_desk.mode(); }
    // Finds the first charge with that receipt number or name (the operator's * and ?
    // wildcards allowed) and shows it; asks for the text when sFind is empty. True when
    // found, false when not (the current charge stays), nullopt when nothing was searched.
    std::optional<bool> bFind(const QString& sFind);
    // Before the desk changes hands (换班): a charge being entered or edited is saved when
    // the operator agrees. False when it stays on screen and the change is called off.
    bool saveBeforeHandover();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetEditState(Mode mode);
    // Values that are most likely typed wrong: marked as they are typed, asked about once
    // on save; No goes back to the first of them.
    QList<ChargeDoubt> doubts() const;
    void markDoubts();
    bool doubtsAccepted();
    // Goes to the next stop of the Enter walk; true when none is left.
    bool CheckEnabled();
    void DoCancelUpdate();
    void FormatPrint10(bool bShow);

    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void cmdPrint_Click();
    void cmdStart_Click();
    // An amount box refused what was typed or pasted into it: say why.
    void amountRefused(QLineEdit* box);

    void moveWith(DbError (ChargeNavigator::*move)());
    // Another desk (or program) may have saved or deleted charges meanwhile.
    void refreshCount();
    // Writes the charge on screen and keeps the books of the save.
    void writeCharge(ChargeSaver::Route route);
    void showCurrent();
    // Shows the charge the navigator or a search moved to.
    void showAnotherCharge();
    void showRunningTotal();
    // 修改 and 删除 only for a receipt the operator may change.
    void applyReceiptRights();
    // A failed save was stored after all: the receipt it became, and the money taken.
    void showStored();

    AppContext& m_ctx;
    ChargeDesk m_desk;
    FeeCategories m_categories;
    ChargeForm ui;
    ChargeBoxes m_boxes { ui };
    ChargeWalk m_walk;
    ChargeKeys* m_keys = nullptr;
};
