#include "TblPrint.h"

#include "AppContext.h"
#include "Clock.h"
#include "PainterSurface.h"
#include "PrintSettings.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "Prompter.h"
#include "basPrint.h"
#include "fMain.h"
#include "fPrint.h"

#include <QPrinter>

void TblPrint::InitPrint()
{
    PrintState& state = *m_ctx.printState;
    state.cContent = cContent;
    state.cContent1 = cContent1;
    state.cContent2 = cContent2;
    state.cContent3 = cContent3;
    state.iPrintMode = iPrintMode;
    state.bWithPrinter = bWithPrinter;
    state.sOperator = m_ctx.sOperator;
    state.clock = &m_ctx.clock;
    state.settings = &m_ctx.settings;
    PrintSettings::LoadPrintSet(state, m_ctx.settings);
    state.sngScale = state.bBiLi ? state.sngBi : 1;
}

void TblPrint::doPrint(double sngCover)
{
    InitPrint();
    PrintState& state = *m_ctx.printState;
    state.sngCover = sngCover;
    if (sngCover != 0)
        state.bTaoDa = false;
    if (!bWithPrinter)
        return;
    // A receipt that cannot be printed is said so: the operator can print it again later.
    QPrinter* printer = m_ctx.printers ? m_ctx.printers->printer() : nullptr;
    bool printed = false;
    if (printer) {
        PainterSurface surface(printer);
        if (surface.isActive()) {
            state.oTarget = &surface;
            basPrint::DoStylePrint(state);
            surface.endDocument();
            printed = true;
        }
        state.oTarget = nullptr;
    }
    state.bWithPrinter = false;
    if (!printed)
        m_ctx.prompter.message(QStringLiteral("没有可用的打印机，单据未打印。"), PromptIcon::Warning);
}

void TblPrint::doSetup(double sngCover)
{
    InitPrint();
    PrintState& state = *m_ctx.printState;
    state.sngCover = sngCover;
    if (sngCover != 0)
        state.bTaoDa = false;
    fPrint* window = m_ctx.mainWindow ? m_ctx.mainWindow->findChild<fPrint*>() : nullptr;
    if (!window)
        window = new fPrint(m_ctx, m_ctx.mainWindow);
    window->showMaximized();
    window->raise();
    window->activateWindow();
    window->ResizePaper();
}
