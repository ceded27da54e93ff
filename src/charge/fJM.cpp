#include "fJM.h"

#include "AppContext.h"
#include "CapitalsText.h"
#include "Clock.h"
#include "Database.h"
#include "InputHelpers.h"
#include "PrintState.h"
#include "Prompter.h"
#include "ReceiptCounter.h"
#include "ReceiptRights.h"
#include "ReceiptWriter.h"
#include "RecordNavigator.h"
#include "RightsGuard.h"
#include "SettingValue.h"
#include "TblPrint.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <cmath>

const QString fJM::caption = QStringLiteral("计免收费");
const QString fJM::printQuestion = QStringLiteral("成功保存单据，打印单据吗？");
const QString fJM::unsavedMessage = QStringLiteral(
    "本单仍在屏幕上。服务器恢复后请再按“保存”：若本单其实已经存好，不会重复保存。");
const QString fJM::storedAfterAllMessage = QStringLiteral(
    "刚才保存时连接中断，但本单其实已经存好，单号%1，现在显示的就是它。");
const QString fJM::unsettledMessage = QStringLiteral(
    "无法确认刚才保存失败的本单是否其实已经存好：%1\n本单仍在屏幕上。"
    "服务器恢复后请再按“保存”：若本单其实已经存好，不会重复保存。");
const QString fJM::unsettledCloseQuestion = QStringLiteral(
    "无法确认刚才保存失败的本单是否其实已经存好：%1\n关闭后本单不再显示，确实要关闭吗？");
const QString fJM::changedElsewhereMessage = QStringLiteral(
    "单据“%1”在您修改期间已被别处修改，您的修改没有保存。"
    "现在显示的是它当前的内容，如仍需修改，请再点“修改”。");
const QString fJM::deletedElsewhereMessage
    = QStringLiteral("单据“%1”在您修改期间已被别处删除，您的修改没有保存。");

namespace {

// Moving through charges refreshes every box; most of them do not change.
void setText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

void setMoneyText(QLineEdit* box, const std::optional<Money>& amount)
{
    setText(box, amount ? amount->toPlainText() : QString());
}

std::optional<Money> moneyOf(const QLineEdit* box)
{
    if (box->text().isEmpty())
        return std::nullopt;
    return Money::leading(box->text());
}

} // namespace

