/*
 * Keeps the page shown, where it starts, the current row and the button states. next and previous
 * work out a starting row; fillPage reads the rows through rowsFrom, which reuses rows of the page
 * shown and asks the pager only for those before or after it. takePage then sets the current row
 * and 下一页.
 */
#include "PageWalker.h"

#include <cmath>

void PageWalker::setPager(ListPager* pager)
{
    m_pager = pager;
    m_page.clear();
    m_pageStart = 0;
    m_more = false;
    m_position = 0;
    m_shown = 0;
}

int PageWalker::rowsPerPage() const
{
    // Rounded to the nearest whole number, halves to the even one.
    return int(std::nearbyint(std::clamp(m_pageRows, 0.0, largestPage)));
}

DbError PageWalker::fillFromStart()
{
    m_position = 0;
    return next();
}

DbError PageWalker::fillFromStart(const StartRows& start)
{
    const int wanted = rowsPerPage();
    // Start rows are used only when they fill a page or the list ends within them: 40 rows with
    // more, for a page of 100, are read again.
    if (!m_pager || (start.rows.size() < wanted && start.more))
        return fillFromStart();
    m_position = 0;
    takePage(0, start.rows.mid(0, wanted), start.more || start.rows.size() > wanted, wanted);
    steppedForward();
    return {};
}

DbError PageWalker::next()
{
    const DbError error = fillPage(m_position);
    steppedForward();
    return error;
}

void PageWalker::steppedForward()
{
    // For a page of 100, the first full page leaves the row at 100, not above 100, so 上一页 stays
    // off; after the second page it is 200 and turns on.
    if (m_position > m_pageRows)
        m_previousEnabled = true;
}

DbError PageWalker::previous()
{
    // At row 200 with 100 stepped over and a page of 100, the start is 0. A negative start only
    // turns 上一页 off.
    const double start = double(m_position - m_shown) - m_pageRows;
    if (start < 0) {
        m_previousEnabled = false;
        return {};
    }
    return fillPage(qint64(std::nearbyint(start)));
}

DbError PageWalker::fillPage(qint64 position)
{
    if (!m_pager)
        return {};
    const int wanted = rowsPerPage();
    QList<ListRow> rows;
    bool more = false;
    const DbError error = rowsFrom(position, wanted, rows, more);
    if (error.failed())
        return error;
    takePage(position, rows, more, wanted);
    return {};
}

void PageWalker::takePage(qint64 position, const QList<ListRow>& rows, bool more, int wanted)
{
    m_page = rows;
    m_pageStart = position;
    m_more = more;
    const qint64 filled = rows.size();
    // At row 200 with 30 rows read, 29 are stepped over and the current row becomes 229; an empty
    // read gives 0.
    if (filled < wanted || !more) {
        // The end was reached: the current row is the last one, and nothing follows.
        m_shown = qMax<qint64>(0, filled - 1);
        m_position = position + m_shown;
        m_nextEnabled = false;
    } else {
        m_shown = filled;
        m_position = position + filled;
        m_nextEnabled = true;
    }
}

DbError PageWalker::rowsFrom(qint64 position, int count, QList<ListRow>& rows, bool& more)
{
    rows.clear();
    more = false;
    if (count <= 0)
        return {};
    // From the start, or with no page to read next to, reading begins at the list's start.
    if (position == 0 || m_page.isEmpty())
        return m_pager->first(count, rows, &more);

    const qint64 pageEnd = m_pageStart + m_page.size();
    DbError error;
    if (position < m_pageStart) {
        // The rows between position and the page start are read just before the page's first row;
        // only the first count are kept, and the page's own rows follow them.
        error = m_pager->before(m_page.first(), int(m_pageStart - position), rows);
        if (error.failed())
            return error;
        rows = rows.mid(0, count);
    }
    // The rows of the page shown that the new page takes over, then what follows it.
    qint64 i = qMax(position, m_pageStart);
    for (; i < pageEnd && rows.size() < count; ++i)
        rows << m_page.at(i - m_pageStart);
    if (rows.size() == count) {
        // Ends within the page shown, or with it.
        more = i < pageEnd || m_more;
        return {};
    }
    // Beyond the page end, the gap is read too and then dropped. With page 100–199, position 250
    // and count 100, 150 rows are read after row 199 and the first 50 are skipped.
    const qint64 skipped = qMax<qint64>(0, position - pageEnd);
    QList<ListRow> following;
    error
        = m_pager->after(m_page.last(), count - int(rows.size()) + int(skipped), following, &more);
    rows += following.mid(skipped);
    return error;
}
