#include "ProgramWindows.h"

#include "AppContext.h"
#include "ListWindows.h"
#include "fCaoZuoJiLu.h"
#include "fJM.h"
#include "fJMHuaJia.h"
#include "fMain.h"
#include "fRiJie.h"
#include "fXiangMu.h"

#include <QMdiArea>
#include <QMdiSubWindow>

ProgramWindows::ProgramWindows(AppContext& ctx)
    : m_ctx(ctx)
    , m_lists(std::make_unique<ListWindows>(ctx, [this](QWidget* window) { showInFrame(window); }))
{
    m_ctx.lists = m_lists.get();
    m_ctx.windows.showList = [this] { m_lists->showChargeList(); };
    m_ctx.windows.showCharge = [this] { showCharge(); };
    m_ctx.windows.showCatalogue = [this](const QString& category) { showCatalogue(category); };
    m_ctx.windows.priceVisit = [this] { return priceVisit(); };
    m_ctx.windows.clearPricedLines = [this] {
        if (m_pricing)
            m_pricing->clearLines();
    };
    m_ctx.windows.discardPricing = [this] { delete m_pricing; };
    m_ctx.windows.showTrail = [this] { showTrail(); };
    m_ctx.windows.showDayClose = [this] { showDayClose(); };
}

ProgramWindows::~ProgramWindows()
{
    // Without a main window to own them, the windows are this object's.
    if (m_catalogue && !m_catalogue->parent())
        delete m_catalogue;
    if (m_pricing && !m_pricing->parent())
        delete m_pricing;
    if (m_trail && !m_trail->parent())
        delete m_trail;
    if (m_dayClose && !m_dayClose->parent())
        delete m_dayClose;
}

void ProgramWindows::showInFrame(QWidget* window)
{
    auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow);
    if (!frame) {
        window->show();
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub) {
        sub = frame->addChildWindow(window);
        sub->showMaximized();
    }
    sub->show();
    frame->workspace()->setActiveSubWindow(sub);
    window->activateWindow();
    window->setFocus();
}

void ProgramWindows::showCharge()
{
    if (!qobject_cast<fMain*>(m_ctx.mainWindow))
        return;
    if (!m_charge)
        m_charge = new fJM(m_ctx);
    showInFrame(m_charge);
}

fJM* ProgramWindows::chargeWindow() const
{
    return m_charge;
}

void ProgramWindows::showCatalogue(const QString& category)
{
    if (!m_catalogue)
        m_catalogue = new fXiangMu(m_ctx, category, m_ctx.mainWindow);
    else
        m_catalogue->showCategory(category);
    m_catalogue->show();
    m_catalogue->raise();
    m_catalogue->activateWindow();
}

fXiangMu* ProgramWindows::catalogueWindow() const
{
    return m_catalogue;
}

std::optional<CategoryAmounts> ProgramWindows::priceVisit()
{
    if (!m_pricing)
        m_pricing = new fJMHuaJia(m_ctx, m_ctx.mainWindow);
    return m_pricing->price();
}

fJMHuaJia* ProgramWindows::pricingDialog() const
{
    return m_pricing;
}

namespace {

void bringForward(QDialog* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

void ProgramWindows::showTrail()
{
    if (!m_trail)
        m_trail = new fCaoZuoJiLu(m_ctx, m_ctx.mainWindow);
    bringForward(m_trail);
}

fCaoZuoJiLu* ProgramWindows::trailDialog() const
{
    return m_trail;
}

void ProgramWindows::showDayClose()
{
    if (!m_dayClose)
        m_dayClose = new fRiJie(m_ctx, m_lists->printer(), m_ctx.mainWindow);
    bringForward(m_dayClose);
}

fRiJie* ProgramWindows::dayCloseDialog() const
{
    return m_dayClose;
}
