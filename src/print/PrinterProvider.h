#pragma once

#include "PrinterChoice.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QStringList>
#include <memory>

class QPrinter;

// Where printed receipts go: the system's printers, or PDF files (tests, and machines
// without a printer). Pages are addressed from the paper's corner.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    // The printer a choice names, on the chosen paper; the default printer when the named
    // one is not there (any more). nullptr when there is no printer at all.
    virtual QPrinter* printer(const PrinterChoice& choice) = 0;
    // The printers the operator can choose from, and which of them is the default.
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinterName() = 0;
    // The paper sizes a printer offers.
    virtual QList<QPageSize> paperSizes(const QString& printerName) = 0;

    // The paper of a choice in twips: the chosen paper, else the printer's own, else A4 so
    // the preview still shows the receipt.
    QSizeF pageSizeTwips(const PrinterChoice& choice);
};

// The system's printers through CUPS.
class SystemPrinters final : public PrinterProvider {
public:
    SystemPrinters();
    ~SystemPrinters() override;
    QPrinter* printer(const PrinterChoice& choice) override;
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QList<QPageSize> paperSizes(const QString& printerName) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Every printer a PDF file, overwritten by each print job: the first printer (the
// default) writes to the path given, any other to the path with "-" and its name before
// the ".pdf".
class PdfPrinters final : public PrinterProvider {
public:
    explicit PdfPrinters(QString path, QStringList names = { QStringLiteral("PDF") });
    ~PdfPrinters() override;
    QPrinter* printer(const PrinterChoice& choice) override;
    QStringList printerNames() override { return m_names; }
    QString defaultPrinterName() override { return m_names.first(); }
    QList<QPageSize> paperSizes(const QString& printerName) override;
    QString path() const { return m_path; }
    QString pathFor(const QString& printerName) const;

private:
    QString m_path;
    QStringList m_names;
    std::unique_ptr<QPrinter> m_printer;
};
