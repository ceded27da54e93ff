#include "TblPrint.h"

#include "AppContext.h"
#include "Clock.h"
#include "PrintNotice.h"
#include "PrintSettings.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "Prompter.h"
#include "basPrint.h"
#include "fPrint.h"

#include <QWidget>

void TblPrint::InitPrint(double sngCover)
{
    PrintState& state = *m_ctx.printState;
    // The open preview's settings are stored before they are loaded again, so what the
    // operator set there is kept.
    if (fPrint::openWindow())
        PrintSettings::SaveSet(state, m_ctx.settings);
    state.cContent = cContent;
    state.cContent1 = cContent1;
    state.cContent2 = cContent2;
    state.cContent3 = cContent3;
    state.inpatient = inpatient;
    state.iPrintMode = iPrintMode;
    state.bWithPrinter = bWithPrinter;
    state.sOperator = m_ctx.sOperator;
    state.clock = &m_ctx.clock;
    state.settings = &m_ctx.settings;
    PrintSettings::LoadPrintSet(state, m_ctx.settings);
    state.sngScale = state.bBiLi ? state.sngBi : 1;
    state.sngCover = sngCover;
    if (sngCover != 0)
        state.bTaoDa = false; // the statistics cover is never printed on a pre-printed form
}

void TblPrint::doPrint(double sngCover)
{
    InitPrint(sngCover);
    if (!bWithPrinter)
        return;
    // A receipt that cannot be printed is said so: the operator can print it again later.
    PrintState& state = *m_ctx.printState;
    QPrinter* printer = m_ctx.printers ? m_ctx.printers->printer(state.printer) : nullptr;
    if (basPrint::printsNothing(state))
        m_ctx.prompter.message(basPrint::nothingToPrintMessage, PromptIcon::Information);
    else if (basPrint::PrintOnPrinter(state, printer))
        PrintNotice::tell(m_ctx, *printer, basPrint::receiptName(state));
    else
        m_ctx.prompter.message(basPrint::noPrinterMessage, PromptIcon::Warning);
    // An open preview shows this receipt now, at its own scale.
    if (fPrint* window = fPrint::openWindow())
        window->FillFromState();
}

void TblPrint::doSetup(double sngCover)
{
    InitPrint(sngCover);
    fPrint* window = fPrint::openWindow();
    if (window)
        window->FillFromState();
    else
        window = new fPrint(m_ctx, m_ctx.mainWindow);
    window->showMaximized();
    window->raise();
    window->activateWindow();
    window->ResizePaper();
}
