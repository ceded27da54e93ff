/*
 * Shows a TakingsChart of per-day takings for a period, with a label for the day the chart reports
 * and buttons to print or close. setPeriod turns the day totals into the chart's input: a span
 * shorter than mostBars days gives one bar per calendar day with gaps left at the default value,
 * and a longer span gives one point per day that has a total. m_dates and m_totals are kept in
 * step with that input, so dayText can turn an index from the chart's dayShown signal into a date,
 * a weekday and an amount. Printing draws the chart at a fixed logical width on a landscape page.
 */
#include "fTongJiChart.h"

#include "AppContext.h"
#include "ListPrinter.h"
#include "PrintNotice.h"
#include "Prompter.h"
#include "TakingsChart.h"
#include "basPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Up to two months as bars, one a day; a longer period as a line.
constexpr int mostBars = 62;

// A printed chart's width in the units it is laid out in: about a window's, so that its
// texts keep their size beside the bars.
constexpr double printedWidth = 1000;

} // namespace

fTongJiChart::fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
    const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner)
    : QDialog(owner)
    , m_ctx(ctx)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("fTongJiChart"));
    setWindowTitle(QStringLiteral("每日收款图"));
    m_chart = new TakingsChart(this);
    m_chart->setObjectName(QStringLiteral("chartView"));
    m_chart->setAccessibleName(QStringLiteral("每日收款图"));
    lblDay = new QLabel(this);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    cmdPrint = new QPushButton(QStringLiteral("打印 &P"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("关闭 &C"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblDay, 1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart, 1);
    layout->addLayout(buttons);
    connect(m_chart, &TakingsChart::dayShown, this, &fTongJiChart::showDay);
    connect(cmdPrint, &QPushButton::clicked, this, &fTongJiChart::print);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // Deleted on close, which clears the QPointer the summary dialog holds to this window.
    setAttribute(Qt::WA_DeleteOnClose);
    setPeriod(start, end, days);
    resize(900, 520);
}

void fTongJiChart::setPeriod(
    const QDateTime& start, const QDateTime& end, const QList<PeriodTotals::Day>& days)
{
    TakingsLayout::Days drawn;
    drawn.title = QStringLiteral("每日收款 ") + start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(" 至 ") + end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    drawn.from = start.date();
    drawn.to = end.date();
    // daysTo counts whole days between the two date-times; for example, a 31-day month from its
    // first day 00:00 to its last day 23:59:59 gives 30, which is drawn as bars, while a year
    // gives a line.
    drawn.bars = start.daysTo(end) < mostBars;
    m_dates.clear();
    m_totals.clear();
    if (drawn.bars) {
        // Both end dates are counted, so that month gives 31 bars.
        const qint64 count = drawn.from.daysTo(drawn.to) + 1;
        for (qint64 i = 0; i < count; ++i)
            m_dates << drawn.from.addDays(i);
        // Days with no total keep a default-constructed Money.
        m_totals.resize(count);
        for (const PeriodTotals::Day& day : days) {
            // Totals whose day falls outside from to to are ignored.
            if (const qint64 at = drawn.from.daysTo(day.day); at >= 0 && at < count)
                m_totals[at] = day.total;
        }
    } else {
        // As a line, only days that have a total are drawn, in the order they were given.
        for (const PeriodTotals::Day& day : days) {
            m_dates << day.day;
            m_totals << day.total;
        }
    }
    drawn.dates = m_dates;
    drawn.yuan.reserve(m_totals.size());
    // The chart draws doubles, while the text in dayText formats the Money values kept in
    // m_totals.
    for (const Money& total : std::as_const(m_totals))
        drawn.yuan << total.toDouble();
    m_chart->setDays(drawn);
}

QString fTongJiChart::dayText(int index) const
{
    // An out-of-range index gives empty text, which clears both the label and the tooltip.
    if (index < 0 || index >= m_dates.size())
        return {};
    // The weekday name comes from the Chinese locale, and the amount is shown with two decimals.
    return QStringLiteral("%1 %2  %3 元")
        .arg(m_dates.at(index).toString(QStringLiteral("yyyy-MM-dd")),
            QLocale(QLocale::Chinese, QLocale::China).dayName(m_dates.at(index).dayOfWeek()),
            m_totals.at(index).toFixed2());
}

void fTongJiChart::showDay(int index)
{
    const QString text = dayText(index);
    lblDay->setText(text);
    m_chart->setToolTip(text);
}

QStringList fTongJiChart::shownDayLabels() const
{
    QStringList labels;
    for (const TakingsLayout::Text& label : m_chart->chartLayout().dayLabels())
        labels << label.text;
    return labels;
}

bool fTongJiChart::print()
{
    // Both an unset factory and a factory that returns no printer lead to the same warning.
    std::unique_ptr<QPrinter> printer = m_printer.makePrinter ? m_printer.makePrinter() : nullptr;
    if (!printer) {
        m_ctx.prompter.message(basPrint::noPrinterMessage, PromptIcon::Warning);
        return false;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    // If the painter cannot start on the printer, the method returns false without a message.
    if (!painter.begin(printer.get()))
        return false;
    const QRect page(QPoint(), printer->pageRect(QPrinter::DevicePixel).size().toSize());
    // The logical height follows the page's aspect ratio; for example, a 3300×2550 pixel page
    // gives a 1000×773 drawing area.
    const QSizeF drawn(printedWidth, printedWidth * page.height() / page.width());
    painter.setViewport(page);
    painter.setWindow(QRect(QPoint(), drawn.toSize()));
    m_chart->paintChart(painter, drawn);
    if (!painter.end())
        return false;
    // The notice is given only after the painter has ended without error.
    PrintNotice::tell(m_ctx, *printer, windowTitle());
    return true;
}
