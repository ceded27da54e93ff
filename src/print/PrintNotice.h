#pragma once

#include <QString>

class AppContext;
class QPrinter;

// The line the status bar shows once a job has gone to a printer, such as
// "已送打印机 PDF：收据 803150".
namespace PrintNotice {

// The printer's name as the operator knows it; a printer that writes a file is named by
// the file.
QString printerName(const QPrinter& printer);
QString text(const QString& printerName, const QString& what);
// Shows the line in the main window's status bar (nothing without a main window).
void tell(AppContext& ctx, const QPrinter& printer, const QString& what);

} // namespace PrintNotice
