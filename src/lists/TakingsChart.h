#pragma once

#include "TakingsLayout.h"

#include <QWidget>

// The takings of a period's days, drawn by the program: bars or a line over a value axis
// (see TakingsLayout). The day under the pointer, or stepped to with the arrow keys, is
// marked and told through dayShown.
class TakingsChart : public QWidget {
    Q_OBJECT
public:
    explicit TakingsChart(QWidget* parent = nullptr);

    void setDays(const TakingsLayout::Days& days);
    // As drawn at the widget's size.
    const TakingsLayout& chartLayout() const { return m_layout; }
    // The font of the chart's labels, in whole pixels as laid out and drawn.
    QFont labelFont() const;
    int shownDay() const { return m_shown; }
    // Draws the chart across size, in the painter's own units: a printed chart is laid out
    // again at the page's proportions, its fonts sized to match.
    void paintChart(QPainter& painter, QSizeF size) const;

signals:
    // The day marked, -1 when none is.
    void dayShown(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayOut(); // at the widget's size, after the days, the size or the font change
    TakingsLayout layOut(QSizeF size) const;
    void draw(QPainter& painter, const TakingsLayout& layout, int marked) const;
    void showDay(int index);

    TakingsLayout::Days m_days;
    TakingsLayout m_layout;
    int m_shown = -1;
};
