#include "ColumnFitter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace {

// Enough for the titles and texts of many pages; past it the cache starts again rather than
// growing for as long as the program runs.
constexpr qsizetype mostKept = 20000;

} // namespace

ColumnFitter::ColumnFitter(QTableView* table)
    : m_table(table)
{
}

void ColumnFitter::forgetOnChange()
{
    if (m_table->font() == m_font && m_table->style() == m_style)
        return;
    m_font = m_table->font();
    m_bold = m_font;
    m_bold.setBold(true);
    m_style = m_table->style();
    // The cell's text margins and grid line, and a character to spare: a text laid out in its
    // cell may take a few points more than its measured advance.
    m_margin
        = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1)
        + (m_table->showGrid() ? 1 : 0) + QFontMetrics(m_font).averageCharWidth();
    m_titles.clear();
    m_plain.clear();
    m_boldWidths.clear();
}

int ColumnFitter::titleWidth(int column)
{
    QHeaderView* header = m_table->horizontalHeader();
    const QString title = m_table->model()->headerData(column, Qt::Horizontal).toString()
        + (header->isSortIndicatorShown() ? QChar(u'\x1') : QChar(u'\x2'));
    if (const auto known = m_titles.constFind(title); known != m_titles.constEnd())
        return *known;
    if (m_titles.size() >= mostKept)
        m_titles.clear();
    const int width = header->sectionSizeHint(column);
    m_titles.insert(title, width);
    return width;
}

int ColumnFitter::advance(QHash<QString, int>& known, const QFont& font, const QString& text)
{
    if (const auto found = known.constFind(text); found != known.constEnd())
        return *found;
    if (known.size() >= mostKept)
        known.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

int ColumnFitter::width(int column, const QStringList& texts, const QStringList& boldTexts)
{
    forgetOnChange();
    int width = titleWidth(column);
    for (const QString& text : texts)
        width = qMax(width, advance(m_plain, m_font, text) + m_margin);
    for (const QString& text : boldTexts)
        width = qMax(width, advance(m_boldWidths, m_bold, text) + m_margin);
    return width;
}
