/*
 * Drives the charge window. The constructor builds the form, routes keys through ChargeKeys and
 * connects each button and navigator signal to a handler. Handlers hand mode, the current record,
 * writes and rights to ChargeDesk, move the record in and out of the boxes through ChargeBoxes,
 * and ask ChargeWalk for the Enter walk. Every mode change goes through SetEditState, which
 * restarts the walk on Browse, redraws the screen and re-marks doubtful values. Saving runs the
 * walk or saveStop, then the doubt question, then writeCharge; activation, navigation and closing
 * refresh from the desk or settle with it.
 */
#include "fJM.h"

#include "AmountValidator.h"
#include "AppContext.h"
#include "ChargeMessages.h"
#include "ChargeReceipt.h"
#include "Clock.h"
#include "DateBox.h"
#include "InputHelpers.h"
#include "PrintState.h"
#include "Prompter.h"
#include "ReceiptCounter.h"
#include "RecordNavigator.h"
#include "TblPrint.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

fJM::fJM(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_desk(ctx)
{
    setObjectName(QStringLiteral("fJM"));
    setWindowTitle(ChargeMessages::caption);
    setAttribute(Qt::WA_DeleteOnClose);
    ui.build(this);

    // The key filter reads the mode through a callback, so it sees the desk's current mode at each
    // key rather than a value taken here.
    m_keys = new ChargeKeys(
        m_ctx, ui, m_boxes, m_categories, [this] { return mode(); }, this);
    // Each focusable child routes its keys through ChargeKeys before the widget itself handles
    // them.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(m_keys);
    }
    // The sex combo's editable line edit receives its own key events, so it gets the filter as
    // well.
    ui.cboSex->lineEdit()->installEventFilter(m_keys);

    connect(ui.cmdNew, &QPushButton::clicked, this, &fJM::cmdNew_Click);
    connect(ui.cmdSave, &QPushButton::clicked, this, &fJM::cmdSave_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &fJM::cmdCancel_Click);
    connect(ui.cmdEdit, &QPushButton::clicked, this, &fJM::cmdEdit_Click);
    connect(ui.cmdDelete, &QPushButton::clicked, this, &fJM::cmdDelete_Click);
    connect(ui.cmdFind, &QPushButton::clicked, this, &fJM::cmdFind_Click);
    connect(ui.cmdPrint, &QPushButton::clicked, this, &fJM::cmdPrint_Click);
    connect(ui.cmdStart, &QPushButton::clicked, this, &fJM::cmdStart_Click);
    connect(ui.cmdTongJi, &QPushButton::clicked, this, [this] { m_ctx.windows.showSummary(); });
    connect(ui.cmdQuery, &QPushButton::clicked, this, [this] { m_ctx.windows.showQuery(); });
    connect(ui.cmdList, &QPushButton::clicked, this, [this] { m_ctx.windows.showList(); });
    // Each navigator button passes a ChargeNavigator member to moveWith, which refreshes first and
    // moves only in Browse.
    connect(ui.dta, &RecordNavigator::firstClicked, this,
        [this] { moveWith(&ChargeNavigator::moveFirst); });
    connect(ui.dta, &RecordNavigator::previousClicked, this,
        [this] { moveWith(&ChargeNavigator::movePrevious); });
    connect(ui.dta, &RecordNavigator::nextClicked, this,
        [this] { moveWith(&ChargeNavigator::moveNext); });
    connect(ui.dta, &RecordNavigator::lastClicked, this,
        [this] { moveWith(&ChargeNavigator::moveLast); });
    m_boxes.followTotals();
    // Doubt marks follow each amount and the birth date as they change; doubts() is empty in
    // Browse, so the marks clear there.
    for (QLineEdit* box : ui.amountBoxes)
        connect(box, &QLineEdit::textChanged, this, &fJM::markDoubts);
    connect(ui.dtpDate, &QDateEdit::dateChanged, this, &fJM::markDoubts);
    // The date box asks the shared clock for today each time it needs a start date, rather than
    // keeping one fixed at construction.
    ui.dtpDate->setStartDate([this] { return m_ctx.clock.today(); });
    // An amount box refuses a fifth decimal as it is typed, and an amount too large to hold.
    QList<QLineEdit*> moneyBoxes(ui.amountBoxes.begin(), ui.amountBoxes.end());
    // The handed-over box is appended to the amount boxes so it reports refusals through the same
    // handler.
    for (QLineEdit* box : moneyBoxes << ui.txtJiaoLai)
        connect(box, &QLineEdit::inputRejected, this, [this, box] { amountRefused(box); });

    // Windows of other parts of the program are offered once they exist.
    ui.cmdTongJi->setEnabled(bool(m_ctx.windows.showSummary));
    ui.cmdQuery->setEnabled(bool(m_ctx.windows.showQuery));
    ui.cmdYiJu->setEnabled(bool(m_ctx.windows.showCatalogue));
    connect(ui.cmdYiJu, &QPushButton::clicked, m_keys, &ChargeKeys::showCatalogue);

    // The desk opens before anything is shown, because showCurrent, the running total and the
    // screen all read from it.
    m_desk.open();
    showCurrent();
    showRunningTotal(); // the desk's since the program started, across changes of operator
    SetEditState(Mode::Browse);

    // A failed category load falls back to unnamed categories and the window still opens, with the
    // error shown as a warning.
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    m_categories = categories.valueOr(FeeCategories::unnamed());
    ui.layoutCategories(m_categories);
    if (categories.failed())
        m_ctx.prompter.message(categories.error().text, PromptIcon::Warning);
    resize(880, 640);
}