fJM::fJM(AppContext& ctx, QWidget* parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_table(ctx.db)
    , m_navigator(m_table)
    , m_saver(m_table, ctx.counter)
{
    setObjectName(QStringLiteral("fJM"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    ui.build(this);

    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
    }
    ui.cboSex->lineEdit()->installEventFilter(this);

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
    connect(ui.dta, &RecordNavigator::firstClicked, this,
        [this] { moveWith(&ChargeNavigator::moveFirst); });
    connect(ui.dta, &RecordNavigator::previousClicked, this,
        [this] { moveWith(&ChargeNavigator::movePrevious); });
    connect(ui.dta, &RecordNavigator::nextClicked, this,
        [this] { moveWith(&ChargeNavigator::moveNext); });
    connect(ui.dta, &RecordNavigator::lastClicked, this,
        [this] { moveWith(&ChargeNavigator::moveLast); });
    for (QLineEdit* box : ui.amountBoxes)
        connect(box, &QLineEdit::textChanged, this, &fJM::CalcSUM);
    connect(ui.txtSUM, &QLineEdit::textChanged, this, &fJM::totalChanged);
    connect(ui.txtJiaoLai, &QLineEdit::textChanged, this, &fJM::updateChange);
    for (QLineEdit* box : ui.amountBoxes)
        connect(box, &QLineEdit::textChanged, this, &fJM::markDoubts);
    connect(ui.dtpDate, &QDateEdit::dateChanged, this, &fJM::markDoubts);
    // The only text an amount box refuses whole is an amount too large to hold.
    for (QLineEdit* box : { ui.amountBoxes[0], ui.amountBoxes[1], ui.amountBoxes[2],
             ui.amountBoxes[3], ui.amountBoxes[4], ui.amountBoxes[5], ui.txtJiaoLai })
        connect(box, &QLineEdit::inputRejected, this, [this] {
            m_ctx.prompter.message(
                QStringLiteral("金额太大，无法计算！最大为%1。").arg(Money::maximum().toFixed2()),
                PromptIcon::Warning);
        });

    // Windows of other parts of the program are offered once they exist.
    ui.cmdTongJi->setEnabled(bool(m_ctx.windows.showSummary));
    ui.cmdQuery->setEnabled(bool(m_ctx.windows.showQuery));
    ui.cmdYiJu->setEnabled(bool(m_ctx.windows.showCatalogue));
    connect(ui.cmdYiJu, &QPushButton::clicked, this, &fJM::showCatalogue);

    const DbError opened = m_navigator.open();
    if (opened.failed())
        m_ctx.prompter.message(opened.text, PromptIcon::Critical);
    showCurrent();
    SetEditState(Mode::Browse);

    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    m_categories = categories.valueOr(FeeCategories::unnamed());
    ui.layoutCategories(m_categories);
    if (categories.failed())
        m_ctx.prompter.message(categories.error().text, PromptIcon::Warning);
    resize(880, 640);
}

// ---- states -------------------------------------------------------------------------

void fJM::SetEditState(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::Browse) {
        setTag(ui.cboSex, {});
        setTag(ui.dtpDate, {});
    }
    const ChargeModeRules::Screen screen
        = ChargeModeRules::screenFor(mode, m_navigator.count() > 0, bool(m_ctx.windows.showList));
    ControlsEnabled(screen.entryEnabled);
    ui.cmdNew->setText(screen.newCaption);
    ui.cmdEdit->setText(screen.editCaption);
    const std::pair<QPushButton*, bool> buttons[] = {
        { ui.cmdNew, screen.newEnabled },
        { ui.cmdSave, screen.saveEnabled },
        { ui.cmdCancel, screen.cancelEnabled },
        { ui.cmdEdit, screen.editEnabled },
        { ui.cmdDelete, screen.deleteEnabled },
        { ui.cmdFind, screen.findEnabled },
        { ui.cmdPrint, screen.printEnabled },
        { ui.cmdList, screen.listEnabled },
    };
    for (const auto& [button, enabled] : buttons)
        button->setEnabled(enabled);
    if (screen.navigatorCaption)
        ui.dta->setCaption(*screen.navigatorCaption);
    else
        refreshNavigatorCaption();
    ui.dta->setMovesEnabled(screen.movesEnabled);
    applyReceiptRights();
    if (screen.focusNew)
        ui.cmdNew->setFocus();
    if (mode != Mode::Browse)
        m_ceiling = ChargeDoubts::ceiling(m_ctx.settings);
    markDoubts();
}

void fJM::applyReceiptRights()
{
    if (m_mode != Mode::Browse)
        return;
    const ChargeModeRules::Screen screen
        = ChargeModeRules::screenFor(m_mode, m_navigator.count() > 0, bool(m_ctx.windows.showList));
    const std::optional<ChargeRecord>& current = m_navigator.current();
    const auto subject
        = current ? ReceiptRights::subjectOf(m_ctx, *current) : std::optional<Rights::Subject>();
    ui.cmdEdit->setEnabled(screen.editEnabled && subject
        && RightsGuard::allows(m_ctx, Rights::Action::EditReceipt, subject));
    ui.cmdDelete->setEnabled(screen.deleteEnabled && subject
        && RightsGuard::allows(m_ctx, Rights::Action::DeleteReceipt, subject));
}

void fJM::ControlsEnabled(bool bEnabled)
{
    QList<QWidget*> controls { ui.txtJiaoLai, ui.txtFuqing, ui.txtMuqing, ui.txtMingCheng,
        ui.cboSex, ui.dtpDate };
    for (QLineEdit* box : ui.amountBoxes)
        controls << box;
    for (QWidget* control : controls)
        control->setEnabled(bEnabled);
    ui.lblTip->setVisible(bEnabled);
}

void fJM::refreshNavigatorCaption()
{
    ui.dta->setCaption(m_navigator.caption());
}

// ---- showing and reading a charge ----------------------------------------------------

void fJM::showCurrent()
{
    m_showing = true;
    const std::optional<ChargeRecord>& record = m_navigator.current();
    if (!record) {
        clearBoxes();
    } else {
        setText(ui.txtBanHao, QString::number(record->number));
        setText(ui.txtMingCheng, record->name);
        setText(ui.txtFuqing, record->father);
        setText(ui.txtMuqing, record->mother);
        showSex(record->sex);
        ui.dtpDate->setDate(
            record->birthDate.isValid() ? record->birthDate : ui.dtpDate->minimumDate());
        for (int i = 0; i < FeeCategories::count; ++i)
            setMoneyText(ui.amountBoxes[size_t(i)], record->amounts[size_t(i)]);
        setMoneyText(ui.txtSUM, record->total);
    }
    m_showing = false;
    totalChanged();
}

void fJM::clearBoxes()
{
    for (QLineEdit* box : { ui.txtBanHao, ui.txtMingCheng, ui.txtFuqing, ui.txtMuqing, ui.txtSUM })
        box->clear();
    showSex(QString());
    ui.dtpDate->setDate(ui.dtpDate->minimumDate());
    for (QLineEdit* box : ui.amountBoxes)
        box->clear();
}

void fJM::showSex(const QString& sex)
{
    // The list's item is chosen too (none for an empty or typed sex), so that Up and Down
    // start from what the box shows.
    const int item = sex.isEmpty() ? -1 : ui.cboSex->findText(sex, Qt::MatchExactly);
    ui.cboSex->setCurrentIndex(item);
    if (item < 0)
        ui.cboSex->setEditText(sex);
}

ChargeRecord fJM::recordFromBoxes() const
{
    ChargeRecord record;
    if (m_mode == Mode::Editing && m_navigator.current())
        record.rowId = m_navigator.current()->rowId;
    else
        record.saveToken = m_saveToken;
    record.number = ui.txtBanHao->text().toLongLong();
    record.name = ui.txtMingCheng->text();
    record.father = ui.txtFuqing->text();
    record.mother = ui.txtMuqing->text();
    record.sex = ui.cboSex->currentText();
    if (ui.dtpDate->date() != ui.dtpDate->minimumDate())
        record.birthDate = ui.dtpDate->date();
    for (int i = 0; i < FeeCategories::count; ++i)
        record.amounts[size_t(i)] = moneyOf(ui.amountBoxes[size_t(i)]);
    record.total = moneyOf(ui.txtSUM);
    return record;
}

// ---- doubtful values ------------------------------------------------------------------

QList<ChargeDoubt> fJM::doubts() const
{
    if (m_mode == Mode::Browse)
        return {};
    QStringList names;
    for (const QLineEdit* box : ui.amountBoxes)
        names << box->toolTip();
    return ChargeDoubts::of(recordFromBoxes(), m_ctx.clock.today(), m_ceiling, names);
}

QWidget* fJM::boxOf(const ChargeDoubt& doubt) const
{
    if (doubt.box == ChargeDoubt::Box::BirthDate)
        return ui.dtpDate;
    return ui.amountBoxes[size_t(doubt.category)];
}

void fJM::markDoubts()
{
    QList<QWidget*> boxes { ui.dtpDate };
    for (QLineEdit* box : ui.amountBoxes)
        boxes << box;
    const QList<ChargeDoubt> found = doubts();
    for (QWidget* box : boxes) {
        const bool doubtful = std::any_of(found.begin(), found.end(),
            [&](const ChargeDoubt& doubt) { return boxOf(doubt) == box; });
        markBox(box, doubtful ? BoxMark::Doubtful : BoxMark::None);
    }
}

bool fJM::doubtsAccepted()
{
    const QList<ChargeDoubt> found = doubts();
    if (found.isEmpty())
        return true;
    if (m_ctx.prompter.ask(ChargeDoubts::question(found), PromptIcon::Question, true))
        return true;
    QWidget* box = boxOf(found.first());
    box->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    return false;
}

// ---- totals ---------------------------------------------------------------------------

void fJM::CalcSUM()
{
    if (m_showing)
        return; // a stored charge shows its stored total
    Money sum;
    for (const QLineEdit* box : ui.amountBoxes)
        sum += Money::leading(box->text()); // hidden boxes count too
    ui.txtSUM->setText(sum.toPlainText());
}

void fJM::totalChanged()
{
    if (m_showing)
        return;
    ui.lblSUM->setText(CapitalsText::of(Money::leading(ui.txtSUM->text())));
    // The change due follows the total too, so it is never stale.
    updateChange();
}

void fJM::updateChange()
{
    if (ui.txtJiaoLai->text().isEmpty()) {
        ui.txtZhaoShu->clear();
        markBox(ui.txtZhaoShu, BoxMark::None);
        return;
    }
    const Money change = Money::leading(ui.txtJiaoLai->text()) - Money::leading(ui.txtSUM->text());
    ui.txtZhaoShu->setText(change.toPlainText());
    // Less handed over than the total: shown in red, not refused.
    markBox(ui.txtZhaoShu, change < Money() ? BoxMark::RedText : BoxMark::None);
}

// ---- the entry walk -------------------------------------------------------------------

bool fJM::CheckEnabled()
{
    for (QLineEdit* name : { ui.txtMingCheng, ui.txtFuqing, ui.txtMuqing }) {
        if (FocusIfEmpty(name, QStringLiteral(" ")))
            return false;
    }
    if (FocusIfUnvisited(ui.cboSex, {}))
        return false;
    if (FocusIfUnvisited(ui.dtpDate, {}))
        return false;
    for (QLineEdit* box : ui.amountBoxes) {
        if (FocusIfEmpty(box, QStringLiteral("0")))
            return false;
    }
    if (FocusIfEmpty(ui.txtJiaoLai, ui.txtSUM->text()))
        return false;
    return true;
}

// ---- commands -------------------------------------------------------------------------

void fJM::cmdNew_Click()
{
    if (m_mode == Mode::Adding) {
        if (CheckEnabled())
            cmdSave_Click();
        return;
    }
    if (m_mode != Mode::Browse)
        return;
    if (m_ctx.counter.checkDay())
        m_ctx.prompter.message(ReceiptCounter::clockWentBackMessage, PromptIcon::Critical);
    m_showing = true;
    clearBoxes();
    m_showing = false;
    CalcSUM();
    SetEditState(Mode::Adding);
    m_saveToken = ChargeSaver::newSaveToken();
    ui.cmdNew->setFocus(); // now 确定: Enter walks from here, whatever had the focus
    ui.txtBanHao->setText(m_ctx.counter.numberText());
    ui.dtpDate->setDate(m_ctx.clock.today());
    ui.txtJiaoLai->clear();
    ui.txtZhaoShu->clear();
    if (m_ctx.windows.clearPricedLines)
        m_ctx.windows.clearPricedLines();
}

void fJM::cmdSave_Click()
{
    if (m_mode == Mode::Browse)
        return;
    if (FocusIfEmpty(ui.txtMingCheng, QStringLiteral(" ")))
        return;
    CalcSUM();
    if (!doubtsAccepted())
        return;
    writeCharge(ChargeSaver::Route::Save);
}

void fJM::cmdEdit_Click()
{
    if (m_mode == Mode::Browse) {
        if (!m_navigator.current())
            return;
        if (!ReceiptRights::permit(m_ctx, Rights::Action::EditReceipt, *m_navigator.current())) {
            applyReceiptRights(); // the shift was closed since the button was offered
            return;
        }
        // The receipt as it stands now, which another desk may have changed since it was
        // shown: the edit starts from it.
        if (const DbError error = m_navigator.moveTo(m_navigator.current()->rowId);
            error.failed()) {
            m_ctx.prompter.message(error.text, PromptIcon::Critical);
            return;
        }
        showAnotherCharge();
        SetEditState(Mode::Editing);
        return;
    }
    if (m_mode == Mode::Editing && CheckEnabled() && doubtsAccepted())
        writeCharge(ChargeSaver::Route::ConfirmEdit);
}

void fJM::writeCharge(ChargeSaver::Route route)
{
    // The shift may have been closed since the edit began.
    if (m_mode == Mode::Editing && m_navigator.current()
        && !ReceiptRights::permit(m_ctx, Rights::Action::EditReceipt, *m_navigator.current()))
        return;
    ChargeRecord record = recordFromBoxes();
    record.chargedAt = m_ctx.clock.now();
    const bool adding = record.rowId == 0;
    const ChargeSaver::Outcome outcome = adding
        ? m_saver.save(record, route, m_ctx.sOperator,
            [this](const QString& number) { ui.txtBanHao->setText(number); })
        : m_saver.saveEdit(record, *m_navigator.current(), route, m_ctx.sOperator);
    if (outcome.conflict) {
        // Nothing was written: the operator sees what the receipt holds now.
        m_ctx.prompter.message(
            (outcome.current ? changedElsewhereMessage : deletedElsewhereMessage)
                .arg(ui.txtBanHao->text()),
            PromptIcon::Warning);
        if (outcome.current)
            m_navigator.updated(*outcome.current);
        else
            (void)m_navigator.open();
        SetEditState(Mode::Browse);
        showAnotherCharge();
        return;
    }
    if (outcome.error.failed()) {
        // A taken number is only left when the counter cannot step on: it is at its maximum.
        // A broken connection leaves the charge on screen, to be saved again (once).
        QString text = outcome.error.text;
        if (outcome.error.isDuplicateKey())
            text = QStringLiteral("单号“%1”已被使用，单号计数已到最大值，无法自动换号。"
                                  "请点击“．”重新设置初始单号。")
                       .arg(ui.txtBanHao->text());
        else if (outcome.error.isUnreachable())
            text += u'\n' + unsavedMessage;
        m_ctx.prompter.message(text, PromptIcon::Critical);
        return;
    }
    if (adding)
        m_navigator.inserted(record);
    else
        m_navigator.updated(record);
    SetEditState(Mode::Browse);
    showCurrent();
    if (m_saver.runningTotal())
        ui.txtZongJi->setText(m_saver.runningTotal()->toPlainText());
    if (!outcome.offerPrint)
        return;
    if (m_ctx.prompter.ask(printQuestion, PromptIcon::Question))
        FormatPrint10(false);
}

void fJM::cmdCancel_Click()
{
    DoCancelUpdate();
}

fJM::Pending fJM::settlePending(QString* why)
{
    const ChargeSaver::Settled settled = m_saver.settle();
    switch (settled.kind) {
    case ChargeSaver::Settled::Kind::Nothing:
        return Pending::GiveUp;
    case ChargeSaver::Settled::Kind::Stored:
        showStored(settled.record);
        m_ctx.prompter.message(
            storedAfterAllMessage.arg(settled.record.number), PromptIcon::Information);
        return Pending::Shown;
    case ChargeSaver::Settled::Kind::Unknown:
        break;
    }
    if (why)
        *why = settled.error.text;
    return Pending::Keep;
}

void fJM::showStored(const ChargeRecord& record)
{
    if (m_mode == Mode::Adding)
        m_navigator.inserted(record);
    else
        m_navigator.updated(record);
    SetEditState(Mode::Browse);
    showAnotherCharge();
    if (m_saver.runningTotal())
        ui.txtZongJi->setText(m_saver.runningTotal()->toPlainText());
}

void fJM::DoCancelUpdate()
{
    if (m_mode != Mode::Browse) {
        QString why;
        const Pending pending = settlePending(&why);
        if (pending == Pending::Shown)
            return;
        if (pending == Pending::Keep) {
            m_ctx.prompter.message(unsettledMessage.arg(why), PromptIcon::Warning);
            return;
        }
    }
    showCurrent(); // the charge shown before the new one returns
    ui.txtJiaoLai->clear();
    SetEditState(Mode::Browse);
    ui.cmdCancel->setEnabled(false);
}

void fJM::cmdDelete_Click()
{
    if (m_mode != Mode::Browse || !m_navigator.current())
        return;
    if (!ReceiptRights::permit(m_ctx, Rights::Action::DeleteReceipt, *m_navigator.current())) {
        applyReceiptRights();
        return;
    }
    if (!m_ctx.prompter.ask(QStringLiteral("是否真的删除 '") + ui.txtBanHao->text() + u'\'',
            PromptIcon::Warning, true))
        return;
    std::optional<ChargeRecord> removed;
    if (m_navigator.removeCurrent(m_ctx.sOperator, m_ctx.clock.now(), &removed).failed())
        return;
    if (removed) {
        m_saver.removed(*removed); // the money goes back
        ui.txtZongJi->setText(m_saver.runningTotal()->toPlainText());
    }
    showCurrent();
    SetEditState(Mode::Browse);
}

void fJM::cmdFind_Click()
{
    if (bFind(QString()) == std::optional(false))
        m_ctx.prompter.message(QStringLiteral("没有找到资料!"), PromptIcon::Information);
}

std::optional<bool> fJM::bFind(const QString& sFind)
{
    // The charge being entered stays until it is saved or given up with 取消.
    if (m_mode != Mode::Browse) {
        m_ctx.prompter.message(QStringLiteral("正在录入的单据尚未保存，请先保存或取消。"),
            PromptIcon::Warning);
        return false;
    }
    QString text = sFind;
    if (text.isEmpty()) {
        text = m_ctx.prompter.input(QStringLiteral("输入要查找的单号或名称:"), QString(), QString())
                   .value_or(QString());
        if (text.isEmpty())
            return std::nullopt;
    }
    DbError error;
    std::optional<qint64> found;
    if (const auto number = SettingValue::toNumber(text)) {
        if (std::floor(*number) == *number && std::fabs(*number) < 9e15)
            found = m_table.findNumber(static_cast<qint64>(*number), &error);
    } else {
        found = m_table.findName(text, &error);
    }
    if (error.failed() || !found || m_navigator.moveTo(*found).failed())
        return false;
    showAnotherCharge();
    return true;
}

void fJM::cmdPrint_Click()
{
    FormatPrint10(true);
}

void fJM::FormatPrint10(bool bShow)
{
    if (!m_ctx.printState)
        return;
    ReceiptContent content;
    content.append(ui.txtBanHao->text());
    content.append(ui.txtMingCheng->text());
    // The capitals are read when the receipt is drawn, as the window shows them then.
    QPointer<QLabel> capitals(ui.lblSUM);
    content.appendLive([capitals] { return capitals ? capitals->text() : QString(); });
    content.append(m_ctx.sOperator);
    content.append(QString()); // department
    content.append(QString()); // doctor
    for (int i = 0; i < FeeCategories::count; ++i)
        content.addItemPair(
            m_categories.at(i).displayName, Money::leading(ui.amountBoxes[size_t(i)]->text()));

    TblPrint job(m_ctx);
    job.cContent = content;
    m_ctx.printState->dblTotal = Money::leading(ui.txtSUM->text());
    job.iPrintMode = 1;
    job.bWithPrinter = !bShow;
    if (bShow)
        job.doSetup(0);
    else
        job.doPrint(0);
}

void fJM::cmdStart_Click()
{
    // The walk goes on from where it was once the counter is set.
    const QPointer<QWidget> walkingIn = focusWidget();
    const auto restoreFocus = qScopeGuard([walkingIn] {
        if (walkingIn)
            walkingIn->setFocus(Qt::OtherFocusReason);
    });
    const QString answer
        = m_ctx.prompter.input(QStringLiteral("请输入初始单号:"), QString(), QStringLiteral("0"))
              .value_or(QString());
    const auto number = SettingValue::toNumber(answer);
    if (answer.isEmpty() || !number)
        return;
    if (*number < 0 || *number > ReceiptCounter::maximum || std::floor(*number) != *number) {
        m_ctx.prompter.message(
            QStringLiteral("初始单号必须是0到%1之间的整数！").arg(ReceiptCounter::maximum),
            PromptIcon::Warning);
        return;
    }
    m_ctx.counter.setValue(static_cast<qint64>(*number));
    if (m_mode == Mode::Adding)
        ui.txtBanHao->setText(m_ctx.counter.numberText());
}

void fJM::moveWith(DbError (ChargeNavigator::*move)())
{
    if (m_mode != Mode::Browse)
        return;
    refreshCount();
    const DbError error = (m_navigator.*move)();
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
    showAnotherCharge();
}

void fJM::showAnotherCharge()
{
    // The money handed over belongs to the charge it was taken for, not to this one.
    ui.txtJiaoLai->clear();
    showCurrent();
    refreshNavigatorCaption();
    applyReceiptRights();
}

void fJM::refreshCount()
{
    if (m_mode != Mode::Browse)
        return;
    const bool hadRows = m_navigator.count() > 0;
    if (m_navigator.refresh().failed())
        return;
    showCurrent();
    refreshNavigatorCaption();
    if (hadRows != (m_navigator.count() > 0))
        SetEditState(Mode::Browse);
    else
        applyReceiptRights();
}

bool fJM::event(QEvent* event)
{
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

// ---- keys -----------------------------------------------------------------------------

bool fJM::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleEntryKey(watched, key) || filterAmountKey(watched, key))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && isAmountBox(watched)) {
        showCatalogue();
        return true;
    } else if (event->type() == QEvent::FocusIn) {
        if (isAmountBox(watched))
            m_queryTag = m_categories.at(categoryOf(watched)).displayName;
    }
    return QWidget::eventFilter(watched, event);
}

