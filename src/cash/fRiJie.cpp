/*
 * Drives the day-close dialog. The day and operator boxes fill the shift list, and the chosen
 * shift decides what the count box, the label and the buttons allow. Every action re-reads the
 * close through readClose before showing, printing, exporting or closing it. m_shifts matches
 * cboBanCi item for item, so the two are rebuilt together. Closing goes through ShiftClose and
 * then prints the close just stored; reopening goes through ShiftBook with a typed reason.
 */
#include "fRiJie.h"

#include "AmountValidator.h"
#include "AppContext.h"
#include "ChargeDoubts.h"
#include "Clock.h"
#include "DayClosePrints.h"
#include "DayCloseReader.h"
#include "DayCloseReport.h"
#include "ExportFolder.h"
#include "FeeCategories.h"
#include "FormHelpers.h"
#include "FormRow.h"
#include "InputHelpers.h"
#include "ListExport.h"
#include "ListPrinter.h"
#include "OperatorChoice.h"
#include "Prompter.h"
#include "RightsGuard.h"
#include "ShiftBook.h"
#include "ShiftClose.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A close is printed across an A4 page, wide enough for every category, until the operator
// sets its page up otherwise.
DbError keepA4Unless(PrintSetupTable& setups)
{
    // A setup already kept under the report's title wins. Only when none loads is the landscape A4
    // page with 15 mm margins kept.
    if (setups.load(DayCloseReport::title()))
        return {};
    return setups.keep(DayCloseReport::title(),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
            QPageLayout::Millimeter));
}

// Twelve whole digits, a point and two decimals.
constexpr int countLength = 15;
// This is the message shown whenever the count box's validator refuses input.
const QString countRule
    = QStringLiteral("实点现金只能输入数字和一个小数点，最多两位小数，例如 1234.50");

// The state tests run in order. A shift made later reads 补建 even if it is also closed, and id 0
// marks a shift not opened yet. For example, shift 2 of 3月5日 still open while 3月6日 is chosen reads
// "3月5日 第 2 班（未结账）".
QString shiftItem(const Shift& shift, QDate chosenDay)
{
    const QString state = shift.madeLater ? QStringLiteral("补建，未清点")
        : shift.closed                    ? QStringLiteral("已结账")
        : shift.id == 0                   ? QStringLiteral("未结账，尚无收费")
                                          : QStringLiteral("未结账");
    // A shift still open from an earlier day is named by its day.
    const QString day
        = shift.day == chosenDay ? QString() : shift.day.toString(QStringLiteral("M月d日 "));
    return QStringLiteral("%1第 %2 班（%3）").arg(day).arg(shift.number).arg(state);
}

} // namespace

