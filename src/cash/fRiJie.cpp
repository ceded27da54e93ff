#include "fRiJie.h"

#include "AppContext.h"
#include "Clock.h"
#include "DayClosePrints.h"
#include "DayCloseReader.h"
#include "DayCloseReport.h"
#include "ExportFolder.h"
#include "FeeCategories.h"
#include "FormHelpers.h"
#include "FormRow.h"
#include "ListExport.h"
#include "ListPrinter.h"
#include "OperatorChoice.h"
#include "Prompter.h"
#include "RightsGuard.h"
#include "ShiftBook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// A close is printed across an A4 page, wide enough for every category, until the operator
// sets its page up otherwise.
DbError keepA4Unless(PrintSetupTable& setups)
{
    if (setups.load(DayCloseReport::title()))
        return {};
    return setups.keep(DayCloseReport::title(),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
            QPageLayout::Millimeter));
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
    txtShiDian->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,12}([.。][0-9]{0,2})?")), txtShiDian));
    lblJieZhang = new QLabel(frame);
    lblJieZhang->setObjectName(QStringLiteral("lblJieZhang"));
    form->addRow(lblJieZhang);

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
    connect(dtpDay, &QDateEdit::dateChanged, this, &fRiJie::fillShifts);
    connect(cboCZY, &QComboBox::currentIndexChanged, this, &fRiJie::fillShifts);
    connect(cboBanCi, &QComboBox::currentIndexChanged, this, &fRiJie::refreshShift);
    connect(txtShiDian, &QLineEdit::textChanged, this, &fRiJie::refreshShift);
}

void fRiJie::showEvent(QShowEvent* event)
{
    // Each time it opens: today's close of the operator logged in.
    dtpDay->setDate(m_ctx.clock.today());
    reportFailure(OperatorChoice::fill(cboCZY, m_ctx.db, m_ctx.sOperator));
    fillShifts();
    QDialog::showEvent(event);
}

bool fRiJie::reportFailure(const DbError& error)
{
    if (!error.failed())
        return false;
    m_ctx.prompter.message(error.text, PromptIcon::Critical);
    return true;
}

void fRiJie::fillShifts()
{
    const QSignalBlocker blocker(cboBanCi);
    cboBanCi->clear();
    m_shifts.clear();
    txtShiDian->clear();
    const std::optional<QString> operatorName = OperatorChoice::chosen(cboCZY);
    if (operatorName) {
        ShiftBook shifts(m_ctx.db);
        const auto closes = shifts.closes(*operatorName, dtpDay->date());
        const auto open = closes.failed() ? Result<Shift>(closes.error())
                                          : shifts.openShift(*operatorName, dtpDay->date());
        if (!reportFailure(open.failed() ? open.error() : DbError()))
            m_shifts = *closes + QList<Shift> { *open };
    }
    for (const Shift& shift : std::as_const(m_shifts))
        cboBanCi->addItem(
            QStringLiteral("第 %1 班（%2）")
                .arg(shift.number)
                .arg(shift.closed ? QStringLiteral("已结账") : QStringLiteral("未结账")));
    cboBanCi->setCurrentIndex(int(m_shifts.size()) - 1); // the open shift
    refreshShift();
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
    cmdJieZhang->setEnabled(open
        && RightsGuard::allows(
            m_ctx, Rights::Action::CloseShift, Rights::Subject { shift->operatorName, true }));
    // Only the last close of the day can be reopened: it is the one before the open shift.
    const bool lastClose
        = shift && shift->closed && cboBanCi->currentIndex() == m_shifts.size() - 2;
    cmdChongKai->setEnabled(lastClose && RightsGuard::allows(m_ctx, Rights::Action::ReopenShift));
    if (!shift) {
        lblJieZhang->setText(QString());
        return;
    }
    const std::optional<DayClose> close = readClose();
    if (!close)
        return;
    QString text = QStringLiteral("应有现金 %1").arg(close->expected().toFixed2());
    if (shift->closed) {
        const QSignalBlocker blocker(txtShiDian);
        txtShiDian->setText(shift->counted.toPlainText());
    }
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
    Result<DayClose> read = shift ? reader.readShift(*shift)
                                  : reader.read(dtpDay->date(), OperatorChoice::chosen(cboCZY));
    if (reportFailure(read.error()))
        return std::nullopt;
    DayClose close = std::move(read).value();
    if (shift && shift->closed)
        close.counted = shift->counted;
    else if (shift && !txtShiDian->text().isEmpty())
        close.counted = Money::leading(txtShiDian->text());
    return close;
}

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
    const QDateTime at = m_ctx.clock.now();
    shift->to = ShiftBook::closeEnd(shift->day, at);
    const Result<DayClose> read = DayCloseReader(m_ctx.db).readShift(*shift);
    if (reportFailure(read.error()))
        return;
    const DayClose& close = *read;
    const Money counted = Money::leading(txtShiDian->text());
    const Money difference = counted - close.netTotal();
    if (!m_ctx.prompter.ask(
            QStringLiteral("%1 第 %2 班结账：应有现金 %3，实点现金 %4，%5 %6。确定结账吗？")
                .arg(shift->operatorName)
                .arg(shift->number)
                .arg(close.netTotal().toFixed2(), counted.toFixed2(),
                    DayCloseReport::differenceText(difference),
                    (difference.units() < 0 ? -difference : difference).toFixed2()),
            PromptIcon::Question))
        return;
    DbError error = ShiftBook(m_ctx.db).close(*shift, counted, close.netTotal(), m_ctx.sOperator, at);
    if (error.isDuplicateKey())
        error.text = QStringLiteral("这一班已在别处结账。");
    const int number = shift->number;
    fillShifts();
    if (reportFailure(error))
        return;
    // The close goes on paper at once: the kept one, chosen in the list.
    cboBanCi->setCurrentIndex(number - 1);
    print(false);
    cboBanCi->setCurrentIndex(int(m_shifts.size()) - 1);
}

void fRiJie::cmdChongKai_Click()
{
    const std::optional<Shift> shift = chosenShift();
    if (!shift || !shift->closed || !RightsGuard::permit(m_ctx, Rights::Action::ReopenShift))
        return;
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
    reportFailure(ShiftBook(m_ctx.db).reopen(
        shift->operatorName, shift->day, reason, m_ctx.sOperator, m_ctx.clock.now()));
    fillShifts();
}

std::optional<ListTable> fRiJie::tableOf(const DayClose& close)
{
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
    const auto printed = prints.firstPrint(close->day, close->operatorName);
    if (reportFailure(printed.error()))
        return;
    const std::optional<QDateTime> firstPrint = *printed;
    PrintSetupTable setups(m_ctx.db);
    if (reportFailure(keepA4Unless(setups)))
        return;
    const QDateTime now = m_ctx.clock.now();
    // Recorded once it is on paper: printed at once, or from the preview.
    m_printer.PrintReport(preview, *table, DayCloseReport::heading(*close, now, firstPrint), [&] {
        reportFailure(prints.recordPrint(close->day, close->operatorName, now, m_ctx.sOperator));
    });
}

void fRiJie::cmdPrV_Click()
{
    print(true);
}

void fRiJie::cmdPrint_Click()
{
    print(false);
}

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
    const QString failure = ListExport::write(*path, title, *table);
    if (!failure.isEmpty())
        m_ctx.prompter.message(
            QStringLiteral("无法导出到“%1”：%2").arg(*path, failure), PromptIcon::Critical);
}