// ---- states and showing a charge -----------------------------------------------------

void fJM::SetEditState(Mode mode)
{
    m_desk.setMode(mode);
    // Returning to Browse means the next charge walks the sex and birth date boxes again.
    if (mode == Mode::Browse)
        m_walk.restart();
    ui.showScreen(m_desk.screen(), m_desk.navigatorCaption());
    markDoubts();
}

void fJM::applyReceiptRights()
{
    // Outside Browse the edit and delete buttons are left as showScreen set them.
    if (mode() != Mode::Browse)
        return;
    const ChargeModeRules::Screen screen = m_desk.screen();
    ui.cmdEdit->setEnabled(screen.editEnabled);
    ui.cmdDelete->setEnabled(screen.deleteEnabled);
}

void fJM::showCurrent()
{
    m_boxes.show(m_desk.current());
}

void fJM::showAnotherCharge()
{
    // The money handed over belongs to the charge it was taken for, not to this one.
    ui.txtJiaoLai->clear();
    showCurrent();
    ui.dta->setCaption(m_desk.navigatorCaption());
    applyReceiptRights();
}

void fJM::showRunningTotal()
{
    // Until the desk has counted a first receipt, the running-total box keeps whatever text it
    // has.
    if (m_desk.runningTotal())
        ui.txtZongJi->setText(m_desk.runningTotal()->toPlainText());
}

// ---- doubtful values and totals ------------------------------------------------------

QList<ChargeDoubt> fJM::doubts() const
{
    // Stored charges being browsed are never doubted.
    if (mode() == Mode::Browse)
        return {};
    // The record is checked after the desk identifies it, against today's date, the desk's ceiling
    // and the category names.
    return ChargeDoubts::of(m_desk.identified(m_boxes.record()), m_ctx.clock.today(),
        m_desk.ceiling(), m_boxes.categoryNames());
}

void fJM::markDoubts()
{
    m_boxes.markDoubts(doubts());
}

bool fJM::doubtsAccepted()
{
    const QList<ChargeDoubt> found = doubts();
    if (found.isEmpty())
        return true;
    // When the operator declines, focus goes to the first doubt found and the save stops there.
    if (m_ctx.prompter.ask(ChargeDoubts::question(found), PromptIcon::Question, true))
        return true;
    m_boxes.focusDoubt(found.first());
    return false;
}

bool fJM::CheckEnabled()
{
    if (!ui.dtpDate->settle())
        return false; // a birth date typed wrong is typed again first
    // Each call moves the walk's visited flags on; the box named is focused and given its proposed
    // text.
    const std::optional<ChargeWalk::Stop> stop = m_walk.next(m_boxes.walkBoxes());
    if (stop)
        m_boxes.goTo(*stop);
    return !stop;
}

// ---- commands -------------------------------------------------------------------------

void fJM::cmdNew_Click()
{
    // While adding, the New button acts as confirm: it goes to the next box still to fill and
    // saves only when the walk is over.
    if (mode() == Mode::Adding) {
        if (CheckEnabled())
            cmdSave_Click();
        return;
    }
    // Editing ignores New.
    if (mode() != Mode::Browse)
        return;
    // The desk begins the new record before the boxes clear and the mode switches, so the screen
    // SetEditState draws is the adding one.
    m_desk.beginNew();
    m_boxes.clearForNew();
    SetEditState(Mode::Adding);
    ui.cmdNew->setFocus(); // now 确定: Enter walks from here, whatever had the focus
    // The receipt number shown is the counter's; writeCharge replaces it if the write has to step
    // to a free number.
    ui.txtBanHao->setText(m_ctx.counter.numberText());
    ui.dtpDate->showDate(m_ctx.clock.today());
    ui.txtJiaoLai->clear();
    ui.txtZhaoShu->clear();
    // Priced lines in another window are cleared only when that window has registered the command.
    if (m_ctx.windows.clearPricedLines)
        m_ctx.windows.clearPricedLines();
}

