/*
 * Keeps a table's leading columns in view by laying a second view over its left edge that shares
 * its model and selection model. The constructor copies the table's look and ties the two
 * together: the vertical scroll bars follow each other, header clicks, the sort indicator and
 * double clicks pass across, and model changes, resizes of a frozen column, the table's Show and
 * its viewport's Resize all call refresh. refresh mirrors which columns are frozen and their
 * widths, decides whether the overlay shows, then placeOverlay puts it in place. The table's
 * delegate asks the overlay's width at each paint, so cells under it are elided at its edge.
 */
#include "FrozenColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

WholeCellDelegate::WholeCellDelegate(QAbstractItemView* view, std::function<int()> coveredLeft)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_coveredLeft(std::move(coveredLeft))
{
}

QRect WholeCellDelegate::visiblePart(const QRect& cell, const QRect& viewport, int coveredLeft)
{
    QRect shown = viewport;
    // A negative cover counts as none; a viewport from 0 to 599 covered by 120 leaves 120 to 599,
    // and a cell from 100 to 199 shows from 120 to 199.
    shown.setLeft(viewport.left() + qMax(0, coveredLeft));
    return cell.intersected(shown);
}

void WholeCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cover is asked at each paint, so it follows the overlay as it is shown, hidden or
    // resized.
    const QRect visible = visiblePart(option.rect, m_view->viewport()->rect(),
        m_coveredLeft ? m_coveredLeft() : 0);
    // A cell wholly under the overlay or outside the viewport is not drawn at all.
    if (visible.isEmpty())
        return;
    QStyleOptionViewItem cut = option;
    cut.rect = visible; // the text is elided within what shows
    QStyledItemDelegate::paint(painter, cut, index);
}

FrozenColumns::FrozenColumns(QTableView* table, int count)
    : QObject(table)
    , m_table(table)
    , m_frozen(new QTableView(table))
    , m_count(count)
{
    m_frozen->setObjectName(table->objectName() + QStringLiteral("Frozen"));
    m_frozen->setModel(table->model());
    // Sharing the selection model makes a row picked in either view selected in both.
    m_frozen->setSelectionModel(table->selectionModel());
    m_frozen->setSelectionBehavior(table->selectionBehavior());
    m_frozen->setSelectionMode(table->selectionMode());
    // The overlay never edits and never takes the focus, so keyboard work stays in the table.
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setAlternatingRowColors(table->alternatingRowColors());
    m_frozen->setWordWrap(table->wordWrap());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    // Rows keep the table's default height so the two views line up row for row.
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setDefaultSectionSize(
        table->verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSectionsClickable(
        table->horizontalHeader()->sectionsClickable());
    m_frozen->horizontalHeader()->setSortIndicatorShown(
        table->horizontalHeader()->isSortIndicatorShown());
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setVerticalScrollMode(table->verticalScrollMode());
    // The overlay's own delegate has no cover, so it elides only at its viewport's edge.
    m_frozen->setItemDelegate(new WholeCellDelegate(m_frozen));
    // Per-pixel scrolling lets a column slide partly under the overlay, where the table's delegate
    // elides it.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setItemDelegate(new WholeCellDelegate(table, [this] { return frozenWidth(); }));
    // The table's viewport goes beneath the overlay so the overlay paints over it.
    table->viewport()->stackUnder(m_frozen);

    // Each scroll bar follows the other; setting a scroll bar to the value it already holds emits
    // nothing, so the pair does not loop.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged,
        table->verticalScrollBar(), &QScrollBar::setValue);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged,
        m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    // Only the frozen columns' widths move the overlay: a list fitting all its columns
    // would refresh it once for each.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column < m_count)
            refresh();
    });
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged,
        m_frozen->horizontalHeader(), &QHeaderView::setSortIndicator);
    // Clicks on the overlay's header are emitted as the table's own, so whatever listens to the
    // table's header also hears a frozen column.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked,
        table->horizontalHeader(), &QHeaderView::sectionClicked);
    connect(m_frozen, &QTableView::doubleClicked, table, &QTableView::doubleClicked);
    connect(table->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::refresh);
    connect(table->model(), &QAbstractItemModel::layoutChanged, this, &FrozenColumns::refresh);
    connect(table->model(), &QAbstractItemModel::columnsInserted, this, &FrozenColumns::refresh);
    connect(table->model(), &QAbstractItemModel::columnsRemoved, this, &FrozenColumns::refresh);
    // Watching the table itself catches its Show, when the overlay is laid out again.
    table->installEventFilter(this);
    // The viewport shrinks and grows as the horizontal scroll bar comes and goes.
    table->viewport()->installEventFilter(this);
    refresh();
}

int FrozenColumns::frozenWidth() const
{
    // A hidden overlay covers nothing, so the table's delegate then draws cells up to the
    // viewport's edge.
    return m_frozen->isHidden() ? 0 : m_frozen->width();
}

void FrozenColumns::refresh()
{
    const int columns = m_table->model()->columnCount();
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        // A frozen column the table hides is hidden in the overlay too and adds no width.
        const bool frozen = c < m_count && !m_table->isColumnHidden(c);
        // A hidden state equal to frozen means the overlay shows the opposite of what it should;
        // only then is it changed.
        if (m_frozen->isColumnHidden(c) == frozen)
            m_frozen->setColumnHidden(c, !frozen);
        if (frozen) {
            if (m_frozen->columnWidth(c) != m_table->columnWidth(c))
                m_frozen->setColumnWidth(c, m_table->columnWidth(c));
            width += m_table->columnWidth(c);
        }
    }
    m_frozen->horizontalHeader()->setFixedHeight(m_table->horizontalHeader()->height());
    // Frozen columns that would fill half the table leave too little room for the rest.
    const bool useful = width > 0 && columns > m_count && width * 2 <= m_table->viewport()->width();
    m_frozen->setFixedWidth(qMax(width, 1));
    m_frozen->setVisible(useful);
    placeOverlay();
    m_table->viewport()->update();
}

void FrozenColumns::placeOverlay()
{
    const int frame = m_table->frameWidth();
    // The overlay starts after the frame and any row header, covering the first columns rather
    // than the row numbers.
    const int left = frame + (m_table->verticalHeader()->isVisible() ? m_table->verticalHeader()->width() : 0);
    // Spanning the header and the viewport puts the frozen header over the table's header.
    m_frozen->setGeometry(left, frame, m_frozen->width(),
        m_table->viewport()->height() + m_table->horizontalHeader()->height());
    // Copied after the move so the overlay shows the same rows as the table.
    m_frozen->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    // A viewport resize changes the half-width test in refresh.
    if ((watched == m_table && event->type() == QEvent::Show)
        || (watched == m_table->viewport() && event->type() == QEvent::Resize))
        refresh();
    // Events are never consumed here.
    return QObject::eventFilter(watched, event);
}
