#include "ProgramWindows.h"

#include "AppContext.h"
#include "fJM.h"
#include "fMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

ProgramWindows::ProgramWindows(AppContext& ctx)
    : m_ctx(ctx)
{
    m_ctx.windows.showCharge = [this] { showCharge(); };
}

void ProgramWindows::showCharge()
{
    if (!m_ctx.mainWindow)
        return;
    if (!m_charge) {
        m_charge = new fJM(m_ctx);
        QMdiSubWindow* sub = m_ctx.mainWindow->addChildWindow(m_charge);
        sub->showMaximized();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_charge->parentWidget())) {
        sub->show();
        m_ctx.mainWindow->workspace()->setActiveSubWindow(sub);
    }
    m_charge->activateWindow();
    m_charge->setFocus();
}

fJM* ProgramWindows::chargeWindow() const
{
    return m_charge;
}