void fJM::cmdSave_Click()
{
    // Save skips the walk: once the birth date has settled, only an empty name stops it.
    if (mode() == Mode::Browse || !ui.dtpDate->settle())
        return;
    if (const auto stop = ChargeWalk::saveStop(m_boxes.walkBoxes())) {
        m_boxes.goTo(*stop);
        return;
    }
    // The sum box is brought up to date before the doubt question and the write.
    m_boxes.showSum();
    if (doubtsAccepted())
        writeCharge(ChargeSaver::Route::Save);
}

void fJM::cmdEdit_Click()
{
    if (mode() == Mode::Browse) {
        // Yes starts editing; Refused re-applies the rights so the buttons match them; any other
        // outcome returns without change.
        const ChargeDesk::Begun begun = m_desk.beginEdit();
        if (begun == ChargeDesk::Begun::Refused)
            applyReceiptRights(); // the shift was closed since the button was offered
        if (begun != ChargeDesk::Begun::Yes)
            return;
        // The stored charge is redrawn and the handed-over money cleared before the mode switches
        // to Editing.
        showAnotherCharge();
        SetEditState(Mode::Editing);
        return;
    }
    // In Editing the same button confirms: the walk, then the doubts, then the write.
    if (mode() == Mode::Editing && CheckEnabled() && doubtsAccepted())
        writeCharge(ChargeSaver::Route::ConfirmEdit);
}

void fJM::writeCharge(ChargeSaver::Route route)
{
    // A renumbered receipt appears in the receipt box as soon as the desk reports it.
    const ChargeDesk::Write written = m_desk.write(m_desk.identified(m_boxes.record()), route,
        ui.txtBanHao->text(), [this](const QString& number) { ui.txtBanHao->setText(number); });
    // On a conflict the window drops to Browse and redraws the stored charge; the write is not
    // tried again.
    if (written.written == ChargeDesk::Written::Conflict) {
        SetEditState(Mode::Browse);
        showAnotherCharge();
    }
    // Apart from a conflict, a write that did not save leaves the window in its mode with the
    // boxes as typed.
    if (written.written != ChargeDesk::Written::Saved)
        return;
    SetEditState(Mode::Browse);
    showCurrent();
    showRunningTotal();
    // After a save, printing goes straight to the printer (bShow false), and only when the desk
    // offers it and the operator agrees.
    if (written.offerPrint
        && m_ctx.prompter.ask(ChargeMessages::printQuestion, PromptIcon::Question))
        FormatPrint10(false);
}

void fJM::cmdCancel_Click()
{
    DoCancelUpdate();
}

void fJM::showStored()
{
    SetEditState(Mode::Browse);
    showAnotherCharge();
    showRunningTotal();
}

void fJM::DoCancelUpdate()
{
    // In Browse the desk is not asked and the screen is simply redrawn. Otherwise settle may call
    // showStored when a failed save was stored after all, and only GiveUp goes on to drop the
    // edit.
    if (mode() != Mode::Browse
        && m_desk.settle([this] { showStored(); }, false) != ChargeDesk::Pending::GiveUp)
        return;
    showCurrent(); // the charge shown before the new one returns
    ui.txtJiaoLai->clear();
    SetEditState(Mode::Browse);
    ui.cmdCancel->setEnabled(false);
}

void fJM::cmdDelete_Click()
{
    // The receipt number in the box goes with the delete; Refused re-applies the rights as in
    // editing.
    const ChargeDesk::Begun begun = m_desk.removeCurrent(ui.txtBanHao->text());
    if (begun == ChargeDesk::Begun::Refused)
        applyReceiptRights();
    if (begun != ChargeDesk::Begun::Yes)
        return;
    showRunningTotal();
    showCurrent();
    SetEditState(Mode::Browse);
}

void fJM::cmdFind_Click()
{
    // Only a search that ran and found nothing is reported; nullopt, meaning nothing was searched,
    // stays silent.
    if (bFind(QString()) == std::optional(false))
        m_ctx.prompter.message(ChargeMessages::notFound, PromptIcon::Information);
}

std::optional<bool> fJM::bFind(const QString& sFind)
{
    const std::optional<bool> found = m_desk.find(sFind);
    if (found == std::optional(true))
        showAnotherCharge();
    return found;
}

void fJM::cmdPrint_Click()
{
    // The print button opens setup first, unlike the direct print offered after a save.
    FormatPrint10(true);
}

