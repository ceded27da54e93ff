/*
 * Runs a modal pricing dialog: the user types a number, name or pinyin code, chooses a fee item
 * from a drop list, confirms its price and quantity with further Enters, and collects priced lines
 * whose category totals price() returns. Keys from every focusable child pass through eventFilter
 * into handleKeyPress, so Enter, Esc and Space act the same wherever focus is. Searches fill
 * m_found, one model shared by the drop list and the found-items table, so a choice in either
 * follows in the other. Tags on the price and quantity boxes record which Enter step addLine has
 * reached, and a category tree highlights the chosen item by name.
 */
#include "fJMHuaJia.h"

#include "AppContext.h"
#include "CategoryTree.h"
#include "InputHelpers.h"
#include "Prompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

const QString fJMHuaJia::caption = QStringLiteral("处方划价(空格键:光标返回输入框；ESC完成划价）");
const QString fJMHuaJia::lineTooLargeMessage
    = QStringLiteral("金额太大，超出收费项目框的长度，此项目不能加入划价！");
const QString fJMHuaJia::totalTooLargeMessage
    = QStringLiteral("合计金额太大，超出收费项目框的长度，请移除部分已划价项目！");

fJMHuaJia::fJMHuaJia(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_search(ctx.db)
    , m_found(ctx.db)
{
    setObjectName(QStringLiteral("fJMHuaJia"));
    setWindowTitle(caption);
    ui.build(this);
    // Both views share m_found; the drop list shows the name column only.
    ui.Lst->setModel(&m_found);
    ui.Lst->setModelColumn(FeeItem::Name);
    ui.LvwFind->setModel(&m_found);
    // "Nothing found" holds until the input is changed.
    connect(ui.txtEnter, &QLineEdit::textChanged, this, [this] {
        ui.lblFound->setText(JMHuaJiaForm::foundCaption);
        ui.lblFound->setStyleSheet(QString());
    });
    ui.lvw->setModel(&m_lines);

    // Must follow ui.build: only focusable children existing now get the filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
    }

    connect(ui.Lst->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectedEntry() >= 0)
            entrySelected(selectedEntry());
    });
    // clicked also covers a click on the row already selected, which emits no selectionChanged.
    connect(ui.Lst, &QListView::clicked, this,
        [this](const QModelIndex& index) { entrySelected(index.row()); });
    connect(ui.LvwFind->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = ui.LvwFind->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            foundRowClicked(rows.first());
    });
    // foundRowClicked moves the drop list only when the row differs, so the two views cannot keep
    // re-selecting each other.
    connect(ui.LvwFind, &QTreeView::clicked, this, &fJMHuaJia::foundRowClicked);
    connect(ui.lvw->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { ui.cmdRemove->setEnabled(ui.lvw->selectionModel()->hasSelection()); });
    connect(ui.tvTreeView, &QTreeWidget::itemClicked, this, &fJMHuaJia::treeNodeClicked);
    connect(ui.txtEnter, &QLineEdit::textEdited, this, [this] {
        // Text from an input method comes without key releases: it searches as a key does.
        if (std::exchange(m_inputMethodCommit, false))
            keyReleasedInInput(Qt::Key_unknown);
    });
    connect(ui.cmdAdd, &QPushButton::clicked, this, &fJMHuaJia::enterPressed);
    connect(ui.cmdRemove, &QPushButton::clicked, this, &fJMHuaJia::cmdRemove_Click);
    connect(ui.cmdOk, &QPushButton::clicked, this, &fJMHuaJia::cmdOk_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    // On failure the dialog still builds, with fallback names, and the error is shown.
    m_categories = categories.valueOr(FeeCategories::unnamed());
    reportFailure(categories.error());
    buildTree();
    resize(860, 560);
}

std::optional<CategoryAmounts> fJMHuaJia::price()
{
    // Cleared first so a cancelled dialog returns nullopt; only cmdOk_Click sets it.
    m_result.reset();
    // As named now, for the lines added.
    Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    if (categories.failed()) {
        reportFailure(categories.error());
        return std::nullopt;
    }
    m_categories = std::move(categories).value();
    backToInput();
    // Blocks until the dialog is accepted or rejected.
    exec();
    return m_result;
}

// ---- the category tree ----------------------------------------------------------------

