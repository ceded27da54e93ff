#include "fTongJiChart.h"

#include "AppContext.h"
#include "ListPrinter.h"
#include "Prompter.h"
#include "UiFonts.h"
#include "basPrint.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Up to two months as bars, one a day; a longer period as a line.
constexpr int mostBars = 62;

QChart* chartOf(const QString& title, const QDateTime& start, const QDateTime& end,
    const QList<PeriodTotals::Day>& days)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont(UiFonts::songFace());
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    double highest = 0;
    for (const PeriodTotals::Day& day : days)
        highest = qMax(highest, day.total.toDouble());
    auto* yuan = new QValueAxis;
    yuan->setTitleText(QStringLiteral("金额（元）"));
    yuan->setLabelFormat(QStringLiteral("%.0f"));
    yuan->setRange(0, highest > 0 ? highest * 1.1 : 1);
    chart->addAxis(yuan, Qt::AlignLeft);

    if (start.daysTo(end) < mostBars) {
        auto* takings = new QBarSet(QStringLiteral("收款"));
        QStringList labels;
        for (QDate d = start.date(); d <= end.date(); d = d.addDays(1)) {
            double total = 0;
            for (const PeriodTotals::Day& day : days) {
                if (day.day == d)
                    total = day.total.toDouble();
            }
            *takings << total;
            labels << d.toString(QStringLiteral("MM-dd"));
        }
        auto* series = new QBarSeries;
        series->append(takings);
        chart->addSeries(series);
        auto* dates = new QBarCategoryAxis;
        dates->append(labels);
        dates->setLabelsAngle(-90);
        chart->addAxis(dates, Qt::AlignBottom);
        series->attachAxis(dates);
        series->attachAxis(yuan);
    } else {
        auto* series = new QLineSeries;
        for (const PeriodTotals::Day& day : days)
            series->append(
                double(QDateTime(day.day, QTime(12, 0)).toMSecsSinceEpoch()), day.total.toDouble());
        chart->addSeries(series);
        auto* dates = new QDateTimeAxis;
        dates->setFormat(QStringLiteral("yyyy-MM-dd"));
        dates->setRange(start, end);
        chart->addAxis(dates, Qt::AlignBottom);
        series->attachAxis(dates);
        series->attachAxis(yuan);
    }
    return chart;
}

} // namespace

fTongJiChart::fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
    const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner)
    : QDialog(owner)
    , m_ctx(ctx)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("fTongJiChart"));
    const QString period = start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(" 至 ") + end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    setWindowTitle(QStringLiteral("每日收款图"));
    m_view = new QChartView(chartOf(QStringLiteral("每日收款 ") + period, start, end, days), this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setAccessibleName(QStringLiteral("每日收款图"));
    m_view->setRenderHint(QPainter::Antialiasing);
    cmdPrint = new QPushButton(QStringLiteral("打印 &P"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("关闭 &C"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &fTongJiChart::print);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 520);
}

bool fTongJiChart::print()
{
    std::unique_ptr<QPrinter> printer = m_printer.makePrinter ? m_printer.makePrinter() : nullptr;
    if (!printer) {
        m_ctx.prompter.message(basPrint::noPrinterMessage, PromptIcon::Warning);
        return false;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return false;
    m_view->render(&painter,
        printer->pageRect(QPrinter::DevicePixel)
            .translated(-printer->pageRect(QPrinter::DevicePixel).topLeft()));
    return painter.end();
}