fRiJie::fRiJie(AppContext& ctx, ListPrinter& printer, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("fRiJie"));
    setWindowTitle(DayCloseReport::title());
    auto* frame = new QGroupBox(QStringLiteral("选项"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    dtpDay = addFormRow(form, new QDateEdit, "dtpDay", QStringLiteral("日期:"));
    dtpDay->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDay->setCalendarPopup(true);
    cboCZY = addFormRow(form, new QComboBox, "cboCZY", QStringLiteral("操作员:"));
    cboBanCi = addFormRow(form, new QComboBox, "cboBanCi", QStringLiteral("班次:"));
    txtShiDian = addFormRow(form, new QLineEdit, "txtShiDian", QStringLiteral("实点现金:"));
    txtShiDian->setMaxLength(countLength);
    // The counted cash in yuan and fen; nothing typed vanishes unseen.
    txtShiDian->setValidator(new AmountValidator(txtShiDian,
        { .characters = AmountValidator::Characters::PlainNumber,
            .minusFromOperator = false,
            .decimals = 2 }));
    connect(txtShiDian, &QLineEdit::inputRejected, this,
        [this] { refuseInput(txtShiDian, countRule); });
    lblJieZhang = new QLabel(frame);
    lblJieZhang->setObjectName(QStringLiteral("lblJieZhang"));
    form->addRow(lblJieZhang);

    // autoDefault is off on every button, so moving focus between them never takes the default
    // away from 预览.
    cmdPrV = button(this, "cmdPrV", QStringLiteral("预览 &V"), { .autoDefault = false });
    cmdPrV->setDefault(true); // Enter looks first; printing records the close
    cmdPrint = button(this, "cmdPrint", QStringLiteral("打印 &P"), { .autoDefault = false });
    CmdToOut = button(this, "CmdToOut", QStringLiteral("导出 &O"), { .autoDefault = false });
    CmdToOut->setToolTip(QStringLiteral("导出到文件"));
    cmdJieZhang = button(this, "cmdJieZhang", QStringLiteral("结账 &J"), { .autoDefault = false });
    cmdChongKai = button(this, "cmdChongKai", QStringLiteral("重开 &K"), { .autoDefault = false });
    cmdCanCel = button(this, "cmdCanCel", QStringLiteral("关闭 &C"), { .autoDefault = false });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* each : { cmdPrV, cmdPrint, CmdToOut, cmdJieZhang, cmdChongKai, cmdCanCel })
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    connect(cmdPrV, &QPushButton::clicked, this, &fRiJie::cmdPrV_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fRiJie::cmdPrint_Click);
    connect(CmdToOut, &QPushButton::clicked, this, &fRiJie::CmdToOut_Click);
    connect(cmdJieZhang, &QPushButton::clicked, this, &fRiJie::cmdJieZhang_Click);
    connect(cmdChongKai, &QPushButton::clicked, this, &fRiJie::cmdChongKai_Click);
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
    // A new day or a new operator rebuilds the shift list. A new shift or a typed count only
    // refreshes the figures and the buttons.
    connect(dtpDay, &QDateEdit::dateChanged, this, &fRiJie::fillShifts);
    connect(cboCZY, &QComboBox::currentIndexChanged, this, &fRiJie::fillShifts);
    connect(cboBanCi, &QComboBox::currentIndexChanged, this, &fRiJie::refreshShift);
    connect(txtShiDian, &QLineEdit::textChanged, this, &fRiJie::refreshShift);
}

void fRiJie::showEvent(QShowEvent* event)
{
    // Each time it opens: today's close of the operator logged in.
    dtpDay->setDate(m_ctx.clock.today());
    // The explicit fillShifts below rebuilds the list even when neither setDate nor fill changed a
    // box, so no signal fired.
    reportFailure(OperatorChoice::fill(cboCZY, m_ctx.db, m_ctx.sOperator));
    fillShifts();
    QDialog::showEvent(event);
}

// Returns true after telling the operator about a failure, so callers can stop with `if
// (reportFailure(...)) return;`.
bool fRiJie::reportFailure(const DbError& error)
{
    if (!error.failed())
        return false;
    m_ctx.prompter.message(error.text, PromptIcon::Critical);
    return true;
}

void fRiJie::fillShifts()
{
    // The blocker keeps clear and addItem from calling refreshShift at every step. The single
    // refreshShift at the end sees the finished list.
    const QSignalBlocker blocker(cboBanCi);
    cboBanCi->clear();
    m_shifts.clear();
    // A rebuilt list drops any count typed for the earlier choice.
    txtShiDian->clear();
    m_countShown = false;
    const std::optional<QString> operatorName = OperatorChoice::chosen(cboCZY);
    if (operatorName && !reportFailure(readShifts(*operatorName))) {
        for (const Shift& shift : std::as_const(m_shifts))
            cboBanCi->addItem(shiftItem(shift, dtpDay->date()));
    }
    // On an empty list the index is -1, so nothing is chosen and chosenShift returns nullopt.
    cboBanCi->setCurrentIndex(int(m_shifts.size()) - 1); // the open shift, or the last
    refreshShift();
}

