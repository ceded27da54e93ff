#include "PrinterProvider.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void addressFromPaperCorner(QPrinter& printer)
{
    // Positions count from the paper's corner, not from the printable area, so a receipt
    // lands in the same place on every printer once its margins are set.
    printer.setFullPage(true);
}

} // namespace

QSizeF PrinterProvider::pageSizeTwips()
{
    const QPrinter* target = printer();
    const QSizeF points = target ? target->pageLayout().fullRect(QPageLayout::Point).size()
                                 : QPageSize(QPageSize::A4).size(QPageSize::Point);
    return points * 20;
}

SystemPrinters::SystemPrinters() = default;
SystemPrinters::~SystemPrinters() = default;

QPrinter* SystemPrinters::printer()
{
    if (!m_printer) {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return nullptr;
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        addressFromPaperCorner(*m_printer);
    }
    return m_printer.get();
}

bool SystemPrinters::setUp(QWidget* parent)
{
    QPrinter* target = printer();
    if (!target)
        return false;
    QPageSetupDialog dialog(target, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    addressFromPaperCorner(*target);
    return accepted;
}

PdfPrinters::PdfPrinters(QString path)
    : m_path(std::move(path))
{
}
PdfPrinters::~PdfPrinters() = default;

QPrinter* PdfPrinters::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_path);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0));
        addressFromPaperCorner(*m_printer);
    }
    return m_printer.get();
}
