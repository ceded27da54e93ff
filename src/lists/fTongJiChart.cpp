#include "fTongJiChart.h"

#include "AppContext.h"
#include "ChartScale.h"
#include "ListPrinter.h"
#include "PrintNotice.h"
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
#include <QLabel>
#include <QLocale>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Up to two months as bars, one a day; a longer period as a line.
constexpr int mostBars = 62;

} // namespace

fTongJiChart::fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
    const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner)
    : QDialog(owner)
    , m_ctx(ctx)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("fTongJiChart"));
    setWindowTitle(QStringLiteral("每日收款图"));
    m_view = new QChartView(this);
    m_view->setObjectName(QStringLiteral("chartView"));
    m_view->setAccessibleName(QStringLiteral("每日收款图"));
    m_view->setRenderHint(QPainter::Antialiasing);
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
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &fTongJiChart::print);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    setAttribute(Qt::WA_DeleteOnClose);
    setPeriod(start, end, days);
    resize(900, 520);
}

void fTongJiChart::setPeriod(
    const QDateTime& start, const QDateTime& end, const QList<PeriodTotals::Day>& days)
{
    m_start = start;
    m_end = end;
    m_dates.clear();
    m_totals.clear();
    if (start.daysTo(end) < mostBars) {
        for (QDate d = start.date(); d <= end.date(); d = d.addDays(1)) {
            Money total;
            for (const PeriodTotals::Day& day : days) {
                if (day.day == d)
                    total = day.total;
            }
            m_dates << d;
            m_totals << total;
        }
    } else {
        for (const PeriodTotals::Day& day : days) {
            m_dates << day.day;
            m_totals << day.total;
        }
    }
    const QString period = start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(" 至 ") + end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QChart* old = m_view->chart();
    m_view->setChart(chartOf(QStringLiteral("每日收款 ") + period));
    delete old;
    lblDay->clear();
    thinDayLabels();
}

QChart* fTongJiChart::chartOf(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont(UiFonts::songFace());
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    Money highest;
    for (const Money& total : m_totals)
        highest = qMax(highest, total);
    const ChartScale::ValueAxis scale = ChartScale::valueAxis(highest.toDouble());
    auto* yuan = new QValueAxis;
    yuan->setTitleText(QStringLiteral("金额（元）"));
    yuan->setLabelFormat(QStringLiteral("%.0f"));
    yuan->setRange(0, scale.top);
    yuan->setTickCount(scale.tickCount());
    chart->addAxis(yuan, Qt::AlignLeft);

    m_dayAxis = nullptr;
    m_dayLabels.clear();
    if (m_start.daysTo(m_end) < mostBars) {
        auto* takings = new QBarSet(QStringLiteral("收款"));
        for (int i = 0; i < m_dates.size(); ++i) {
            *takings << m_totals.at(i).toDouble();
            m_dayLabels << m_dates.at(i).toString(QStringLiteral("MM-dd"));
        }
        auto* series = new QBarSeries;
        series->append(takings);
        chart->addSeries(series);
        m_dayAxis = new QBarCategoryAxis;
        m_dayAxis->append(m_dayLabels);
        chart->addAxis(m_dayAxis, Qt::AlignBottom);
        series->attachAxis(m_dayAxis);
        series->attachAxis(yuan);
        connect(series, &QBarSeries::hovered, this,
            [this](bool status, int index, QBarSet*) { showDay(status, index); });
    } else {
        auto* series = new QLineSeries;
        for (int i = 0; i < m_dates.size(); ++i)
            series->append(double(QDateTime(m_dates.at(i), QTime(12, 0)).toMSecsSinceEpoch()),
                m_totals.at(i).toDouble());
        series->setPointsVisible(true);
        chart->addSeries(series);
        auto* dates = new QDateTimeAxis;
        dates->setFormat(QStringLiteral("yyyy-MM-dd"));
        dates->setRange(m_start, m_end);
        chart->addAxis(dates, Qt::AlignBottom);
        series->attachAxis(dates);
        series->attachAxis(yuan);
        connect(series, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) {
            // The day nearest the pointer.
            const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date();
            int nearest = -1;
            for (int i = 0; i < m_dates.size(); ++i) {
                if (nearest < 0
                    || std::abs(m_dates.at(i).daysTo(day)) < std::abs(m_dates.at(nearest).daysTo(day)))
                    nearest = i;
            }
            showDay(state, nearest);
        });
    }
    return chart;
}

QString fTongJiChart::dayText(int index) const
{
    if (index < 0 || index >= m_dates.size())
        return {};
    return QStringLiteral("%1 %2  %3 元")
        .arg(m_dates.at(index).toString(QStringLiteral("yyyy-MM-dd")),
            QLocale(QLocale::Chinese, QLocale::China).dayName(m_dates.at(index).dayOfWeek()),
            m_totals.at(index).toFixed2());
}

void fTongJiChart::showDay(bool hovering, int index)
{
    const QString text = hovering ? dayText(index) : QString();
    lblDay->setText(text);
    m_view->setToolTip(text);
}

QStringList fTongJiChart::shownDayLabels() const
{
    return m_dayAxis ? m_dayAxis->categories() : QStringList();
}

void fTongJiChart::thinDayLabels()
{
    if (!m_dayAxis || m_dayLabels.isEmpty())
        return;
    QChart* chart = m_view->chart();
    // Before the first layout the plot is taken as the view less the value axis.
    const double plot = chart->plotArea().width() > 0 ? chart->plotArea().width()
                                                      : double(m_view->width() - 100);
    const double label
        = QFontMetrics(m_dayAxis->labelsFont()).horizontalAdvance(QStringLiteral("00-00"));
    const QStringList labels = ChartScale::thinnedLabels(
        m_dayLabels, ChartScale::labelEvery(int(m_dayLabels.size()), plot, label));
    if (labels == m_dayAxis->categories())
        return;
    m_dayAxis->setCategories(labels);
}

void fTongJiChart::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    thinDayLabels();
}

void fTongJiChart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    thinDayLabels();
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
    if (!painter.end())
        return false;
    PrintNotice::tell(m_ctx, *printer, windowTitle());
    return true;
}