void fJMHuaJia::buildTree()
{
    // A tree that cannot be read stays as far as it got; pricing works without it.
    const CategoryTree tree = CategoryTree::build(m_categories, ItemTable(m_ctx.db).all());
    const QIcon rootIcon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon categoryIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon itemIcon = style()->standardIcon(QStyle::SP_FileIcon);

    auto* root = new QTreeWidgetItem(QStringList { CategoryTree::rootText });
    root->setIcon(0, rootIcon);
    for (const CategoryTree::Category& category : tree.categories) {
        auto* node = new QTreeWidgetItem(root, QStringList { category.name });
        node->setIcon(0, categoryIcon);
        QList<QTreeWidgetItem*> items;
        items.reserve(category.items.size());
        for (const QString& name : category.items) {
            items << new QTreeWidgetItem(QStringList { name });
            items.last()->setIcon(0, itemIcon);
        }
        node->addChildren(items);
    }
    ui.tvTreeView->addTopLevelItem(root);
    root->setExpanded(true);

    // Walks nodes in display order, so when several share a text, whether category or item, the
    // earliest one is the one found.
    for (QTreeWidgetItemIterator it(ui.tvTreeView); *it; ++it) {
        if (!m_firstNodeWithText.contains((*it)->text(0)))
            m_firstNodeWithText.insert((*it)->text(0), *it);
    }
}

void fJMHuaJia::DoFindTrv()
{
    // Only an exact match of the whole input text finds a node; a missing key gives nullptr.
    QTreeWidgetItem* node = m_firstNodeWithText.value(ui.txtEnter->text());
    if (!node)
        return;
    if (node != m_highlighted) {
        if (m_highlighted) {
            // Clearing the roles restores the tree's default look for the old node.
            m_highlighted->setData(0, Qt::ForegroundRole, QVariant());
            m_highlighted->setData(0, Qt::BackgroundRole, QVariant());
            m_highlighted->setData(0, Qt::FontRole, QVariant());
        }
        node->setForeground(0, Qt::blue);
        node->setBackground(0, Qt::yellow);
        QFont bold = ui.tvTreeView->font();
        bold.setBold(true);
        node->setFont(0, bold);
        m_highlighted = node;
    }
    // Every ancestor is expanded so scrollToItem can bring the node into view.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    ui.tvTreeView->scrollToItem(node);
}

// A node's name goes into the input box and is searched for, so the next Enter takes
// the clicked item rather than one found before.
void fJMHuaJia::treeNodeClicked(QTreeWidgetItem* node)
{
    ui.txtEnter->setText(node->text(0));
    search(node->text(0));
}

// ---- keys -----------------------------------------------------------------------------

bool fJMHuaJia::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        ui.txtEnter->setFocus();
    return QDialog::event(event);
}

bool fJMHuaJia::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKeyPress(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        // Enter is handled on press, and auto-repeat is skipped, so one key never searches twice.
        if (auto* key = static_cast<QKeyEvent*>(event); watched == ui.txtEnter
            && !key->isAutoRepeat() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            keyReleasedInInput(key->key());
        break;
    case QEvent::InputMethod:
        if (watched == ui.txtEnter)
            m_inputMethodCommit = !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty();
        break;
    default:
        break;
    }
    // Returns false for ordinary events, so they go on to the watched widget.
    return QDialog::eventFilter(watched, event);
}

void fJMHuaJia::keyPressEvent(QKeyEvent* event)
{
    // Keys reaching the dialog itself take the same path as filtered ones.
    if (!handleKeyPress(this, event))
        QDialog::keyPressEvent(event);
}

// The dialog sees every key first: Enter drives the work, Esc finishes, Space returns to
// the input box (where it is a blank like any other character).
bool fJMHuaJia::handleKeyPress(QObject* watched, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on another enabled button clicks it; on cmdAdd or any non-button it is the pricing
        // Enter, so cmdAdd is not run twice.
        if (auto* button = qobject_cast<QPushButton*>(watched); button && button != ui.cmdAdd) {
            if (button->isEnabled())
                button->click();
        } else {
            enterPressed();
        }
        return true;
    case Qt::Key_Escape:
        // Esc finishes through cmdOk instead of rejecting, keeping the lines; returning true stops
        // QDialog's own reject.
        ui.cmdOk->click();
        return true;
    case Qt::Key_Space:
        // Space typed in the input box, or with Ctrl or Alt, passes through untouched.
        if (watched == ui.txtEnter
            || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        backToInput();
        return true;
    default:
        return false;
    }
}

