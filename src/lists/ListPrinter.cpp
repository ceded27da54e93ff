/*
 * Prints or previews a ListTable with a heading of title, operator and date. The public entry
 * points build the table and call print, which gets a printer and applies the page set-up stored
 * under the title, or else picks portrait or landscape by the table's width. It then either paints
 * directly or hands paint to showPreview, and keeps the set-up when done. paint lays the table out
 * on the page and draws it page by page, with a cancellable progress dialog for long jobs.
 * headingOf relies on InitPrintTexts having run first, which print(title) does.
 */
#include "ListPrinter.h"

#include "AppContext.h"
#include "Clock.h"
#include "ListPageLayout.h"
#include "PrintNotice.h"
#include "Prompter.h"
#include "basPrint.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace {

// Returns nullptr when the system has no default printer; print then warns, unless a preview is
// wanted.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// The modal dialog routes each paintRequested to paint with the printer it hands over. It returns
// true however the dialog is closed, so a preview always counts as done.
bool previewWindow(QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowState(Qt::WindowMaximized);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&](QPrinter* target) { paint(*target); });
    preview.exec();
    return true;
}

} // namespace

// makePrinter and showPreview start as the two helpers above; they can be replaced before
// printing.
ListPrinter::ListPrinter(AppContext& ctx)
    : makePrinter(defaultPrinter)
    , showPreview(previewWindow)
    , m_ctx(ctx)
    , m_setups(ctx.db)
{
}

ListPrinter::~ListPrinter() = default;

void ListPrinter::InitPrintTexts()
{
    // Only the first call takes the date and operator, so every later list of the run carries the
    // same ones.
    if (m_ready)
        return;
    m_date = m_ctx.clock.today();
    m_operator = m_ctx.sOperator;
    m_ready = true;
}

bool ListPrinter::PrintListView(bool bPreview, const ListTable& table, const QString& title)
{
    return print(bPreview, table, title, true);
}

bool ListPrinter::PrintCells(
    bool bPreview, const QStringList& titles, const QStringList& cells, const QString& title, int)
{
    // The flat cells are cut into rows of titles.size() cells: 3 titles and 7 cells give rows of
    // 3, 3 and 1. With no titles the loop does not run. Cells are printed without the operator.
    ListTable table;
    table.titles = titles;
    const int columns = int(titles.size());
    for (int i = 0; columns > 0 && i < cells.size(); i += columns)
        table.rows << cells.mid(i, columns);
    return print(bPreview, table, title, false);
}

bool ListPrinter::PrintRecord(
    bool bPreview, const QStringList& fieldNames, const QStringList& values, const QString& title)
{
    if (fieldNames.isEmpty())
        return false; // no record: nothing to print
    // A record becomes a one-row table, with field names as titles and values as its cells.
    ListTable table;
    table.titles = fieldNames;
    table.rows << values;
    return print(bPreview, table, title, true);
}

bool ListPrinter::PrintReport(bool bPreview, const ListTable& table,
    const ListPageLayout::Heading& heading, const std::function<void()>& onPaper)
{
    return print(bPreview, table, heading, onPaper);
}

ListPageLayout::Heading ListPrinter::headingOf(const QString& title, bool withOperator) const
{
    // The fourth member, the note, stays empty; without withOperator the operator is blank too.
    return { title, withOperator ? m_operator : QString(), m_date, {} };
}

bool ListPrinter::paint(
    QPrinter& printer, const ListTable& table, const QString& title, bool withOperator)
{
    return paint(printer, table, headingOf(title, withOperator));
}

bool ListPrinter::paint(
    QPrinter& printer, const ListTable& table, const ListPageLayout::Heading& heading)
{
    const QString& title = heading.title;
    ListPageLayout layout(table, heading);
    // The page rectangle is moved to (0, 0) because a QPainter on a QPrinter draws from the page's
    // top-left, not the paper's.
    layout.layOut(printer,
        printer.pageRect(QPrinter::DevicePixel)
            .translated(-printer.pageRect(QPrinter::DevicePixel).topLeft()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    std::unique_ptr<QProgressDialog> progress;
    // The dialog appears only for more than three pages and only under a QApplication; it stays
    // hidden unless the job outlasts 400 ms.
    if (layout.pageCount() > 3 && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("正在打印“%1”…").arg(title),
            QStringLiteral("取消"), 0, layout.pageCount(), QApplication::activeWindow());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(400);
    }
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (progress) {
            progress->setValue(page);
            // Cancelling aborts the job and returns false before painter.end.
            if (progress->wasCanceled()) {
                printer.abort();
                return false;
            }
        }
        // newPage goes between pages only; calling it before the first would leave a blank sheet.
        if (page > 0)
            printer.newPage();
        layout.paintPage(painter, page);
    }
    return painter.end();
}

bool ListPrinter::print(
    bool preview, const ListTable& table, const QString& title, bool withOperator)
{
    InitPrintTexts();
    return print(preview, table, headingOf(title, withOperator));
}

bool ListPrinter::print(bool preview, const ListTable& table,
    const ListPageLayout::Heading& heading, const std::function<void()>& onPaper)
{
    const QString& title = heading.title;
    // makePrinter may be empty; then only a preview can proceed, on a bare printer.
    std::unique_ptr<QPrinter> printer = makePrinter ? makePrinter() : nullptr;
    if (!printer && preview)
        printer
            = std::make_unique<QPrinter>(QPrinter::HighResolution); // a preview needs no printer
    if (!printer) {
        m_ctx.prompter.message(basPrint::noPrinterMessage, PromptIcon::Warning);
        return false;
    }
    // A stored set-up wins. Otherwise the table is measured with an empty heading against the
    // portrait page width.
    if (const auto setup = m_setups.load(title)) {
        printer->setPageLayout(*setup);
    } else {
        // A list too wide for the paper upright is printed across it.
        printer->setPageOrientation(QPageLayout::Portrait);
        ListPageLayout measure(table, {});
        if (measure.naturalWidth(*printer) > printer->pageRect(QPrinter::DevicePixel).width())
            printer->setPageOrientation(QPageLayout::Landscape);
    }
    printer->setDocName(title);
    const auto draw = [&](QPrinter& target) {
        // A preview draws through an engine of its own; everything else reaches paper.
        const bool onScreen = target.paintEngine()->type() == QPaintEngine::Picture;
        const bool drawn = paint(target, table, heading);
        if (drawn && !onScreen) {
            PrintNotice::tell(m_ctx, target, title);
            if (onPaper)
                onPaper();
        }
        return drawn;
    };
    // In a preview, done is what showPreview returns; draw's own result is dropped.
    const bool done
        = preview ? showPreview(*printer, [&](QPrinter& target) { draw(target); }) : draw(*printer);
    // With the default preview, the set-up is kept after every preview. A failed direct print
    // warns the user; an unfinished preview stays silent.
    if (done) {
        // The page set-up is kept for next time; the list is on paper whether or not it is.
        const DbError kept = m_setups.keep(title, printer->pageLayout());
        if (kept.failed())
            m_ctx.prompter.message(kept.text, PromptIcon::Warning);
    } else if (!preview)
        m_ctx.prompter.message(QStringLiteral("“%1”未打印完。").arg(title), PromptIcon::Warning);
    return done;
}