void fJM::keyPressEvent(QKeyEvent* event)
{
    if (!handleEntryKey(this, event))
        QWidget::keyPressEvent(event);
}

bool fJM::handleEntryKey(QObject* watched, QKeyEvent* event)
{
    // Enter walks the boxes and saves (confirms an edit while editing); Esc saves.
    return HandleEntryKeys(
        watched, event, ui.cmdSave, m_mode == Mode::Editing ? ui.cmdEdit : ui.cmdNew);
}

bool fJM::isAmountBox(const QObject* box) const
{
    return categoryOf(box) < FeeCategories::count;
}

int fJM::categoryOf(const QObject* box) const
{
    return int(
        std::find(ui.amountBoxes.begin(), ui.amountBoxes.end(), box) - ui.amountBoxes.begin());
}

void fJM::showCatalogue()
{
    if (m_ctx.windows.showCatalogue)
        m_ctx.windows.showCatalogue(m_queryTag);
}

void fJM::priceVisit()
{
    if (m_mode == Mode::Browse || !m_ctx.windows.priceVisit)
        return;
    const std::optional<CategoryAmounts> totals = m_ctx.windows.priceVisit();
    if (!totals)
        return;
    for (int i = 0; i < FeeCategories::count; ++i)
        ui.amountBoxes[size_t(i)]->setText((*totals)[size_t(i)].toPlainText());
    CalcSUM();
}

