/*
 * Keeps the charge window's state behind its commands: the mode, the amount ceiling read on
 * entering a charge, and the new charge's save token. These sit over one table that a navigator
 * and a saver share. Commands check receipt rights before acting and write through the saver. They
 * then tell the navigator what was inserted, updated or removed, so that current() follows, and
 * they ask and tell through the prompter. A new charge needs beginNew and then identified() before
 * write, so that the record carries its token.
 */
#include "ChargeDesk.h"

#include "AppContext.h"
#include "ChargeDoubts.h"
#include "ChargeLookup.h"
#include "ChargeMessages.h"
#include "Clock.h"
#include "Prompter.h"
#include "ReceiptCounter.h"
#include "ReceiptRights.h"
#include "RightsGuard.h"
#include "StartNumber.h"

// Members are built in declaration order, so the table exists before the navigator and the saver
// that are given it.
ChargeDesk::ChargeDesk(AppContext& ctx)
    : m_ctx(ctx)
    , m_table(ctx.db)
    , m_navigator(m_table)
    , m_saver(m_table, ctx.counter, &ctx.takenSinceStart)
{
}

void ChargeDesk::open()
{
    const DbError opened = m_navigator.open();
    if (opened.failed())
        m_ctx.prompter.message(opened.text, PromptIcon::Critical);
}

void ChargeDesk::setMode(Mode mode)
{
    m_mode = mode;
    if (mode != Mode::Browse)
        m_ceiling = ChargeDoubts::ceiling(m_ctx.settings);
}

ChargeModeRules::Screen ChargeDesk::screen() const
{
    // The rules give the mode's screen. While browsing, 修改 and 删除 also need a shown receipt whose
    // subject the operator has the right to change.
    ChargeModeRules::Screen screen
        = ChargeModeRules::screenFor(m_mode, hasRows(), bool(m_ctx.windows.showList));
    if (m_mode != Mode::Browse)
        return screen;
    const std::optional<ChargeRecord>& shown = current();
    const auto subject
        = shown ? ReceiptRights::subjectOf(m_ctx, *shown) : std::optional<Rights::Subject>();
    screen.editEnabled = screen.editEnabled && subject
        && RightsGuard::allows(m_ctx, Rights::Action::EditReceipt, subject);
    screen.deleteEnabled = screen.deleteEnabled && subject
        && RightsGuard::allows(m_ctx, Rights::Action::DeleteReceipt, subject);
    return screen;
}

void ChargeDesk::beginNew()
{
    // A clock set back is only told; the new charge still gets its token.
    if (m_ctx.counter.checkDay())
        m_ctx.prompter.message(ReceiptCounter::clockWentBackMessage, PromptIcon::Critical);
    m_saveToken = ChargeSaver::newSaveToken();
}

ChargeRecord ChargeDesk::identified(ChargeRecord record) const
{
    // An edited receipt is written to its row. Otherwise the record keeps its own rowId and takes
    // the token from beginNew.
    if (m_mode == Mode::Editing && current())
        record.rowId = current()->rowId;
    else
        record.saveToken = m_saveToken;
    return record;
}

ChargeDesk::Begun ChargeDesk::beginEdit()
{
    if (!current())
        return Begun::No;
    if (!ReceiptRights::permit(m_ctx, Rights::Action::EditReceipt, *current()))
        return Begun::Refused; // the shift was closed since the button was offered
    if (const DbError error = m_navigator.moveTo(current()->rowId); error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return Begun::No;
    }
    return Begun::Yes;
}

ChargeDesk::Write ChargeDesk::write(ChargeRecord record, ChargeSaver::Route route, QString number,
    const std::function<void(const QString&)>& renumbered)
{
    // The shift may have been closed since the edit began.
    if (m_mode == Mode::Editing && current()
        && !ReceiptRights::permit(m_ctx, Rights::Action::EditReceipt, *current()))
        return {};
    // The charge time is the moment of writing, for new charges and edits alike.
    record.chargedAt = m_ctx.clock.now();
    // A zero rowId marks a new charge and goes to save; any other rowId goes to saveEdit, against
    // the navigator's current receipt.
    const bool adding = record.rowId == 0;
    const ChargeSaver::Outcome outcome = adding
        ? m_saver.save(record, route, m_ctx.sOperator,
            [&](const QString& moved) {
                number = moved;
                renumbered(moved);
            })
        : m_saver.saveEdit(record, *current(), route, m_ctx.sOperator);
    if (outcome.conflict) {
        // Nothing was written: the operator sees what the receipt holds now.
        m_ctx.prompter.message(
            (outcome.current ? ChargeMessages::changedElsewhere : ChargeMessages::deletedElsewhere)
                .arg(number),
            PromptIcon::Warning);
        // A receipt changed elsewhere replaces the shown copy. One deleted elsewhere has no copy,
        // so the table is reopened and that error is ignored.
        if (outcome.current)
            m_navigator.updated(*outcome.current);
        else
            (void)m_navigator.open();
        setMode(Mode::Browse);
        return { Written::Conflict, false };
    }
    if (outcome.error.failed()) {
        m_ctx.prompter.message(
            ChargeMessages::saveFailed(outcome.error, number), PromptIcon::Critical);
        return { Written::Failed, false };
    }
    // The navigator is told what was written, either an insert or an update.
    if (adding)
        m_navigator.inserted(record);
    else
        m_navigator.updated(record);
    setMode(Mode::Browse);
    return { Written::Saved, outcome.offerPrint };
}

