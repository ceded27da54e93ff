#pragma once

#include "DbError.h"
#include "ListPager.h"

#include <QList>

// Rows read already from a list's start, and whether rows follow them.
struct StartRows {
    QList<ListRow> rows;
    bool more = false;
};

// Pages through a list the way the list viewer's buttons do: 下一页 fills the page from
// the current row on, 上一页 goes back a page size from the start of the page shown, 全部
// and 行数 change the page size and start again at the top. The current row and the rows
// stepped over while filling are kept as the viewer's buttons reckon with them; the rows
// themselves are read through the pager, a page at a time.
class PageWalker {
public:
    static constexpr double defaultPageRows = 100;
    static constexpr double largestPage = 5000;

    // The walker keeps its page size and its buttons' states from one list to the next.
    void setPager(ListPager* pager);

    // Rows per page as the operator gave them (a fraction is kept; a page holds that
    // number rounded, halves to even).
    double pageRows() const { return m_pageRows; }
    void setPageRows(double rows) { m_pageRows = rows; }
    // The rows a page holds.
    int rowsPerPage() const;

    // Back to the first row, then the 下一页 action: the first page.
    DbError fillFromStart();
    // The same from rows of the list's start read already, when they fill the first page
    // (a search hands over the rows it looked at); read otherwise.
    DbError fillFromStart(const StartRows& start);
    // 下一页: fills the page from the current row; 上一页 becomes usable once the current
    // row lies beyond the first page size.
    DbError next();
    // 上一页: the page before; at the top it only turns 上一页 off.
    DbError previous();

    bool nextEnabled() const { return m_nextEnabled; }
    bool previousEnabled() const { return m_previousEnabled; }
    const QList<ListRow>& page() const { return m_page; }
    qint64 pageStart() const { return m_pageStart; }
    qint64 currentRow() const { return m_position; } // 0-based
    qint64 rowsSteppedOver() const { return m_shown; }

private:
    // Fills the page from the row at `position`.
    DbError fillPage(qint64 position);
    // Shows rows as the page from `position`, `wanted` rows asked for.
    void takePage(qint64 position, const QList<ListRow>& rows, bool more, int wanted);
    // 上一页 becomes usable once the current row lies beyond the first page size.
    void steppedForward();
    // `count` rows of the list from `position`, read next to the page shown where they lie;
    // `more` tells whether rows follow them.
    DbError rowsFrom(qint64 position, int count, QList<ListRow>& rows, bool& more);

    ListPager* m_pager = nullptr;
    double m_pageRows = defaultPageRows;
    QList<ListRow> m_page;
    qint64 m_pageStart = 0;
    bool m_more = false; // rows follow the page shown
    qint64 m_position = 0;
    qint64 m_shown = 0;
    bool m_nextEnabled = false;
    bool m_previousEnabled = false;
};
