/*
 * Shows any list as pages in a table with two frozen columns, under a shadowed heading and above a
 * row of buttons. doFill takes a ListPager over a ListSource, counts it if needed, resets the sort
 * and the hidden columns, and lets the PageWalker read the first page into the ListPageModel.
 * Paging, page-size changes, header sorting and list fills all end in showPage, which refreshes
 * the rows, sort indicator, column widths and paging buttons. A header click swaps in a pager over
 * the same source in a new order, so later pages follow that order. Printing and export read the
 * page as the model holds it. Database errors go through reportFailure.
 */
#include "fPView.h"

#include "AppContext.h"
#include "Clock.h"
#include "ColumnFitter.h"
#include "ColumnSets.h"
#include "ExportFolder.h"
#include "FormHelpers.h"
#include "FrozenColumns.h"
#include "HiddenColumns.h"
#include "ListExport.h"
#include "ListPageModel.h"
#include "ListPrinter.h"
#include "ListTable.h"
#include "PageTotals.h"
#include "Prompter.h"
#include "SettingValue.h"
#include "fToList.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Two labels, white over dark blue set a little right and down: a shadowed heading.
QWidget* shadowedPair(QWidget* parent, QLabel* (&labels)[2], const char* name, const QString& text,
    int points, bool bold)
{
    // The holder has no layout: the labels are placed with move, so the holder's size is set by
    // hand (its height here, its width in setPairText).
    auto* holder = new QWidget(parent);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setBold(bold);
    const QColor colours[2] = { Qt::white, QColor(0, 0, 128) };
    // Counts down so the dark blue shadow (index 1, at 2,2) is created first; the white heading is
    // created after it and so is stacked above it.
    for (int i = 1; i >= 0; --i) {
        labels[i] = new QLabel(text, holder);
        // Gives names such as "LblTitle(0)" for the heading and "LblTitle(1)" for its shadow.
        labels[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        labels[i]->setFont(font);
        QPalette palette = labels[i]->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        labels[i]->setPalette(palette);
        labels[i]->move(i == 1 ? QPoint(2, 2) : QPoint(0, 0));
    }
    // The 4 extra pixels leave room for the shadow's 2-pixel drop.
    holder->setMinimumHeight(QFontMetrics(font).height() + 4);
    return holder;
}

void setPairText(QLabel* (&labels)[2], const QString& text)
{
    // The shadow has the heading's font and text: it is laid out once, for both.
    labels[0]->setText(text);
    labels[0]->adjustSize();
    labels[1]->setText(text);
    labels[1]->resize(labels[0]->size());
    // The holder is as wide as the shadow plus its 2-pixel shift, so the layout never clips the
    // shadow's right edge.
    labels[0]->parentWidget()->setMinimumWidth(labels[1]->width() + 2);
}

} // namespace

