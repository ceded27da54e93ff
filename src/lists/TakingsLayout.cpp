#include "TakingsLayout.h"

#include "ChartScale.h"

#include <QFontMetricsF>
#include <algorithm>

namespace {

constexpr double margin = 10;
constexpr double gap = 6; // between an axis and its labels
constexpr double widestBar = 48;

// The labels under the plot start below the value axis's 0, which stands on its bottom line.
double labelsGap(double line)
{
    return line / 2 + 2;
}

// The width of any date written in format, each digit taken as wide as the widest: one
// text measured, not each of a month's labels, whose shaping took most of a layout's time.
double dateWidth(const QFontMetricsF& metrics, const QString& format)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    QString sample = format;
    for (QChar& c : sample) {
        if (c.isLetter())
            c = widest;
    }
    return metrics.horizontalAdvance(sample);
}

QRectF upright(double centreX, double top, double lineHeight, double width)
{
    return { centreX - lineHeight / 2, top, lineHeight, width };
}

} // namespace

TakingsLayout::TakingsLayout(
    const Days& days, const QFont& labelFont, const QFont& titleFont, QSizeF size)
    : m_size(size)
    , m_showsBars(days.bars)
{
    const QFontMetricsF metrics(labelFont);
    const QFontMetricsF titleMetrics(titleFont);
    const double line = metrics.height();

    // A title too wide for the chart goes on two lines, the period's end under its start.
    QStringList titleLines { days.title };
    if (titleMetrics.horizontalAdvance(days.title) > size.width() - 2 * margin)
        titleLines = days.title.split(QStringLiteral(" 至 "));
    if (titleLines.size() == 2)
        titleLines[1].prepend(QStringLiteral("至 "));
    double titleWidth = 0;
    for (const QString& titleLine : std::as_const(titleLines))
        titleWidth = std::max(titleWidth, titleMetrics.horizontalAdvance(titleLine));
    m_title = { titleLines.join(u'\n'),
        QRectF((size.width() - titleWidth) / 2, margin, titleWidth,
            titleMetrics.height() * titleLines.size()) };

    double highest = 0;
    for (const double yuan : days.yuan)
        highest = std::max(highest, yuan);
    const ChartScale::ValueAxis scale = ChartScale::valueAxis(highest);
    m_top = scale.top;
    QStringList values;
    double widest = 0;
    for (int i = 0; i < scale.tickCount(); ++i) {
        values << QString::number(i * scale.step, 'f', 0);
        widest = std::max(widest, metrics.horizontalAdvance(values.last()));
    }

    const double left = margin + line + gap + widest + gap;
    const double right = std::max(left + 1, size.width() - margin);
    const double top = m_title.box.bottom() + line;
    m_plot = QRectF(left, top, right - left, 0);
    if (days.bars)
        layOutBars(days, metrics, top);
    else
        layOutLine(days, metrics, top);

    // A grid line at every step; on a low chart only every so many labelled, 0 always.
    const int labelEvery = ChartScale::labelEvery(int(values.size()) - 1, m_plot.height(), line);
    for (int i = 0; i < values.size(); ++i) {
        const double y = yOf(i * scale.step);
        m_gridLines << y;
        if (i % labelEvery != 0)
            continue;
        const double width = metrics.horizontalAdvance(values.at(i));
        m_valueLabels << Text { values.at(i),
            QRectF(left - gap - width, y - line / 2, width, line) };
    }
    const QString yuan = QStringLiteral("金额（元）");
    const double yuanWidth = metrics.horizontalAdvance(yuan);
    m_yuanTitle = { yuan,
        upright(margin + line / 2, m_plot.center().y() - yuanWidth / 2, line, yuanWidth), true };
}

