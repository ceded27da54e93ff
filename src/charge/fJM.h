#pragma once

#include "ChargeDoubts.h"
#include "ChargeForm.h"
#include "ChargeModeRules.h"
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "FeeCategories.h"
#include "Money.h"

#include <QWidget>
#include <optional>

class AppContext;

// The charge window: one charge of table jimian at a time. The operator browses, adds,
// edits, deletes and finds charges; Enter walks through the boxes still to fill and then
// saves. It keeps the total, the change due, the total in capitals and the money taken
// since the program started.
class fJM : public QWidget {
    Q_OBJECT
public:
    using Mode = ChargeModeRules::Mode;

    static const QString caption;
    static const QString printQuestion;
    // Added to the message when the connection to the database server broke during a save.
    static const QString unsavedMessage;
    // A save that failed had been stored after all (%1: its receipt number).
    static const QString storedAfterAllMessage;
    // Whether a failed save was stored cannot be told now (%1: why).
    static const QString unsettledMessage;
    static const QString unsettledCloseQuestion;
    // The receipt changed or deleted elsewhere while it was being edited (%1: its number).
    static const QString changedElsewhereMessage;
    static const QString deletedElsewhereMessage;

    explicit fJM(AppContext& ctx, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Finds the first charge with that receipt number or name (the operator's * and ?
    // wildcards allowed) and shows it; asks for the text when sFind is empty. True when
    // found, false when not (the current charge stays), nullopt when nothing was searched.
    std::optional<bool> bFind(const QString& sFind);
    // Before the desk changes hands (换班): a charge being entered or edited is saved when
    // the operator agrees. False when it stays on screen and the change is called off.
    bool saveBeforeHandover();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetEditState(Mode mode);
    // Values that are most likely typed wrong: marked as they are typed, asked about once
    // on save; No goes back to the first of them.
    QList<ChargeDoubt> doubts() const;
    QWidget* boxOf(const ChargeDoubt& doubt) const;
    void markDoubts();
    bool doubtsAccepted();
    void ControlsEnabled(bool bEnabled);
    bool CheckEnabled();
    void CalcSUM();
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

    // Enter walks or saves, Esc saves; a focused button takes Enter itself.
    bool handleEntryKey(QObject* watched, QKeyEvent* event);
    // The fixed categories' boxes and 交来: their keys pass the amount filter.
    bool takesOnlyAmounts(const QObject* box) const;
    bool isAmountBox(const QObject* box) const;
    // The category of an amount box (its index), FeeCategories::count for any other control.
    int categoryOf(const QObject* box) const;
    // The catalogue, for the category of the amount box last focused.
    void showCatalogue();
    // Prices the visit from the catalogue into every amount box.
    void priceVisit();
    // Keeps only the keys an amount box accepts; "+" in the vaccine box prices a visit.
    bool filterAmountKey(QObject* watched, QKeyEvent* event);
    void moveWith(DbError (ChargeNavigator::*move)());
    // Another desk (or program) may have saved or deleted charges meanwhile.
    void refreshCount();
    // Writes the charge on screen and keeps the books of the save.
    void writeCharge(ChargeSaver::Route route);
    void showCurrent();
    // Shows the charge the navigator or a search moved to.
    void showAnotherCharge();
    void clearBoxes();
    ChargeRecord recordFromBoxes() const;
    void totalChanged();
    void updateChange();
    void refreshNavigatorCaption();
    // 修改 and 删除 only for a receipt the operator may change.
    void applyReceiptRights();
    bool confirmDiscardPending();
    // Before the charge being entered is given up: a failed save may have stored it. False
    // when the charge must stay on screen (it cannot be told now) or is now shown stored.
    enum class Pending { GiveUp, Shown, Keep };
    Pending settlePending(QString* why);
    // Shows the receipt the charge being entered became, and the money taken.
    void showStored(const ChargeRecord& record);
    void showSex(const QString& sex);

    AppContext& m_ctx;
    ChargeTable m_table;
    ChargeNavigator m_navigator;
    FeeCategories m_categories;
    ChargeForm ui;
    Mode m_mode = Mode::Browse;
    ChargeSaver m_saver;
    Money m_ceiling; // amounts above it are asked about on save
    qint64 m_saveToken = 0; // of the new charge on screen, kept until it is stored
    bool m_showing = false; // boxes are being filled from a stored charge
    QString m_queryTag; // category of the amount box last focused
};