// Fills m_shifts in the order the box shows it: the day's shifts as ShiftBook returns them, then
// an open shift from another day. When no shift is open, it adds the next shift instead, but only
// if that shift falls on the chosen day. Any read error returns at once.
DbError fRiJie::readShifts(const QString& operatorName)
{
    ShiftBook book(m_ctx.db);
    const auto ofDay = book.shiftsOf(operatorName, dtpDay->date());
    if (ofDay.failed())
        return ofDay.error();
    m_shifts = *ofDay;
    // The shift open now is the one to close, whatever day it began; when none is open,
    // the one the next save would open (it may be closed empty).
    const auto open = book.openShift(operatorName);
    if (open.failed())
        return open.error();
    if (*open && (*open)->day != dtpDay->date())
        m_shifts << **open;
    if (!*open) {
        const auto next = book.nextShift(operatorName, m_ctx.clock.now());
        if (next.failed())
            return next.error();
        if (next->day == dtpDay->date())
            m_shifts << *next;
    }
    const auto last = book.lastClose(operatorName);
    if (last.failed())
        return last.error();
    // Only the operator's last close can be reopened. The value is 0 when there is none, and
    // refreshShift compares it with the chosen shift's id.
    m_reopenable = *last ? (*last)->id : 0;
    return {};
}

std::optional<Shift> fRiJie::chosenShift() const
{
    const int index = cboBanCi->currentIndex();
    if (index < 0 || index >= m_shifts.size())
        return std::nullopt;
    return m_shifts.at(index);
}

void fRiJie::refreshShift()
{
    const std::optional<Shift> shift = chosenShift();
    cboBanCi->setEnabled(shift.has_value());
    const bool open = shift && !shift->closed;
    txtShiDian->setEnabled(open);
    // 结账 needs an open shift and the right to close that operator's shift. 重开 needs a closed shift
    // that is m_reopenable, plus the reopen right.
    cmdJieZhang->setEnabled(open
        && RightsGuard::allows(
            m_ctx, Rights::Action::CloseShift, Rights::Subject { shift->operatorName, true }));
    cmdChongKai->setEnabled(shift && shift->closed && shift->id == m_reopenable
        && RightsGuard::allows(m_ctx, Rights::Action::ReopenShift));
    if (!shift) {
        lblJieZhang->setText(QString());
        return;
    }
    {
        // A closed shift shows its count; the count typed for the open one is its own.
        const QSignalBlocker blocker(txtShiDian);
        // Showing a closed shift's count sets m_countShown, so moving back to an open shift clears
        // the box instead of offering that count as the new one. A count typed for the open shift
        // is otherwise kept. The blocker stops these edits from re-entering refreshShift.
        if (shift->closed) {
            txtShiDian->setText(shift->counted ? shift->counted->toPlainText() : QString());
            m_countShown = true;
        } else if (m_countShown) {
            txtShiDian->clear();
            m_countShown = false;
        }
    }
    const std::optional<DayClose> close = readClose();
    // A failed read has already been reported, and the label keeps its earlier text.
    if (!close)
        return;
    // The signed difference chooses the wording, but only its size is printed. For example, a
    // difference of -19.50 shows as 19.50 after 长款 or 短款.
    QString text = QStringLiteral("应有现金 %1").arg(close->expected().toFixed2());
    if (const auto difference = close->difference()) {
        text += QStringLiteral("　实点现金 %1　%2 %3")
                    .arg(close->counted->toFixed2(), DayCloseReport::differenceText(*difference),
                        (difference->units() < 0 ? -*difference : *difference).toFixed2());
    }
    lblJieZhang->setText(text);
}

std::optional<DayClose> fRiJie::readClose()
{
    DayCloseReader reader(m_ctx.db);
    const std::optional<Shift> shift = chosenShift();
    // With a shift chosen, the close is that shift's. Otherwise it covers the chosen day for the
    // chosen operator, or for the desk when 全部 is chosen.
    Result<DayClose> read = shift ? reader.readShift(*shift)
                                  : reader.read(dtpDay->date(), OperatorChoice::chosen(cboCZY));
    if (reportFailure(read.error()))
        return std::nullopt;
    DayClose close = std::move(read).value();
    // A closed shift uses its stored count. For an open one, the typed text is read with
    // Money::leading, and an empty box leaves counted unset, so no difference is shown.
    if (shift && shift->closed)
        close.counted = shift->counted;
    else if (shift && !txtShiDian->text().isEmpty())
        close.counted = Money::leading(txtShiDian->text());
    return close;
}

