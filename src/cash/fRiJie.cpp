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

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPushButton>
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

    cmdPrV = button(this, "cmdPrV", QStringLiteral("预览 &V"), { .autoDefault = false });
    cmdPrV->setDefault(true); // Enter looks first; printing records the close
    cmdPrint = button(this, "cmdPrint", QStringLiteral("打印 &P"), { .autoDefault = false });
    CmdToOut = button(this, "CmdToOut", QStringLiteral("导出 &O"), { .autoDefault = false });
    CmdToOut->setToolTip(QStringLiteral("导出到文件"));
    cmdCanCel = button(this, "cmdCanCel", QStringLiteral("关闭 &C"), { .autoDefault = false });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* each : { cmdPrV, cmdPrint, CmdToOut, cmdCanCel })
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connect(cmdPrV, &QPushButton::clicked, this, &fRiJie::cmdPrV_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fRiJie::cmdPrint_Click);
    connect(CmdToOut, &QPushButton::clicked, this, &fRiJie::CmdToOut_Click);
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
}

void fRiJie::showEvent(QShowEvent* event)
{
    // Each time it opens: today's close of the operator logged in.
    dtpDay->setDate(m_ctx.clock.today());
    OperatorChoice::fill(cboCZY, m_ctx.db, m_ctx.sOperator);
    QDialog::showEvent(event);
}

bool fRiJie::reportFailure(const DbError& error)
{
    if (!error.failed())
        return false;
    m_ctx.prompter.message(error.text, PromptIcon::Critical);
    return true;
}

std::optional<DayClose> fRiJie::readClose()
{
    DbError error;
    DayClose close
        = DayCloseReader(m_ctx.db).read(dtpDay->date(), OperatorChoice::chosen(cboCZY), &error);
    if (reportFailure(error))
        return std::nullopt;
    return close;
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
    DbError error;
    DayClosePrints prints(m_ctx.db);
    const std::optional<QDateTime> firstPrint
        = prints.firstPrint(close->day, close->operatorName, &error);
    if (reportFailure(error))
        return;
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
