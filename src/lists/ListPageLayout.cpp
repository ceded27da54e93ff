/*
 * Lays a ListTable out on printed pages and paints one page at a time. layOut must run before
 * rowsOfPage or paintPage: it measures natural column widths on the device, narrows the wide
 * columns to the printable width, measures the wrapped header and row heights, and splits the rows
 * into pages. paintPage then draws the title block, the header, the page's rows between rules, and
 * a page number, all from those stored sizes and the stored device.
 */
#include "ListPageLayout.h"

#include "UiFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Text may break anywhere, even inside a word, so narrowed columns wrap instead of spilling into
// their neighbours.
constexpr int textFlags = Qt::TextWrapAnywhere;

QFont songFont(qreal points, bool bold)
{
    QFont font(UiFonts::songFace());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The title is 16-point bold, cells 9-point, headers 9-point bold, all in the UiFonts Song face.
ListPageLayout::ListPageLayout(ListTable table, Heading heading)
    : m_table(std::move(table))
    , m_heading(std::move(heading))
    , m_titleFont(songFont(16, true))
    , m_textFont(songFont(9, false))
    , m_headerFont(songFont(9, true))
{
}

void ListPageLayout::measureColumns(const QPaintDevice& device)
{
    const QFontMetricsF text(m_textFont, &device);
    const QFontMetricsF header(m_headerFont, &device);
    m_padding = text.averageCharWidth(); // neighbouring numbers never run together
    // Natural widths: the widest line of each column, a cell at most 40 characters wide.
    const int columns = int(m_table.titles.size());
    // Forty copies of one wide character cap the width of a single cell line; titles are not
    // capped.
    const qreal longest = text.horizontalAdvance(QString(40, QChar(0x6C49)));
    m_widths = QList<qreal>(columns, 0);
    for (int c = 0; c < columns; ++c) {
        qreal width = 0;
        for (const QString& line : m_table.titles.at(c).split(u'\n'))
            width = qMax(width, header.horizontalAdvance(line));
        for (const QStringList& row : std::as_const(m_table.rows)) {
            for (const QString& line : row.value(c).split(u'\n'))
                width = qMax(width, qMin(longest, text.horizontalAdvance(line)));
        }
        // A multi-line cell counts its widest line; padding goes on both sides, plus one unit for
        // the rule.
        m_widths[c] = width + 2 * m_padding + 1;
    }
}

// Measures again on every call and overwrites m_widths, so a call after layOut undoes its
// narrowing.
qreal ListPageLayout::naturalWidth(const QPaintDevice& device)
{
    measureColumns(device);
    qreal total = 0;
    for (qreal w : std::as_const(m_widths))
        total += w;
    return total;
}

void ListPageLayout::layOut(const QPaintDevice& device, const QRectF& area)
{
    m_device = &device;
    m_area = area;
    const QFontMetricsF text(m_textFont, &device);
    const QFontMetricsF header(m_headerFont, &device);
    const QFontMetricsF title(m_titleFont, &device);
    m_lineHeight = text.lineSpacing();
    // Room for the title, one line for operator and date, a second line when there is a note, and
    // some slack below.
    m_topBlock = title.lineSpacing() * 1.3 + m_lineHeight * (m_heading.note.isEmpty() ? 1.6 : 2.6);
    m_footHeight = m_lineHeight * 2;
    const int columns = int(m_table.titles.size());
    const qreal total = naturalWidth(device);
    if (total > area.width()) {
        // Too wide for the paper: the narrow columns keep their width, the wide ones share
        // what is left equally, and what no longer fits in them wraps.
        QList<int> open;
        for (int c = 0; c < columns; ++c)
            open << c;
        qreal room = area.width();
        bool settled = false;
        // With 500 units of room and widths 50, 100, 300 and 400: the share is 125, so 50 and 100
        // keep their widths and 350 remains; the next share is 175, which neither 300 nor 400
        // fits, so both become 175.
        while (!settled && !open.isEmpty()) {
            settled = true;
            const qreal share = room / open.size();
            for (auto it = open.begin(); it != open.end();) {
                // Each column that fits frees room for the rest, so the passes repeat until one
                // removes nothing; then the columns left split the room.
                if (m_widths[*it] <= share) {
                    room -= m_widths[*it];
                    it = open.erase(it);
                    settled = false;
                } else {
                    ++it;
                }
            }
            if (settled) {
                for (int c : open)
                    m_widths[c] = share;
            }
        }
    }

    m_headerHeight = 0;
    for (int c = 0; c < columns; ++c)
        m_headerHeight = qMax(m_headerHeight,
            header
                .boundingRect(QRectF(0, 0, qMax<qreal>(1, m_widths[c] - 2 * m_padding), 1e6),
                    textFlags, m_table.titles.at(c))
                .height());
    // The header is as tall as its tallest wrapped title, plus padding.
    m_headerHeight += m_padding;

    m_rowHeights.clear();
    for (int r = 0; r < m_table.rows.size(); ++r) {
        // Each row is at least one line tall, grown to fit its tallest wrapped cell.
        qreal height = m_lineHeight;
        for (int c = 0; c < columns; ++c)
            height = qMax(height,
                text.boundingRect(QRectF(0, 0, qMax<qreal>(1, m_widths[c] - 2 * m_padding), 1e6),
                        textFlags, m_table.rows.at(r).value(c))
                    .height());
        m_rowHeights << height + m_padding;
    }

    // Rows to pages: a row that does not fit starts a new page (a page takes one row at
    // least, however tall).
    m_pageStarts = { 0 };
    // What a page has for rows once the title block, header and footer are taken.
    const qreal room = area.height() - m_topBlock - m_headerHeight - m_footHeight;
    qreal used = 0;
    for (int r = 0; r < m_rowHeights.size(); ++r) {
        // used > 0 lets a row taller than the room sit alone on a page instead of opening empty
        // pages.
        if (used > 0 && used + m_rowHeights[r] > room) {
            m_pageStarts << r;
            used = 0;
        }
        used += m_rowHeights[r];
    }
}

QList<int> ListPageLayout::rowsOfPage(int page) const
{
    QList<int> rows;
    // Each page runs up to the next page's start; the last runs to the end of the table.
    const int end
        = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : int(m_table.rows.size());
    for (int r = m_pageStarts.value(page); r < end; ++r)
        rows << r;
    return rows;
}

void ListPageLayout::paintPage(QPainter& painter, int page) const
{
    // save and restore hand the painter back to the caller with its font and pen unchanged.
    painter.save();
    const qreal left = m_area.left();
    qreal y = m_area.top();
    const qreal width = m_area.width();

    painter.setFont(m_titleFont);
    const qreal titleHeight = QFontMetricsF(m_titleFont, m_device).lineSpacing();
    painter.drawText(
        QRectF(left, y, width, titleHeight), Qt::AlignHCenter | Qt::AlignTop, m_heading.title);
    // Uses the same 1.3 factor as m_topBlock, so the operator line lands in the room layOut kept
    // for it.
    y += titleHeight * 1.3;
    painter.setFont(m_textFont);
    if (!m_heading.operatorName.isEmpty())
        painter.drawText(QRectF(left, y, width, m_lineHeight), Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("操作员：") + m_heading.operatorName);
    // The date goes on the right of the operator's line.
    painter.drawText(QRectF(left, y, width, m_lineHeight), Qt::AlignRight | Qt::AlignTop,
        QStringLiteral("日期：") + m_heading.date.toString(QStringLiteral("yyyy-MM-dd")));
    if (!m_heading.note.isEmpty())
        painter.drawText(QRectF(left, y + m_lineHeight, width, m_lineHeight),
            Qt::AlignLeft | Qt::AlignTop, m_heading.note);
    // Jumps to the end of the reserved block whether or not a note was drawn.
    y = m_area.top() + m_topBlock;

    qreal tableWidth = 0;
    for (qreal w : m_widths)
        tableWidth += w;
    // A width of 0 gives a cosmetic pen, one device pixel whatever the scale.
    const QPen rule(Qt::black, 0);
    painter.setPen(rule);
    painter.drawLine(QPointF(left, y), QPointF(left + tableWidth, y));
    painter.setFont(m_headerFont);
    qreal x = left;
    for (int c = 0; c < m_widths.size(); ++c) {
        painter.drawText(
            QRectF(x + m_padding, y + m_padding / 2, m_widths[c] - 2 * m_padding, m_headerHeight),
            textFlags | Qt::AlignLeft | Qt::AlignTop, m_table.titles.at(c));
        x += m_widths[c];
    }
    y += m_headerHeight;
    painter.drawLine(QPointF(left, y), QPointF(left + tableWidth, y));

    painter.setFont(m_textFont);
    for (int r : rowsOfPage(page)) {
        x = left;
        for (int c = 0; c < m_widths.size(); ++c) {
            // Alignment comes from the table per column; a column without an entry is
            // left-aligned.
            const int align = m_table.rightAligned.value(c) ? Qt::AlignRight : Qt::AlignLeft;
            painter.drawText(QRectF(x + m_padding, y + m_padding / 2, m_widths[c] - 2 * m_padding,
                                 m_rowHeights[r]),
                textFlags | align | Qt::AlignTop, m_table.rows.at(r).value(c));
            x += m_widths[c];
        }
        y += m_rowHeights[r];
    }
    painter.drawLine(QPointF(left, y), QPointF(left + tableWidth, y));

    // Pages are numbered from 1 at the bottom of the area.
    painter.drawText(QRectF(left, m_area.bottom() - m_lineHeight, width, m_lineHeight),
        Qt::AlignHCenter | Qt::AlignBottom,
        QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pageCount()));
    painter.restore();
}
