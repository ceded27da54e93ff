#pragma once

#include "PrinterChoice.h"

#include <QDialog>
#include <QList>

class PrinterProvider;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

// The printer set-up of a receipt style: which printer its form goes to (the small
// receipt printer rather than the default one) and on which paper, a size the printer
// offers or the form's own width and height. It returns the choice; the caller keeps it.
class sPrinterSetup : public QDialog {
    Q_OBJECT
public:
    sPrinterSetup(PrinterProvider& printers, const PrinterChoice& current, QWidget* parent);

    PrinterChoice choice() const;

private:
    void fillPapers();
    void paperChosen();

    PrinterProvider& m_printers;
    QList<QPageSize> m_papers; // in the paper list's order, after "the printer's own"

    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaper = nullptr;
    QDoubleSpinBox* txtPaperWidth = nullptr;
    QDoubleSpinBox* txtPaperHeight = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
