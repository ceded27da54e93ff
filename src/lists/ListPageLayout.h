#pragma once

#include "ListTable.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;
class QPaintDevice;

// Where a printed list goes on its pages: on every page the title, the operator and date
// line and the column titles, then as many rows as fit, and at the foot "第 n 页 / 共 m 页".
// Columns take the width of their content and are narrowed together to the paper's width;
// a cell too long for its column wraps onto more lines, and a row never splits.
class ListPageLayout {
public:
    struct Heading {
        QString title;
        QString operatorName; // empty: no operator on the line
        QDate date;
        QString note; // a line under the operator and date (empty: none)
    };

    ListPageLayout(ListTable table, Heading heading);

    // Measures everything for the device, on a page of `area` (device units).
    void layOut(const QPaintDevice& device, const QRectF& area);
    // The width the table takes with no column narrowed (device units).
    qreal naturalWidth(const QPaintDevice& device);
    int pageCount() const { return int(m_pageStarts.size()); }
    void paintPage(QPainter& painter, int page) const;

    // The column widths and the rows of each page, for tests.
    const QList<qreal>& columnWidths() const { return m_widths; }
    QList<int> rowsOfPage(int page) const;

private:
    void measureColumns(const QPaintDevice& device);

    ListTable m_table;
    Heading m_heading;
    QFont m_titleFont;
    QFont m_textFont;
    QFont m_headerFont;
    QRectF m_area;
    qreal m_padding = 0;
    qreal m_lineHeight = 0;
    qreal m_headerHeight = 0;
    qreal m_topBlock = 0; // title and the operator and date line
    qreal m_footHeight = 0;
    QList<qreal> m_widths;
    QList<qreal> m_rowHeights;
    QList<int> m_pageStarts;
    const QPaintDevice* m_device = nullptr;
};
