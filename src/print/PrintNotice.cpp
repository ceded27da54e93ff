/*
 * Builds and shows the status-bar line that names where a job went. A printer without a system
 * name writes a file and is named by that file's name, without its folder.
 */
#include "PrintNotice.h"

#include "AppContext.h"

#include <QFileInfo>
#include <QPrinter>

namespace PrintNotice {

QString printerName(const QPrinter& printer)
{
    if (!printer.printerName().isEmpty())
        return printer.printerName();
    return QFileInfo(printer.outputFileName()).fileName();
}

QString text(const QString& printerName, const QString& what)
{
    return QStringLiteral("已送打印机 %1：%2").arg(printerName, what);
}

void tell(AppContext& ctx, const QPrinter& printer, const QString& what)
{
    // An unset notice callback means the line is dropped.
    if (ctx.windows.notice)
        ctx.windows.notice(text(printerName(printer), what));
}

} // namespace PrintNotice
