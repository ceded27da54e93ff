#pragma once

#include <QSizeF>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// Where printed receipts go: the system's default printer, or a PDF file (tests, and
// machines without a printer). Pages are addressed from the paper's corner.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    // The printer to draw on; nullptr when there is none.
    virtual QPrinter* printer() = 0;
    // The printer's own set-up dialog; true when the operator confirmed it.
    virtual bool setUp(QWidget* parent) = 0;
    // The paper of the printer in twips; A4 when there is no printer, so the preview
    // still shows the receipt.
    QSizeF pageSizeTwips();
};

// The system's default printer through CUPS.
class SystemPrinters final : public PrinterProvider {
public:
    SystemPrinters();
    ~SystemPrinters() override;
    QPrinter* printer() override;
    bool setUp(QWidget* parent) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Every page into one PDF file, overwritten by each print job.
class PdfPrinters final : public PrinterProvider {
public:
    explicit PdfPrinters(QString path);
    ~PdfPrinters() override;
    QPrinter* printer() override;
    bool setUp(QWidget*) override { return false; }
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QPrinter> m_printer;
};
