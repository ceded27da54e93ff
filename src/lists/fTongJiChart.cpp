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
#include <QLineSeries>
#include <QLocale>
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
    auto* chart = new QChart;
    QFont titleFont(UiFonts::songFace());
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->hide();
    m_yuan = new QValueAxis;
    m_yuan->setTitleText(QStringLiteral("金额（元）"));
    m_yuan->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_yuan, Qt::AlignLeft);
    m_view = new QChartView(chart, this);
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
    if (showsBars()) {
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
    // The chart, its axes and its series are kept and given the new period's values: a
    // chart built anew is laid out again from nothing, which took most of a summary's time.
    QChart* chart = m_view->chart();
    chart->setTitle(QStringLiteral("每日收款 ") + start.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(" 至 ") + end.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    Money highest;
    for (const Money& total : std::as_const(m_totals))
        highest = qMax(highest, total);
    const ChartScale::ValueAxis scale = ChartScale::valueAxis(highest.toDouble());
    m_yuan->setRange(0, scale.top);
    m_yuan->setTickCount(scale.tickCount());
    if (showsBars())
        showBars();
    else
        showLine();
    lblDay->clear();
}

bool fTongJiChart::showsBars() const
{
    return m_start.daysTo(m_end) < mostBars;
}

void fTongJiChart::dropSeries()
{
    QChart* chart = m_view->chart();
    chart->removeAllSeries(); // deletes them, and the bars' set with them
    m_bars = nullptr;
    m_takings = nullptr;
    m_line = nullptr;
    for (QAbstractAxis* axis :
        { static_cast<QAbstractAxis*>(m_dayAxis), static_cast<QAbstractAxis*>(m_dateAxis) }) {
        if (axis) {
            chart->removeAxis(axis);
            delete axis;
        }
    }
    m_dayAxis = nullptr;
    m_dateAxis = nullptr;
}

void fTongJiChart::showBars()
{
    QChart* chart = m_view->chart();
    if (!m_bars) {
        dropSeries();
        m_takings = new QBarSet(QStringLiteral("收款"));
        m_bars = new QBarSeries;
        m_bars->append(m_takings);
        chart->addSeries(m_bars);
        m_dayAxis = new QBarCategoryAxis;
        // The labels are stood upright and thinned to fit (thinDayLabels); cut by Qt Charts
        // as well, to a bar's width less its padding, they read "…" in a font with a tall
        // line, such as the program's.
        m_dayAxis->setTruncateLabels(false);
        chart->addAxis(m_dayAxis, Qt::AlignBottom);
        m_bars->attachAxis(m_dayAxis);
        m_bars->attachAxis(m_yuan);
        connect(m_bars, &QBarSeries::hovered, this,
            [this](bool status, int index, QBarSet*) { showDay(status, index); });
    }
    QList<qreal> values;
    m_dayLabels.clear();
    for (int i = 0; i < m_dates.size(); ++i) {
        values << m_totals.at(i).toDouble();
        m_dayLabels << m_dates.at(i).toString(QStringLiteral("MM-dd"));
    }
    if (m_takings->count() > 0)
        m_takings->remove(0, m_takings->count());
    m_takings->append(values);
    thinDayLabels();
}

void fTongJiChart::showLine()
{
    QChart* chart = m_view->chart();
    if (!m_line) {
        dropSeries();
        m_line = new QLineSeries;
        m_line->setPointsVisible(true);
        chart->addSeries(m_line);
        m_dateAxis = new QDateTimeAxis;
        m_dateAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
        chart->addAxis(m_dateAxis, Qt::AlignBottom);
        m_line->attachAxis(m_dateAxis);
        m_line->attachAxis(m_yuan);
        connect(m_line, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) {
            // The day nearest the pointer.
            const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date();
            int nearest = -1;
            for (int i = 0; i < m_dates.size(); ++i) {
                if (nearest < 0
                    || std::abs(m_dates.at(i).daysTo(day))
                        < std::abs(m_dates.at(nearest).daysTo(day)))
                    nearest = i;
            }
            showDay(state, nearest);
        });
    }
    m_dayLabels.clear();
    // Each day at noon, local time. The offset from UTC is taken once: asking the C library
    // for each of ten years of days took half of a summary's time, and a daylight-saving hour
    // more or less still leaves each point on its own day.
    const qint64 day = 24 * 3600 * 1000LL;
    const qint64 noonOfEpochDay = 12 * 3600 * 1000LL - qint64(m_start.offsetFromUtc()) * 1000;
    const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
    QList<QPointF> points;
    points.reserve(m_dates.size());
    for (int i = 0; i < m_dates.size(); ++i)
        points << QPointF(double((m_dates.at(i).toJulianDay() - epochDay) * day + noonOfEpochDay),
            m_totals.at(i).toDouble());
    m_line->replace(points);
    m_dateAxis->setRange(m_start, m_end);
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
    const double plot
        = chart->plotArea().width() > 0 ? chart->plotArea().width() : double(m_view->width() - 100);
    // A label is cut to the width of its day's bar, whatever its neighbours hold: labels
    // too wide for it stand upright, and only those too many even so are thinned.
    const QFontMetrics metrics(m_dayAxis->labelsFont());
    const int days = int(m_dayLabels.size());
    const double across = metrics.horizontalAdvance(QStringLiteral("00-00"));
    const bool upright = ChartScale::labelEvery(days, plot, across) > 1;
    const int angle = upright ? -90 : 0;
    if (m_dayAxis->labelsAngle() != angle)
        m_dayAxis->setLabelsAngle(angle);
    const QStringList labels = ChartScale::thinnedLabels(m_dayLabels,
        ChartScale::labelEvery(days, plot, upright ? double(metrics.height()) : across));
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