fPView::fPView(AppContext& ctx, HiddenColumns& hidden, ListPrinter& printer, QWidget* parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_hidden(hidden)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("fPView"));
    setWindowTitle(QStringLiteral("列表查看"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(96, 128, 192));
    setPalette(background); // the bordered background label of the window

    // shadowedPair sets only the height. The setPairText calls below size the labels and the
    // holders' widths; without them both would keep their first size.
    QWidget* title
        = shadowedPair(this, LblTitle, "LblTitle", QStringLiteral("列表一览"), 13.5, true);
    QWidget* number = shadowedPair(this, lblNUM, "lblNUM", QStringLiteral("数量："), 10.5, false);
    setPairText(LblTitle, QStringLiteral("列表一览"));
    setPairText(lblNUM, QStringLiteral("数量："));

    m_model = new ListPageModel(this);
    Lvw = new QTableView(this);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setAccessibleName(QStringLiteral("列表"));
    Lvw->setModel(m_model);
    Lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lvw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lvw->setAlternatingRowColors(true);
    Lvw->setWordWrap(false);
    // Every row is one text line plus 6 pixels, and the Fixed mode stops rows from being dragged
    // taller.
    Lvw->verticalHeader()->setDefaultSectionSize(Lvw->fontMetrics().height() + 6);
    Lvw->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Lvw->verticalHeader()->hide();
    Lvw->horizontalHeader()->setSectionsClickable(true);
    Lvw->horizontalHeader()->setSortIndicatorShown(true);
    m_frozen = new FrozenColumns(Lvw, 2); // 单号 and 姓名 stay in view
    m_fitter = std::make_unique<ColumnFitter>(Lvw);

    cmdPrV = button(this, "cmdPrV", QStringLiteral("预览 &V"), { .autoDefault = false });
    cmdPrint = button(this, "cmdPrint", QStringLiteral("打印 &P"), { .autoDefault = false });
    cmdSet = button(this, "cmdSet", QStringLiteral("选打 &S"),
        { .tip = QStringLiteral("预览所选项"), .autoDefault = false });
    CmdToOut = button(this, "CmdToOut", QStringLiteral("导出 &O"),
        { .tip = QStringLiteral("导出到文件"), .autoDefault = false });
    cmdNext = button(this, "cmdNext", QStringLiteral("下一页 &N"), { .autoDefault = false });
    cmdPre = button(this, "cmdPre", QStringLiteral("上一页 &O"), { .autoDefault = false });
    cmdAll = button(this, "cmdAll", QStringLiteral("全部 &A"), { .autoDefault = false });
    cmdListCount
        = button(this, "cmdListCount", QStringLiteral("行数 &R"), { .autoDefault = false });
    cmdListCol = button(this, "cmdListCol", QStringLiteral("列表项 &L"), { .autoDefault = false });
    // Paging stays off until a list is filled; updateButtons then sets both buttons from the
    // walker.
    cmdNext->setEnabled(false);
    cmdPre->setEnabled(false);

    auto* heading = new QHBoxLayout;
    heading->addWidget(title);
    heading->addSpacing(24);
    heading->addWidget(number, 0, Qt::AlignBottom);
    heading->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
        { cmdPrV, cmdPrint, cmdSet, CmdToOut, cmdNext, cmdPre, cmdAll, cmdListCount, cmdListCol })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(Lvw, 1);
    layout->addLayout(buttons);

    connect(cmdPrV, &QPushButton::clicked, this, &fPView::cmdPrV_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &fPView::cmdPrint_Click);
    // 选打 has no slot of its own: it prints the selected rows through DoSelPrint.
    connect(cmdSet, &QPushButton::clicked, this, [this] { DoSelPrint(true); });
    connect(CmdToOut, &QPushButton::clicked, this, &fPView::CmdToOut_Click);
    connect(cmdNext, &QPushButton::clicked, this, &fPView::cmdNext_Click);
    connect(cmdPre, &QPushButton::clicked, this, &fPView::cmdPre_Click);
    connect(cmdAll, &QPushButton::clicked, this, &fPView::cmdAll_Click);
    connect(cmdListCount, &QPushButton::clicked, this, &fPView::cmdListCount_Click);
    connect(cmdListCol, &QPushButton::clicked, this, &fPView::cmdListCol_Click);
    connect(Lvw, &QTableView::doubleClicked, this, &fPView::showRowDetail);
    // The model never sorts itself. sortByHeader reads the list again, and showSortIndicator sets
    // the arrow the header shows.
    connect(Lvw->horizontalHeader(), &QHeaderView::sectionClicked, this, &fPView::sortByHeader);
}

fPView::~fPView() = default;

void fPView::setStitle(const QString& newTitle)
{
    m_title = newTitle;
    setPairText(LblTitle, newTitle);
}

QString fPView::listName() const
{
    // With no list shown the source name is empty, so the name depends on the title alone.
    return ColumnSets::listName(source() ? source()->sourceName : QString(), m_title);
}