bool fJM::takesOnlyAmounts(const QObject* box) const
{
    const auto fixedEnd = ui.amountBoxes.begin() + FeeCategory::fixedCount;
    return box == ui.txtJiaoLai || std::find(ui.amountBoxes.begin(), fixedEnd, box) != fixedEnd;
}

bool fJM::filterAmountKey(QObject* watched, QKeyEvent* event)
{
    if (!takesOnlyAmounts(watched))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || (!text.at(0).isPrint() && text.at(0) != QChar(8)))
        return false; // editing and control keys are not characters
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // "+" in the vaccine box prices a visit from the catalogue; the "+" itself is dropped.
    if (watched == ui.amountBoxes[0] && text == QStringLiteral("+")) {
        priceVisit();
        return true;
    }
    // Pasted, dropped and input-method text is kept in check by the box's validator.
    return FilterKey(text.at(0).unicode(), {}) == 0;
}

// ---- closing --------------------------------------------------------------------------

bool fJM::saveBeforeHandover()
{
    if (m_mode == Mode::Browse)
        return true;
    if (!m_ctx.prompter.ask(QStringLiteral("正在录入的单据尚未保存。保存这张单据后换班吗？\n"
                                           "选“否”则不换班，单据留在收费窗口。"),
            PromptIcon::Question))
        return false;
    if (m_mode == Mode::Adding)
        cmdSave_Click();
    else
        writeCharge(ChargeSaver::Route::ConfirmEdit);
    return m_mode == Mode::Browse;
}

bool fJM::confirmDiscardPending()
{
    if (m_mode == Mode::Browse)
        return true;
    return m_ctx.prompter.ask(
        QStringLiteral("正在录入的单据尚未保存，确实要关闭吗？"), PromptIcon::Question, true);
}

void fJM::closeEvent(QCloseEvent* event)
{
    if (m_mode != Mode::Browse) {
        // A failed save may have stored the charge after all: say so, or that it is unknown.
        QString why;
        const Pending pending = settlePending(&why);
        const bool closing = pending == Pending::Shown
            || (pending == Pending::Keep
                    ? m_ctx.prompter.ask(
                        unsettledCloseQuestion.arg(why), PromptIcon::Warning, true)
                    : confirmDiscardPending());
        if (!closing) {
            event->ignore();
            return;
        }
    }
    m_ctx.counter.storeDate();
    if (m_ctx.windows.discardPricing)
        m_ctx.windows.discardPricing();
    event->accept();
}
