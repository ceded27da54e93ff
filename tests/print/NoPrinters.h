#pragma once

#include "PrinterProvider.h"

// A machine without any printer.
class NoPrinters final : public PrinterProvider {
public:
    QPrinter* printer() override { return nullptr; }
    bool setUp(QWidget*) override { return false; }
};
