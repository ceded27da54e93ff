#pragma once

#include "PeriodTotals.h"

#include <QDialog>

class AppContext;
class ListPrinter;
class QLabel;
class QPushButton;
class TakingsChart;

// The takings of a summary's period day by day, as a chart that can be printed: a month
// or a year read at a glance. One chart window shows the latest period asked for; a day's
// takings show as the pointer rests on its bar, or as the arrow keys step to it.
class fTongJiChart : public QDialog {
    Q_OBJECT
public:
    fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
        const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner);

    // Draws another period in the same window.
    void setPeriod(
        const QDateTime& start, const QDateTime& end, const QList<PeriodTotals::Day>& days);
    TakingsChart* chart() const { return m_chart; }
    // Prints the chart on a page of its own, across the paper.
    bool print();
    // What the window says about one day of the chart ("03-15 星期六  1234.50 元").
    QString dayText(int index) const;
    // The labels under the chart as drawn (days thinned when crowded, or dates along a line).
    QStringList shownDayLabels() const;

private:
    void showDay(int index);

    AppContext& m_ctx;
    ListPrinter& m_printer;
    TakingsChart* m_chart = nullptr;
    QLabel* lblDay = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QList<QDate> m_dates; // one a bar or point
    QList<Money> m_totals;
};