bool fRiJie::confirmClose(const DayClose& close, Money counted)
{
    // The close must have been read for a shift, since close.shift is dereferenced here.
    const Shift& shift = *close.shift;
    const QString name = QStringLiteral("%1 第 %2 班").arg(shift.operatorName).arg(shift.number);
    if (close.isEmpty()
        && !m_ctx.prompter.ask(
            QStringLiteral("%1没有收费记录。确定要为它结账吗？").arg(name), PromptIcon::Question))
        return false;
    // For example, a count of 1000.00 against a net total of 1234.50 gives -234.50, and apart is
    // 234.50. Against a ceiling of 200 this is above it, so the cashier must first confirm the
    // count.
    const Money difference = counted - close.netTotal();
    const Money apart = difference.units() < 0 ? -difference : difference;
    const Money ceiling = ChargeDoubts::ceiling(m_ctx.settings);
    if (apart > ceiling
        && !m_ctx.prompter.ask(
            QStringLiteral("实点现金 %1 与应有现金 %2 相差 %3 元，超过了金额上限 "
                           "%4 元。实点现金输入无误吗？")
                .arg(counted.toFixed2(), close.netTotal().toFixed2(), apart.toFixed2(),
                    ceiling.toPlainText()),
            PromptIcon::Warning, true)) {
        // Answering no puts the cashier back in the count box with the text selected for retyping.
        txtShiDian->setFocus();
        txtShiDian->selectAll();
        return false;
    }
    return m_ctx.prompter.ask(
        QStringLiteral("%1结账：应有现金 %2，实点现金 %3，%4 %5。确定结账吗？")
            .arg(name, close.netTotal().toFixed2(), counted.toFixed2(),
                DayCloseReport::differenceText(difference), apart.toFixed2()),
        PromptIcon::Question);
}

// The shift, the right to close it and a typed count are checked first. Each loop round then asks
// confirmClose and tries ShiftClose::close with the figure just confirmed. The loop ends on a
// refusal, a read failure, or any outcome without changedExpected.
void fRiJie::cmdJieZhang_Click()
{
    std::optional<Shift> shift = chosenShift();
    if (!shift || shift->closed)
        return;
    if (!RightsGuard::permit(
            m_ctx, Rights::Action::CloseShift, Rights::Subject { shift->operatorName, true }))
        return;
    if (txtShiDian->text().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("请输入实点现金！"), PromptIcon::Warning);
        txtShiDian->setFocus();
        return;
    }
    const Money counted = Money::leading(txtShiDian->text());
    std::optional<DayClose> close = readClose();
    while (close && confirmClose(*close, counted)) {
        const ShiftClose::Outcome outcome = ShiftClose::close(
            m_ctx.db, *shift, counted, close->netTotal(), m_ctx.sOperator, m_ctx.clock.now());
        if (outcome.changedExpected) {
            // A save landed while the cashier was asked: the new figure is asked about.
            m_ctx.prompter.message(
                QStringLiteral("结账期间这一班又有收费或修改，应有现金已变为 %1。")
                    .arg(outcome.changedExpected->toFixed2()),
                PromptIcon::Information);
            // A save gave the unopened shift a real id, so the old copy no longer names it, and it
            // is looked up again as the operator's open shift. A failed or empty lookup ends the
            // close with no further message.
            if (shift->id == 0) // the save opened the shift that was to be closed empty
                shift = ShiftBook(m_ctx.db).openShift(shift->operatorName).valueOr(std::nullopt);
            close.reset();
            if (!shift)
                return;
            Result<DayClose> read = DayCloseReader(m_ctx.db).readShift(*shift);
            if (reportFailure(read.error()))
                return;
            close = std::move(read).value();
            // The new close keeps the count already typed, so the next confirmClose compares it
            // with the new figure.
            close->counted = counted;
            continue;
        }
        // The list is rebuilt before any error is reported, so it shows what the database now
        // holds.
        fillShifts();
        if (reportFailure(outcome.error) || !outcome.closed)
            return;
        // The close goes on paper at once: the kept one, chosen in the list.
        const qint64 closedId = outcome.closed->id;
        // Choosing the stored shift makes print(false) read exactly that close with its stored
        // count. After printing, the last entry is chosen again.
        for (int i = 0; i < m_shifts.size(); ++i) {
            if (m_shifts.at(i).id == closedId)
                cboBanCi->setCurrentIndex(i);
        }
        print(false);
        cboBanCi->setCurrentIndex(int(m_shifts.size()) - 1);
        return;
    }
}

