#pragma once

#include "InpatientDetails.h"
#include "ReceiptContent.h"

class AppContext;

// One print request: the content lists, the print mode and whether to print at once or
// to open the print set-up and preview window. The job fills the program's print state,
// which the preview keeps working on after the job is gone.
class TblPrint {
public:
    explicit TblPrint(AppContext& ctx)
        : m_ctx(ctx)
    {
    }

    int iPrintMode = 0; // 1 outpatient, 2 inpatient, anything else the deposit slip
    ReceiptContent cContent;
    ReceiptContent cContent1;
    ReceiptContent cContent2;
    ReceiptContent cContent3;
    InpatientDetails inpatient; // what an inpatient receipt says besides the charge
    bool bWithPrinter = false;

    // Draws the receipt on the printer and sends the page. sngCover not 0 prints the
    // invoice statistics cover instead, never on a pre-printed form.
    void doPrint(double sngCover);
    // Opens the print set-up and preview window with the receipt on its paper.
    void doSetup(double sngCover);

private:
    // Fills the print state from the job and the settings of its mode.
    void InitPrint(double sngCover);

    AppContext& m_ctx;
};