void fPView::setCountLabels(qint64 count)
{
    // For example, the title "收费" with 42 rows gives "收费  总数: 42"; a count of 0 adds a trailing
    // space.
    setPairText(lblNUM,
        m_title + QStringLiteral("  总数: ") + QString::number(count)
            + (count == 0 ? QStringLiteral(" ") : QString()));
}

bool fPView::reportFailure(const DbError& error)
{
    // True only when the error was shown, so a caller can stop there.
    if (!error.failed())
        return false;
    m_ctx.prompter.message(error.text, PromptIcon::Critical);
    return true;
}

DbError fPView::openWithFirstPage(ListPager& pager, StartRows& start) const
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pager is opened with the walker's current page size, so the rows read here are exactly
    // the first page the walker will show.
    const DbError error = pager.openWithFirst(
        m_walker.rowsPerPage(), start.rows, &start.more, ListPager::Counting::Now);
    QApplication::restoreOverrideCursor();
    return error;
}

bool fPView::doFill(const ListSource& source)
{
    auto pager = std::make_unique<ListPager>(m_ctx.db, source);
    StartRows start;
    if (reportFailure(openWithFirstPage(*pager, start)))
        return false;
    doFill(std::move(pager), &start);
    return true;
}

void fPView::doFill(std::unique_ptr<ListPager> pager, const StartRows* start)
{
    // The closing row belongs to the list shown before, so the new list starts without one.
    m_model->setClosingRow({});
    m_pager = std::move(pager);
    // A list read before it was counted (one that fitted a search window) is counted now.
    if (!m_pager->isCounted()) {
        // A failed count is shown but does not stop the fill; the pager's count is used as it
        // stands.
        if (const DbError error = m_pager->countRows(); error.failed())
            m_ctx.prompter.message(error.text, PromptIcon::Critical);
    }
    m_walker.setPager(m_pager.get());
    m_sortOrder.reset();
    m_sortField = -1;
    setCountLabels(m_pager->count());
    // An empty list gets its headers only. The walker is let go of the pager before the buttons
    // are set, and the window is not brought up.
    if (m_pager->count() == 0) {
        // No rows, but the list's columns, so an empty list still says what it lists.
        m_hidden.reset(int(m_pager->source().columns.size()));
        FillHeaders();
        m_walker.setPager(nullptr);
        updateButtons();
        return;
    }
    show();
    // The hidden-column set is reset to the new list's number of columns before FillHeaders builds
    // the headers from it.
    m_hidden.reset(int(m_pager->source().columns.size()));
    doListFill(start);
    // Every list opens at its top left, whatever the one before showed.
    Lvw->scrollToTop();
    Lvw->horizontalScrollBar()->setValue(0);
    setFocus();
}

void fPView::FillHeaders()
{
    if (m_pager)
        m_model->setColumns(m_pager->source().columns, m_hidden);
}

void fPView::doListFill(const StartRows* start)
{
    FillHeaders();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The start rows from openWithFirstPage spare a second read of the first page.
    const DbError error = start ? m_walker.fillFromStart(*start) : m_walker.fillFromStart();
    QApplication::restoreOverrideCursor();
    // A failure is shown, and the page is still shown with whatever the walker holds.
    reportFailure(error);
    showPage();
}

void fPView::showPage()
{
    // Rows come first: the indicator, the column widths and the buttons all depend on the rows now
    // in the model.
    m_model->setRows(m_walker.page());
    showSortIndicator();
    fitColumns();
    updateButtons();
}

void fPView::updateButtons()
{
    cmdNext->setEnabled(m_walker.nextEnabled());
    cmdPre->setEnabled(m_walker.previousEnabled());
}

void fPView::cmdNext_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DbError error = m_walker.next();
    QApplication::restoreOverrideCursor();
    reportFailure(error);
    showPage();
}

void fPView::cmdPre_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DbError error = m_walker.previous();
    QApplication::restoreOverrideCursor();
    reportFailure(error);
    showPage();
}

