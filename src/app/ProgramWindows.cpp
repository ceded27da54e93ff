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
    auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow);
    if (!frame)
        return;
    if (!m_charge) {
        m_charge = new fJM(m_ctx);
        QMdiSubWindow* sub = frame->addChildWindow(m_charge);
        sub->showMaximized();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_charge->parentWidget())) {
        sub->show();
        frame->workspace()->setActiveSubWindow(sub);
    }
    m_charge->activateWindow();
    m_charge->setFocus();
}

fJM* ProgramWindows::chargeWindow() const
{
    return m_charge;
}