void fJM::FormatPrint10(bool bShow)
{
    // Without a print state set by the application, printing does nothing.
    if (!m_ctx.printState)
        return;
    ChargeReceipt::Shown shown = m_boxes.onReceipt();
    // The cashier printed is whoever is logged in at print time.
    shown.cashier = m_ctx.sOperator;
    TblPrint job(m_ctx);
    job.cContent = ChargeReceipt::content(shown, m_categories);
    // The shared print state's total is overwritten from the sum box's leading number for every
    // job.
    m_ctx.printState->dblTotal = Money::leading(ui.txtSUM->text());
    job.iPrintMode = 1;
    job.bWithPrinter = !bShow;
    if (bShow)
        job.doSetup(0);
    else
        job.doPrint(0);
}

void fJM::amountRefused(QLineEdit* box)
{
    // Only a box with an AmountValidator can say why it refused; any other box stays silent.
    const auto* validator = dynamic_cast<const AmountValidator*>(box->validator());
    if (!validator)
        return;
    switch (validator->refusal()) {
    case AmountValidator::Refusal::TooManyDecimals:
        // Too many decimals is reported at the box itself, and a value too large in a message.
        refuseInput(box, ChargeMessages::tooManyDecimals);
        break;
    case AmountValidator::Refusal::TooLarge:
        m_ctx.prompter.message(ChargeMessages::tooLarge(), PromptIcon::Warning);
        break;
    case AmountValidator::Refusal::None:
        break; // the box is full: the key simply does not show
    }
}

void fJM::cmdStart_Click()
{
    // The walk goes on from where it was once the counter is set.
    const QPointer<QWidget> walkingIn = focusWidget();
    // The guard puts the focus back on every way out, including a cancelled dialog; the QPointer
    // turns it into a no-op if that widget was deleted meanwhile.
    const auto restoreFocus = qScopeGuard([walkingIn] {
        if (walkingIn)
            walkingIn->setFocus(Qt::OtherFocusReason);
    });
    // Only a new charge's receipt box shows the new counter; a charge being edited keeps its
    // stored number.
    if (m_desk.askStartNumber() && mode() == Mode::Adding)
        ui.txtBanHao->setText(m_ctx.counter.numberText());
}

void fJM::moveWith(DbError (ChargeNavigator::*move)())
{
    if (mode() != Mode::Browse)
        return;
    // Refreshing first lets the move take in charges that others saved or deleted.
    refreshCount();
    m_desk.move(move);
    showAnotherCharge();
}

void fJM::refreshCount()
{
    if (mode() != Mode::Browse)
        return;
    // A failed refresh leaves the screen untouched.
    const ChargeDesk::Refreshed refreshed = m_desk.refresh();
    if (refreshed == ChargeDesk::Refreshed::Failed)
        return;
    showCurrent();
    ui.dta->setCaption(m_desk.navigatorCaption());
    // When the table changed between empty and non-empty, SetEditState redraws the whole screen;
    // otherwise only the current receipt's rights are checked again.
    if (refreshed == ChargeDesk::Refreshed::EmptinessChanged)
        SetEditState(Mode::Browse);
    else
        applyReceiptRights();
}

bool fJM::event(QEvent* event)
{
    // Activating the top-level window refreshes the count, just as the sub-window's activation
    // does below.
    if (event->type() == QEvent::WindowActivate)
        refreshCount();
    return QWidget::event(event);
}

void fJM::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the main window the charge window is one of several: it is activated when
    // the operator comes back to it from a list or a query.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(
            frame, &QMdiSubWindow::aboutToActivate, this, &fJM::refreshCount, Qt::UniqueConnection);
}

void fJM::keyPressEvent(QKeyEvent* event)
{
    // Keys that ChargeKeys does not take go on to the default handling.
    if (!m_keys->entryKey(this, event))
        QWidget::keyPressEvent(event);
}

// ---- closing --------------------------------------------------------------------------

bool fJM::saveBeforeHandover()
{
    // With nothing pending, the handover goes ahead.
    if (mode() == Mode::Browse)
        return true;
    if (!m_ctx.prompter.ask(ChargeMessages::handoverQuestion, PromptIcon::Question))
        return false;
    // Adding saves through the save button's path and editing writes directly; either can stop at
    // a box or fail, so the outcome is read from the mode afterwards.
    if (mode() == Mode::Adding)
        cmdSave_Click();
    else
        writeCharge(ChargeSaver::Route::ConfirmEdit);
    return mode() == Mode::Browse;
}

void fJM::closeEvent(QCloseEvent* event)
{
    // Keep cancels the close; settle is called here with true, whereas cancelling passes false.
    if (mode() != Mode::Browse
        && m_desk.settle([this] { showStored(); }, true) == ChargeDesk::Pending::Keep) {
        event->ignore();
        return;
    }
    // On close the counter's date is stored and any pricing in another window is dropped.
    m_ctx.counter.storeDate();
    if (m_ctx.windows.discardPricing)
        m_ctx.windows.discardPricing();
    event->accept();
}
