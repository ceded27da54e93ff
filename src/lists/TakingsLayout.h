#pragma once

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// Where everything of the takings chart goes at a given size: the title, the value axis in
// round steps, one bar a day or a line through the days, and the labels under the plot,
// stood upright and thinned so that each one drawn can be read whole. Pure geometry: the
// chart widget paints it, a printed chart is laid out again at the page's size.
class TakingsLayout {
public:
    struct Days {
        QString title;
        QDate from;
        QDate to;
        QList<QDate> dates; // bars: every day from `from`; a line: the days with takings
        QList<double> yuan; // one a date
        bool bars = true;
    };
    struct Text {
        QString text;
        QRectF box; // as drawn: an upright label's box is tall and narrow
        bool upright = false;
    };

    TakingsLayout() = default;
    TakingsLayout(const Days& days, const QFont& labelFont, const QFont& titleFont, QSizeF size);

    QSizeF size() const { return m_size; }
    QRectF plot() const { return m_plot; }
    const Text& title() const { return m_title; } // on two lines when too wide for one
    const Text& yuanTitle() const { return m_yuanTitle; }
    // The value axis: a grid line at each step, 0 at the bottom, and their labels (every
    // second or more only, when the chart is too low for all).
    const QList<Text>& valueLabels() const { return m_valueLabels; }
    const QList<double>& gridLines() const { return m_gridLines; } // y of each step
    // The labels under the plot: days under bars, dates along a line.
    const QList<Text>& dayLabels() const { return m_dayLabels; }
    const QList<QRectF>& bars() const { return m_bars; }
    // The width of one day's bar and the gaps beside it.
    double slot() const { return m_slot; }
    const QList<QPointF>& points() const { return m_points; }
    bool showsBars() const { return m_showsBars; }

    // The day (an index into the dates) at a position on the plot, or under it; -1 where
    // there is none. On a line it is the day drawn nearest across.
    int dayAt(QPointF position) const;
    // Where a day is drawn: the top middle of its bar, or its point.
    QPointF dayPoint(int index) const;

private:
    void layOutBars(const Days& days, const QFontMetricsF& metrics, double bottom);
    void layOutLine(const Days& days, const QFontMetricsF& metrics, double bottom);
    double yOf(double yuan) const;

    QSizeF m_size;
    QRectF m_plot;
    double m_top = 0; // the value at the top of the plot
    double m_slot = 0;
    bool m_showsBars = true;
    Text m_title;
    Text m_yuanTitle;
    QList<Text> m_valueLabels;
    QList<double> m_gridLines;
    QList<Text> m_dayLabels;
    QList<QRectF> m_bars;
    QList<QPointF> m_points;
};