void fPView::cmdAll_Click()
{
    if (!m_pager || m_pager->count() == 0)
        return;
    // A list larger than PageWalker::largestPage is refused. Otherwise the page size becomes the
    // count, so one page holds every row; for example, 250 rows make one page of 250, and 下一页
    // turns off.
    if (m_pager->count() > PageWalker::largestPage) {
        m_ctx.prompter.message(QStringLiteral("列表内容太多"), PromptIcon::Warning);
        return;
    }
    m_walker.setPageRows(double(m_pager->count()));
    doListFill();
}

void fPView::cmdListCount_Click()
{
    const auto answer = m_ctx.prompter.input(QStringLiteral("请输入列表数目:"), QString(),
        SettingValue::fromNumber(m_walker.pageRows()));
    const double rows = SettingValue::leadingNumber(answer.value_or(QString()));
    // Any answer larger than PageWalker::largestPage is refused with a warning.
    if (rows > PageWalker::largestPage) {
        m_ctx.prompter.message(QStringLiteral("数值太大"), PromptIcon::Warning);
        return;
    }
    // An answer of 1 or less changes nothing. For example, "50" sets 50 rows a page and refills
    // from the list's first page.
    if (rows <= 1)
        return;
    m_walker.setPageRows(rows);
    if (m_pager)
        doListFill();
}

void fPView::cmdListCol_Click()
{
    if (!m_pager)
        return;
    // The modal column chooser works on this viewer and on m_hidden.
    fToList chooser(m_ctx, *this, m_hidden, window());
    chooser.exec();
}

void fPView::TongJi()
{
    // Totals cover only the page's own rows (pageRowCount), read as numbers through the model, and
    // are added as the totals row.
    m_model->appendTotalsRow(PageTotals::of(m_model->pageRowCount(), m_model->columnCount(),
        [this](int row, int column) { return m_model->number(row, column); }));
    fitColumns();
}

void fPView::setClosingRow(const QStringList& byField)
{
    m_model->setClosingRow(byField);
    fitColumns();
}

void fPView::fitColumns()
{
    // As wide as their texts (the totals' too) and their titles, and never wider than a
    // long name needs. A page of thousands of rows is not measured row by row: the texts
    // with the most characters stand for the rest.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ListPageModel::WidthCandidates texts = m_model->widthCandidates(c);
        // Widths are capped at 320 pixels. For example, a column whose texts would need 500 pixels
        // gets 320.
        Lvw->setColumnWidth(c, qMin(m_fitter->width(c, texts.rows, texts.totals), 320));
    }
    // The frozen columns are refreshed after the widths change, so they stay in step with the
    // table.
    m_frozen->refresh();
}

void fPView::sortByHeader(int column)
{
    // The whole list, not only the page shown, is read in the clicked column's order (the
    // order flipping with each click), so later pages, printing and export keep it.
    if (!m_pager || column < 0 || column >= m_model->shownFields().size())
        return;
    // The order flips whatever column is clicked. After doFill the first click sorts ascending. A
    // click on a second column then sorts it descending.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortField = m_model->shownFields().at(column);
    // An empty list has nothing to read again, so only the arrow changes.
    if (m_pager->count() == 0) {
        showSortIndicator();
        return;
    }
    ListSource sorted = m_pager->source();
    // The list's order is replaced by this single key: the field's expression and whether it is
    // descending.
    sorted.order
        = { { sorted.columns.at(m_sortField).expression, *m_sortOrder == Qt::DescendingOrder } };
    auto pager = std::make_unique<ListPager>(m_ctx.db, sorted);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On failure the old pager stays, and its page is shown again.
    DbError error = pager->openLike(*m_pager);
    // Whether the page had totals is noted before showPage replaces the rows, so the totals can be
    // worked out again for the new first page.
    const bool withTotals = m_model->hasTotalsRow();
    if (!error.failed()) {
        m_pager = std::move(pager);
        m_walker.setPager(m_pager.get());
        error = m_walker.fillFromStart();
    }
    QApplication::restoreOverrideCursor();
    reportFailure(error);
    showPage();
    if (withTotals)
        TongJi();
}

