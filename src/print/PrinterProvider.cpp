/*
 * Two printer providers, the system's printers and PDF files. Each keeps one QPrinter, hands it
 * out, and reconfigures it for each choice. usePaper sets the paper and full-page mode on every
 * call, so a printer reused after another choice never keeps the earlier paper. The returned
 * pointer stays owned by the provider.
 */
#include "PrinterProvider.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Positions count from the paper's corner, not from the printable area, so a receipt
// lands in the same place on every printer once its margins are set.
void usePaper(QPrinter& printer, const QPageSize& paper)
{
    if (paper.isValid())
        printer.setPageSize(paper);
    // Full-page mode puts the origin at the paper's corner instead of the printable area's corner.
    printer.setFullPage(true);
}

} // namespace

QSizeF PrinterProvider::pageSizeTwips(const PrinterChoice& choice)
{
    if (choice.paper.isValid())
        return choice.paper.size(QPageSize::Point) * 20;
    // This goes through the virtual printer(), which may build or reconfigure the provider's
    // QPrinter as a side effect.
    const QPrinter* target = printer(choice);
    const QSizeF points = target ? target->pageLayout().fullRect(QPageLayout::Point).size()
                                 : QPageSize(QPageSize::A4).size(QPageSize::Point);
    return points * 20;
}

SystemPrinters::SystemPrinters() = default;
SystemPrinters::~SystemPrinters() = default;

QStringList SystemPrinters::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QList<QPageSize> SystemPrinters::paperSizes(const QString& printerName)
{
    return QPrinterInfo::printerInfo(printerName).supportedPageSizes();
}

QPrinter* SystemPrinters::printer(const PrinterChoice& choice)
{
    const QStringList names = printerNames();
    if (names.isEmpty())
        return nullptr;
    // Name order: the chosen printer if it is installed, else the system default, else the first
    // installed printer when there is no default.
    QString name = names.contains(choice.printerName) ? choice.printerName : defaultPrinterName();
    if (name.isEmpty())
        name = names.first();
    // The QPrinter is rebuilt only when the name changes. A rebuild destroys the previous one, so
    // a pointer returned earlier is no longer valid.
    if (!m_printer || m_printer->printerName() != name) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPrinterName(name);
    }
    usePaper(*m_printer,
        choice.paper.isValid() ? choice.paper : QPrinterInfo::printerInfo(name).defaultPageSize());
    return m_printer.get();
}

PdfPrinters::PdfPrinters(QString path, QStringList names)
    : m_path(std::move(path))
    , m_names(std::move(names))
{
}
PdfPrinters::~PdfPrinters() = default;

QString PdfPrinters::pathFor(const QString& printerName) const
{
    // The first name is the default printer and writes to the given path itself.
    if (printerName == m_names.first())
        return m_path;
    const QFileInfo file(m_path);
    // Other names are inserted before the extension: path "/tmp/out.pdf" and printer "B" give
    // "/tmp/out-B.pdf".
    return file.path() + u'/' + file.completeBaseName() + u'-' + printerName
        + QStringLiteral(".pdf");
}

QList<QPageSize> PdfPrinters::paperSizes(const QString&)
{
    return { QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::B5),
        QPageSize(QPageSize::Letter) };
}

QPrinter* PdfPrinters::printer(const PrinterChoice& choice)
{
    // The PDF format and zero margins are set once, when the printer is first built.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // A name not in the list falls back to the first, as an unknown system printer falls back to
    // the default.
    const QString name
        = m_names.contains(choice.printerName) ? choice.printerName : m_names.first();
    // The file is set on every call, so each job goes to its chosen printer's file.
    m_printer->setOutputFileName(pathFor(name));
    usePaper(*m_printer, choice.paper.isValid() ? choice.paper : QPageSize(QPageSize::A4));
    return m_printer.get();
}