ChargeDesk::Pending ChargeDesk::settle(const std::function<void()>& showStored, bool closing)
{
    const ChargeSaver::Settled settled = m_saver.settle();
    switch (settled.kind) {
    // With nothing pending, giving up is allowed; when closing, the operator is asked first, and
    // No keeps the charge.
    case ChargeSaver::Settled::Kind::Nothing:
        if (closing
            && !m_ctx.prompter.ask(ChargeMessages::closeQuestion, PromptIcon::Question, true))
            return Pending::Keep;
        return Pending::GiveUp;
    case ChargeSaver::Settled::Kind::Stored:
        // The mode at the time of the failed save decides whether the stored charge is new or an
        // update.
        if (m_mode == Mode::Adding)
            m_navigator.inserted(settled.record);
        else
            m_navigator.updated(settled.record);
        setMode(Mode::Browse);
        showStored();
        m_ctx.prompter.message(
            ChargeMessages::storedAfterAll.arg(settled.record.number), PromptIcon::Information);
        return Pending::Shown;
    case ChargeSaver::Settled::Kind::Unknown:
        break;
    }
    // When the outcome is unknown and the window is not closing, the charge stays and the reason
    // is told; when closing, the operator is asked whether to close anyway.
    if (!closing) {
        m_ctx.prompter.message(
            ChargeMessages::unsettled.arg(settled.error.text), PromptIcon::Warning);
        return Pending::Keep;
    }
    return m_ctx.prompter.ask(ChargeMessages::unsettledCloseQuestion.arg(settled.error.text),
               PromptIcon::Warning, true)
        ? Pending::GiveUp
        : Pending::Keep;
}

ChargeDesk::Begun ChargeDesk::removeCurrent(const QString& number)
{
    if (m_mode != Mode::Browse || !current())
        return Begun::No;
    if (!ReceiptRights::permit(m_ctx, Rights::Action::DeleteReceipt, *current()))
        return Begun::Refused;
    if (!m_ctx.prompter.ask(ChargeMessages::deleteQuestion(number), PromptIcon::Warning, true))
        return Begun::No;
    // removed receives the deleted charge when the navigator has one to report; only then does the
    // saver book it.
    std::optional<ChargeRecord> removed;
    if (m_navigator.removeCurrent(m_ctx.sOperator, m_ctx.clock.now(), &removed).failed())
        return Begun::No;
    if (removed)
        m_saver.removed(*removed); // the money goes back
    return Begun::Yes;
}

std::optional<bool> ChargeDesk::find(const QString& typed)
{
    // The charge being entered stays until it is saved or given up with 取消.
    if (m_mode != Mode::Browse) {
        // This gives false, not nullopt: a search was asked for but not run.
        m_ctx.prompter.message(ChargeMessages::stillEntering, PromptIcon::Warning);
        return false;
    }
    QString text = typed;
    if (text.isEmpty()) {
        // A cancelled prompt reads as empty text, and empty text means nothing is searched.
        text = m_ctx.prompter.input(ChargeMessages::findQuestion, QString(), QString())
                   .value_or(QString());
        if (text.isEmpty())
            return std::nullopt;
    }
    const Result<std::optional<qint64>> found = ChargeLookup::find(m_table, text);
    // A lookup error, no match and a failed move all give false without a message.
    return !found.failed() && found.value() && !m_navigator.moveTo(*found.value()).failed();
}

bool ChargeDesk::askStartNumber()
{
    const StartNumber::Answer answer = StartNumber::read(
        m_ctx.prompter.input(ChargeMessages::startNumberQuestion, QString(), QStringLiteral("0"))
            .value_or(QString()));
    if (!answer.refusal.isEmpty())
        m_ctx.prompter.message(answer.refusal, PromptIcon::Warning);
    if (!answer.number)
        return false;
    // Only a number that StartNumber accepts reaches the counter.
    m_ctx.counter.setValue(*answer.number);
    return true;
}

ChargeDesk::Refreshed ChargeDesk::refresh()
{
    const bool hadRows = hasRows();
    if (m_navigator.refresh().failed())
        return Refreshed::Failed;
    // Comparing emptiness before and after tells the window whether the table became empty or
    // gained its first row.
    return hadRows != hasRows() ? Refreshed::EmptinessChanged : Refreshed::Done;
}

void ChargeDesk::move(DbError (ChargeNavigator::*move)())
{
    const DbError error = (m_navigator.*move)();
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
}