void fPView::showSortIndicator()
{
    // indexOf gives -1 when the sorted field is now hidden, and then the arrow is cleared.
    const int column = int(m_model->shownFields().indexOf(m_sortField));
    if (m_sortField >= 0 && column >= 0 && m_sortOrder)
        Lvw->horizontalHeader()->setSortIndicator(column, *m_sortOrder);
    else
        Lvw->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void fPView::showRowDetail(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QStringList cells = m_model->rowTexts(index.row());
    const QStringList headers = m_model->headers();
    QString text;
    // The first cell becomes the message's title. Each other cell goes on its own line as "header
    // :  text".
    for (int k = 1; k < cells.size(); ++k)
        text += u'\n' + headers.value(k) + QStringLiteral(" :  ") + cells.at(k);
    m_ctx.prompter.messageTitled(cells.value(0), text, PromptIcon::Information);
}

ListTable fPView::shownTable() const
{
    ListTable table;
    table.titles = m_model->headers();
    for (int c = 0; c < m_model->columnCount(); ++c)
        table.rightAligned << (m_model->data(m_model->index(0, c), Qt::TextAlignmentRole).toInt()
            & Qt::AlignRight);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        table.rows << m_model->rowTexts(row);
        QVariantList values;
        for (int c = 0; c < m_model->columnCount(); ++c)
            values << m_model->exportValue(row, c);
        table.values << values;
    }
    return table;
}

void fPView::cmdPrV_Click()
{
    m_printer.PrintListView(true, shownTable(), m_title);
}

void fPView::cmdPrint_Click()
{
    m_printer.PrintListView(false, shownTable(), m_title);
}

void fPView::DoSelPrint(bool bSel)
{
    QStringList cells;
    // selectedRows comes in the order of selection. The rows are sorted so the print follows the
    // list's order.
    const QModelIndexList rows = Lvw->selectionModel()->selectedRows();
    QList<int> chosen;
    for (const QModelIndex& index : rows)
        chosen << index.row();
    std::sort(chosen.begin(), chosen.end());
    for (int row : chosen)
        cells += m_model->rowTexts(row);
    m_printer.PrintCells(bSel, m_model->headers(), cells, m_title, 1);
}

void fPView::CmdToOut_Click()
{
    // The proposed file lies in the remembered export folder, with a name made from the title and
    // today's date.
    const QString proposed = ExportFolder::proposedPath(
        m_ctx.settings, ListExport::proposedName(m_title, m_ctx.clock.today()));
    const auto path = m_ctx.prompter.chooseSaveFile(QStringLiteral("导出到文件"), proposed,
        { QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 文件，逗号分隔 (*.csv)") });
    if (!path)
        return;
    // The folder is remembered as soon as a path is chosen, even if the export then fails or is
    // cancelled.
    ExportFolder::remember(m_ctx.settings, *path);
    const ListTable table = shownTable();
    QProgressDialog progress(QStringLiteral("正在导出“%1”…").arg(m_title), QStringLiteral("取消"),
        0, int(table.rows.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // The callback moves the progress bar to the number of rows done and returns false once Cancel
    // has been pressed.
    const QString failure = ListExport::write(*path, m_title, table, [&](int done) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    // Read before reset, because reset clears the cancelled flag.
    const bool cancelled = progress.wasCanceled();
    progress.reset();
    // A cancelled export ends without a message.
    if (cancelled)
        return;
    if (!failure.isEmpty()) {
        m_ctx.prompter.message(
            QStringLiteral("无法导出到“%1”：%2").arg(*path, failure), PromptIcon::Critical);
        return;
    }
    m_ctx.prompter.message(QStringLiteral("已导出 %1 行到 %2")
                               .arg(table.rows.size())
                               .arg(QDir::toNativeSeparators(*path)),
        PromptIcon::Information);
}
