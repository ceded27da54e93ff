#pragma once

#include "PeriodTotals.h"

#include <QDialog>

class AppContext;
class ListPrinter;
class QPushButton;
class QChartView;

// The takings of a summary's period day by day, as a chart that can be printed: a month
// or a year read at a glance.
class fTongJiChart : public QDialog {
    Q_OBJECT
public:
    fTongJiChart(AppContext& ctx, ListPrinter& printer, const QDateTime& start,
        const QDateTime& end, const QList<PeriodTotals::Day>& days, QWidget* owner);

    QChartView* chartView() const { return m_view; }
    // Prints the chart on a page of its own, across the paper.
    bool print();

private:
    AppContext& m_ctx;
    ListPrinter& m_printer;
    QChartView* m_view = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};
