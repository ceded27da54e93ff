#pragma once

#include "PeriodTotals.h"

#include <QDialog>

class AppContext;
class ListPrinter;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

// The takings of a summary's period day by day, as a chart that can be printed: a month
// or a year read at a glance. One chart window shows the latest period asked for; a day's
// takings show as the pointer rests on its bar.
class fTongJiChart : public QDialog {
    Q_OBJECT
public:
    fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
        const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner);

    // Draws another period in the same window.
    void setPeriod(
        const QDateTime& start, const QDateTime& end, const QList<PeriodTotals::Day>& days);
    QChartView* chartView() const { return m_view; }
    // Prints the chart on a page of its own, across the paper.
    bool print();
    // What the window says about one day of the chart ("03-15 星期六  1234.50 元").
    QString dayText(int index) const;
    // The day labels as the date axis shows them (thinned when crowded).
    QStringList shownDayLabels() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool showsBars() const;
    void showBars();
    void showLine();
    void dropSeries();
    void thinDayLabels();
    void showDay(bool hovering, int index);

    AppContext& m_ctx;
    ListPrinter& m_printer;
    QChartView* m_view = nullptr;
    QLabel* lblDay = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QDateTime m_start;
    QDateTime m_end;
    QList<QDate> m_dates; // one a bar or point
    QList<Money> m_totals;
    QValueAxis* m_yuan = nullptr;
    // Bars for up to two months, a line for longer: the other kind is not kept.
    QBarSeries* m_bars = nullptr;
    QBarSet* m_takings = nullptr;
    QBarCategoryAxis* m_dayAxis = nullptr;
    QLineSeries* m_line = nullptr;
    QDateTimeAxis* m_dateAxis = nullptr;
    QStringList m_dayLabels;
};