void fJMHuaJia::backToInput()
{
    // Selecting the text lets the next typing replace the whole query.
    ui.txtEnter->selectAll();
    ui.txtEnter->setFocus();
}

// Every key released in the input box but Enter: the drop list shows what the last search
// found, and most keys search for the text again.
void fJMHuaJia::keyReleasedInInput(int key)
{
    // The list shows results of the previous search before this key decides whether to search
    // again.
    if (m_found.count() > 0)
        showDropList();
    switch (key) {
    // Editing and punctuation keys never start a search.
    case Qt::Key_Backspace:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Comma:
    case Qt::Key_Less:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (ui.Lst->isVisible()) {
            // The arrow moves the drop list's selection, as if typed there; with nothing
            // chosen yet it chooses the first entry.
            ui.Lst->setFocus();
            if (selectedEntry() < 0)
                ui.Lst->selectionModel()->clearCurrentIndex();
            // A synthetic press without modifiers goes straight to the list, so its own navigation
            // moves the selection.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(ui.Lst, &press);
        }
        return;
    default:
        // An empty input searches nothing and keeps the last results.
        if (ui.txtEnter->text().isEmpty())
            return;
        const auto found = m_search.whileTyping(ui.txtEnter->text());
        // On failure an empty list is shown and the error reported.
        FindForFill(found.valueOr({}));
        reportFailure(found.error());
    }
}

// ---- searching and choosing -----------------------------------------------------------

void fJMHuaJia::enterPressed()
{
    // Enter on an empty input disables adding and stays put.
    if (ui.txtEnter->text().isEmpty()) {
        ui.cmdAdd->setEnabled(false);
        ui.txtEnter->setFocus();
        return;
    }
    // While no entry is chosen Enter searches; once one is, each Enter advances addLine's steps.
    if (selectedEntry() < 0)
        search(ui.txtEnter->text());
    else
        addLine();
}

void fJMHuaJia::search(const QString& text)
{
    const auto found = m_search.onEnter(text);
    FindForFill(found.valueOr({}));
    reportFailure(found.error());
    showDropList();
    // Making the first result current also selects it, choosing it via entrySelected, so the next
    // Enter goes to addLine.
    if (m_found.count() > 0) {
        ui.Lst->setCurrentIndex(m_found.index(0, FeeItem::Name));
        ui.Lst->setFocus();
    }
}

void fJMHuaJia::reportFailure(const DbError& error)
{
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
}

void fJMHuaJia::FindForFill(QList<qint64> found)
{
    m_found.setRowIds(std::move(found));
    const QString typed = ui.txtEnter->text().trimmed();
    // Only a non-empty query can report nothing found; an empty one shows the plain caption.
    const bool nothing = m_found.count() == 0 && !typed.isEmpty();
    ui.lblFound->setText(nothing
            ? QStringLiteral("没有找到与“%1”相符的项目，请换个编号、名称或拼音码。").arg(typed)
            : JMHuaJiaForm::foundCaption);
    ui.lblFound->setStyleSheet(nothing ? QStringLiteral("color: #cc0000") : QString());
    // The first five columns as the list was first drawn, in twips of its 9-point font.
    static constexpr int widthsInTwips[5] = { 600, 1300, 800, 600, 600 };
    const double points = ui.LvwFind->font().pointSizeF();
    // Scales with the list's font and screen: a 9-point font at 96 dpi gives 96/1440 ≈ 0.067
    // pixels per twip, so 1300 twips become 86 pixels; a 12-point font gives 115.
    const double pixelsPerTwip = (points > 0 ? points / 9 : 1.0) * logicalDpiX() / 1440;
    for (int column = 0; column < 5; ++column)
        ui.LvwFind->header()->resizeSection(column, int(widthsInTwips[column] * pixelsPerTwip));
    placeDropList();
    // Enabled after every fill, even one finding nothing.
    ui.cmdAdd->setEnabled(true);
}

