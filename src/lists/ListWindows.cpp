/*
 * Gives every list the one viewer window, created when first needed. The window deletes itself on
 * close, and the QPointer then turns null, so the next call builds a new one sharing the same
 * printer and hidden columns. openList reads the first page before showing anything, so an empty
 * list opens no window. showList shows the window first and fills it whatever the list holds.
 */
#include "ListWindows.h"

#include "AppContext.h"
#include "ChargeListSource.h"
#include "FeeCategories.h"
#include "PageWalker.h"
#include "Prompter.h"
#include "fPView.h"

ListWindows::ListWindows(AppContext& ctx, std::function<void(QWidget*)> showInFrame)
    : m_ctx(ctx)
    , m_showInFrame(std::move(showInFrame))
    , m_printer(ctx)
{
}

ListWindows::~ListWindows() = default;

fPView& ListWindows::viewer()
{
    if (!m_viewer) {
        m_viewer = new fPView(m_ctx, m_hidden, m_printer);
        m_viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *m_viewer;
}

void ListWindows::showViewer()
{
    fPView& window = viewer();
    if (m_showInFrame)
        m_showInFrame(&window);
    else
        window.show();
    window.setFocus();
}

void ListWindows::openList(const ListSource& source, const QString& title)
{
    auto pager = std::make_unique<ListPager>(m_ctx.db, source);
    StartRows start;
    // The first page goes into start; a failure is reported and nothing is shown.
    if (const DbError error = viewer().openWithFirstPage(*pager, start); error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    // Only a list counted above zero is shown, and the rows already read are handed over so they
    // are not read again.
    if (pager->count() > 0)
        openList(std::move(pager), title, &start);
}

void ListWindows::openList(
    std::unique_ptr<ListPager> pager, const QString& title, const StartRows* start)
{
    fPView& window = viewer();
    window.setStitle(title);
    window.doFill(std::move(pager), start);
    showViewer();
}

void ListWindows::showList(const ListSource& source, const QString& title, bool withTotals)
{
    showViewer();
    fPView& window = viewer();
    window.setStitle(title);
    window.doFill(source);
    window.setFocus();
    if (withTotals)
        window.TongJi();
}

void ListWindows::showList(std::unique_ptr<ListPager> pager, const QString& title, bool withTotals)
{
    showViewer();
    fPView& window = viewer();
    window.setStitle(title);
    window.doFill(std::move(pager));
    window.setFocus();
    if (withTotals)
        window.TongJi();
}

void ListWindows::printRecord(
    bool preview, const QStringList& fieldNames, const QStringList& values, const QString& title)
{
    m_printer.PrintRecord(preview, fieldNames, values, title);
}

void ListWindows::showChargeList()
{
    // The charge list's source is built from the fee categories, so failing to load them stops
    // here.
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    if (categories.failed()) {
        m_ctx.prompter.message(categories.error().text, PromptIcon::Critical);
        return;
    }
    showList(ChargeListSource::allCharges(*categories), QStringLiteral("门诊计免凭证列表"), true);
}
