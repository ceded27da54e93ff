/*
 * A printer provider that reports no printers: a null printer and empty names and paper sizes, for
 * testing code on a machine without any.
 */
#pragma once

#include "PrinterProvider.h"

// A machine without any printer.
class NoPrinters final : public PrinterProvider {
public:
    QPrinter* printer(const PrinterChoice&) override { return nullptr; }
    QStringList printerNames() override { return {}; }
    QString defaultPrinterName() override { return {}; }
    QList<QPageSize> paperSizes(const QString&) override { return {}; }
};