void fRiJie::cmdChongKai_Click()
{
    const std::optional<Shift> shift = chosenShift();
    if (!shift || !shift->closed || !RightsGuard::permit(m_ctx, Rights::Action::ReopenShift))
        return;
    // A cancelled input yields an empty reason, and it is refused just like a blank one.
    const QString reason = m_ctx.prompter
                               .input(QStringLiteral("重开 %1 第 %2 班的原因:")
                                          .arg(shift->operatorName)
                                          .arg(shift->number),
                                   DayCloseReport::title(), QString())
                               .value_or(QString())
                               .trimmed();
    if (reason.isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("重开班次必须说明原因！"), PromptIcon::Warning);
        return;
    }
    reportFailure(ShiftBook(m_ctx.db).reopen(*shift, reason, m_ctx.sOperator, m_ctx.clock.now()));
    fillShifts();
}

std::optional<ListTable> fRiJie::tableOf(const DayClose& close)
{
    // Categories are read afresh for each table, so a print or an export uses the categories
    // enabled now.
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    if (reportFailure(categories.error()))
        return std::nullopt;
    return DayCloseReport::table(close, *categories);
}

void fRiJie::print(bool preview)
{
    const std::optional<DayClose> close = readClose();
    if (!close)
        return;
    const std::optional<ListTable> table = tableOf(*close);
    if (!table)
        return;
    DayClosePrints prints(m_ctx.db);
    // firstPrint is read before this print is recorded, so a first print carries no reprint note
    // and each later print names the first.
    const auto printed = prints.firstPrint(*close);
    if (reportFailure(printed.error()))
        return;
    const std::optional<QDateTime> firstPrint = *printed;
    PrintSetupTable setups(m_ctx.db);
    if (reportFailure(keepA4Unless(setups)))
        return;
    const QDateTime now = m_ctx.clock.now();
    // Recorded once it is on paper: printed at once, or from the preview.
    m_printer.PrintReport(preview, *table, DayCloseReport::heading(*close, now, firstPrint),
        [&] { reportFailure(prints.recordPrint(*close, now, m_ctx.sOperator)); });
}

void fRiJie::cmdPrV_Click()
{
    print(true);
}

void fRiJie::cmdPrint_Click()
{
    print(false);
}

// Exports the same close that print would show, under a title that names its day and operator, as
// .xlsx or .csv. The chosen path is remembered before writing, even if the write then fails.
void fRiJie::CmdToOut_Click()
{
    const std::optional<DayClose> close = readClose();
    if (!close)
        return;
    const std::optional<ListTable> table = tableOf(*close);
    if (!table)
        return;
    const QString title = DayCloseReport::exportTitle(*close);
    const auto path = m_ctx.prompter.chooseSaveFile(QStringLiteral("导出到文件"),
        ExportFolder::proposedPath(
            m_ctx.settings, ListExport::proposedName(title, m_ctx.clock.today())),
        { QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件，逗号分隔 (*.csv)") });
    if (!path)
        return;
    ExportFolder::remember(m_ctx.settings, *path);
    // An empty string back from write means the export succeeded; otherwise the text is the reason
    // it failed.
    const QString failure = ListExport::write(*path, title, *table);
    if (!failure.isEmpty())
        m_ctx.prompter.message(
            QStringLiteral("无法导出到“%1”：%2").arg(*path, failure), PromptIcon::Critical);
}
