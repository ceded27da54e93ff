#pragma once

#include "CoreTestEnvironment.h"
#include "PrintState.h"
#include "PrinterProvider.h"

// The test world with receipt printing: the print state, and "printed" pages going to
// one PDF file per test.
class TestEnvironment : public CoreTestEnvironment {
public:
    explicit TestEnvironment(bool openDatabase = true, QDateTime now = defaultNow());

    QString printedPdf() const { return printers.path(); }

    PrintState printState;
    PdfPrinters printers;
};
