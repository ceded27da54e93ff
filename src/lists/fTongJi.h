#pragma once

#include "SummaryPeriod.h"
#include "fTongJiChart.h"

#include <QDialog>
#include <QPointer>

class AppContext;
class ListWindows;
class QDateTimeEdit;
class QPushButton;
class QRadioButton;

// The summary: a period of charge dates (free, this month, this quarter, this year) whose
// charges are listed in the list viewer with the totals of the page and of the whole
// period, and whose takings per day are drawn as a chart.
class fTongJi : public QDialog {
    Q_OBJECT
public:
    fTongJi(AppContext& ctx, ListWindows& lists, QWidget* owner);

    void Options_Click(int index);
    void cmdOk_Click();
    // The chart of the latest period, while its window is open.
    fTongJiChart* chartWindow() const { return m_chart; }

protected:
    bool event(QEvent* event) override;

private:
    AppContext& m_ctx;
    ListWindows& m_lists;
    // The warning's own box took the activation: coming back from it keeps the period the
    // operator chose, so that it can be put right.
    bool m_backFromWarning = false;
    QRadioButton* Options[4] {};
    QDateTimeEdit* dtpTimeStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCanCel = nullptr;
    QPointer<fTongJiChart> m_chart; // the chart window, while it is open
};