int fJMHuaJia::selectedEntry() const
{
    const QModelIndexList selected = ui.Lst->selectionModel()->selectedIndexes();
    // -1 means no entry is chosen; otherwise the first selected row.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void fJMHuaJia::entrySelected(int row)
{
    const FeeItem* item = m_found.itemAt(row);
    if (!item)
        return;
    // An item with an empty name leaves the typed text as it is.
    if (!item->name.isEmpty())
        ui.txtEnter->setText(item->name);
    ui.LvwFind->setCurrentIndex(m_found.index(row, 0));
    ui.txtJiaGe->setText(item->text(FeeItem::Price));
    // Another item: its price and quantity are asked anew, even after an unfinished line.
    setTag(ui.txtJiaGe, {});
    setTag(ui.txtNum, {});
    // Highlights the node whose text equals the input box, now the item's name.
    DoFindTrv();
}

void fJMHuaJia::foundRowClicked(const QModelIndex& index)
{
    if (index.isValid() && index.row() != selectedEntry())
        ui.Lst->setCurrentIndex(m_found.index(index.row(), FeeItem::Name));
}

void fJMHuaJia::showDropList()
{
    placeDropList();
    ui.Lst->show();
    ui.Lst->raise();
}

void fJMHuaJia::placeDropList()
{
    // The drop list is outside the layout, so it is placed by hand just under the input box, in
    // dialog coordinates.
    const QPoint topLeft = ui.txtEnter->mapTo(this, QPoint(0, ui.txtEnter->height()));
    const int rowHeight
        = m_found.count() > 0 ? ui.Lst->sizeHintForRow(0) : ui.Lst->fontMetrics().height();
    // Enough for every row plus frames and half a row: 4 rows of 20 pixels with a 1-pixel frame
    // want 92, capped by the space below and never less than two rows.
    const int wanted = m_found.count() * rowHeight + 2 * ui.Lst->frameWidth() + rowHeight / 2;
    const int room = qMax(rowHeight * 2, height() - topLeft.y() - 8);
    ui.Lst->setGeometry(topLeft.x(), topLeft.y(), ui.txtEnter->width(), qMin(wanted, room));
}

void fJMHuaJia::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the drop list attached to the input box after a resize.
    placeDropList();
}

// ---- lines and finishing --------------------------------------------------------------

// Three Enters: the price (its box visited once, never 0), the quantity (1 unless
// typed, never 0), then the line.
void fJMHuaJia::addLine()
{
    const auto price = Money::parseLeading(ui.txtJiaGe->text());
    // The first Enter only tags and focuses the price box; a zero price stops here again every
    // time.
    if ((price && price->isZero()) || tagOf(ui.txtJiaGe).isEmpty()) {
        setTag(ui.txtJiaGe, QStringLiteral("T"));
        ui.txtJiaGe->selectAll();
        ui.txtJiaGe->setFocus();
        return;
    }
    const auto quantity = Money::parseLeading(ui.txtNum->text());
    // The quantity step proposes 1; a zero quantity is asked for again.
    if ((quantity && quantity->isZero()) || tagOf(ui.txtNum).isEmpty()) {
        setTag(ui.txtNum, QStringLiteral("T"));
        ui.txtNum->setText(QStringLiteral("1"));
        ui.txtNum->selectAll();
        ui.txtNum->setFocus();
        return;
    }
    const FeeItem* item = m_found.itemAt(selectedEntry());
    // An empty or stale selection gives no item, so the text is searched again.
    if (!item) { // deleted before it was ever shown: search again
        search(ui.txtEnter->text());
        return;
    }
    if (!m_lines.add(*item, ui.txtJiaGe->text(), ui.txtNum->text(), m_categories)) {
        m_ctx.prompter.message(lineTooLargeMessage, PromptIcon::Warning);
        // The price tag stays, so focus goes to the price; clearing the quantity tag makes the
        // following Enter ask for the quantity again.
        setTag(ui.txtNum, {});
        ui.txtJiaGe->selectAll();
        ui.txtJiaGe->setFocus();
        return;
    }
    // A new line resets both steps and disables adding until the next search.
    setTag(ui.txtJiaGe, {});
    setTag(ui.txtNum, {});
    ui.Lst->hide();
    ui.cmdAdd->setEnabled(false);
    backToInput();
}

void fJMHuaJia::cmdRemove_Click()
{
    const QModelIndexList selected = ui.lvw->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        m_lines.remove(selected.first().row());
    // Stays disabled until the line view's selection changes again.
    ui.cmdRemove->setEnabled(false);
}

void fJMHuaJia::cmdOk_Click()
{
    // Lines are filed under the categories' names as they are now.
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    if (categories.failed()) {
        reportFailure(categories.error());
        return;
    }
    const auto totals = m_lines.totals(*categories);
    if (!totals) {
        // A too-large total keeps the dialog open so lines can be removed.
        m_ctx.prompter.message(totalTooLargeMessage, PromptIcon::Warning);
        return;
    }
    // Set before accept so price() returns it once exec ends.
    m_result = totals;
    accept();
}