void TakingsLayout::layOutBars(const Days& days, const QFontMetricsF& metrics, double top)
{
    const int count = int(days.dates.size());
    const double line = metrics.height();
    const QString format = QStringLiteral("MM-dd");
    const double across = dateWidth(metrics, format);
    // Labels too wide for their day's bar stand upright; only those too many even so are
    // thinned, the first always shown.
    const double width = m_plot.width();
    const bool standUp = ChartScale::labelEvery(count, width, across) > 1;
    const int every = ChartScale::labelEvery(count, width, standUp ? line : across);
    const double band = standUp ? across : line;
    const double bottom = std::max(top + 1, m_size.height() - margin - band - labelsGap(line));
    m_plot.setBottom(bottom);
    const double labelsTop = bottom + labelsGap(line);

    m_slot = count > 0 ? width / count : width;
    const double bar = std::min(m_slot * 0.7, widestBar); // a few days' bars stay bars
    for (int i = 0; i < count; ++i) {
        const double y = yOf(days.yuan.value(i));
        m_bars << QRectF(m_plot.left() + (i + 0.5) * m_slot - bar / 2, y, bar, bottom - y);
        if (i % every != 0)
            continue;
        const double centre = m_plot.left() + (i + 0.5) * m_slot;
        const QString label = days.dates.at(i).toString(format);
        m_dayLabels << (standUp
                ? Text { label, upright(centre, labelsTop, line, across), true }
                : Text { label, QRectF(centre - across / 2, labelsTop, across, line) });
    }
}

void TakingsLayout::layOutLine(const Days& days, const QFontMetricsF& metrics, double top)
{
    const double line = metrics.height();
    const double bottom = std::max(top + 1, m_size.height() - margin - line - labelsGap(line));
    m_plot.setBottom(bottom);
    const qint64 first = days.from.toJulianDay();
    const double span = std::max<qint64>(1, days.to.toJulianDay() - first);
    const auto xOf
        = [&](qint64 day) { return m_plot.left() + (day - first) / span * m_plot.width(); };
    m_points.reserve(days.dates.size());
    for (int i = 0; i < days.dates.size(); ++i)
        m_points << QPointF(xOf(days.dates.at(i).toJulianDay()), yOf(days.yuan.value(i)));

    // Dates along the line, evenly spread and kept inside the chart: the first and the last
    // move in by up to half a label, so they are spaced for that too.
    const QString format = QStringLiteral("yyyy-MM-dd");
    const double across = dateWidth(metrics, format);
    const int steps
        = std::clamp(int(m_plot.width() / (across * 1.75)), 0, int(std::min<double>(6, span)));
    for (int k = 0; k <= steps; ++k) {
        const qint64 day = steps == 0 ? first : first + qint64(std::llround(k * span / steps));
        const double x = std::clamp(xOf(day) - across / 2, m_plot.left(),
            std::max(m_plot.left(), m_size.width() - margin - across));
        m_dayLabels << Text { QDate::fromJulianDay(day).toString(format),
            QRectF(x, bottom + labelsGap(line), across, line) };
    }
}

double TakingsLayout::yOf(double yuan) const
{
    return m_plot.bottom() - (m_top > 0 ? yuan / m_top : 0) * m_plot.height();
}

int TakingsLayout::dayAt(QPointF position) const
{
    // A line's first and last points stand on the plot's edges: the pointer may rest a
    // little beyond them.
    const double reach = m_showsBars ? 0 : 5;
    if (position.x() < m_plot.left() - reach || position.x() > m_plot.right() + reach
        || position.y() < m_plot.top() || position.y() > m_size.height() - margin)
        return -1;
    if (m_showsBars) {
        if (m_bars.isEmpty())
            return -1;
        const int count = int(m_bars.size());
        return std::clamp(int((position.x() - m_plot.left()) / m_slot), 0, count - 1);
    }
    if (m_points.isEmpty())
        return -1;
    const auto after = std::lower_bound(m_points.cbegin(), m_points.cend(), position.x(),
        [](const QPointF& point, double x) { return point.x() < x; });
    if (after == m_points.cend())
        return int(m_points.size()) - 1;
    if (after != m_points.cbegin() && position.x() - (after - 1)->x() <= after->x() - position.x())
        return int(after - m_points.cbegin()) - 1;
    return int(after - m_points.cbegin());
}

QPointF TakingsLayout::dayPoint(int index) const
{
    if (m_showsBars)
        return index >= 0 && index < m_bars.size()
            ? QPointF(m_bars.at(index).center().x(), m_bars.at(index).top())
            : QPointF();
    return m_points.value(index);
}
