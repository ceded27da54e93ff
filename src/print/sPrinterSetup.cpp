/*
 * Builds the printer set-up dialog: a printer list, a paper list refilled from the chosen printer,
 * and width and height boxes in millimetres. The paper list always starts with the printer's
 * default paper and ends with a custom size, with the printer's own sizes between, so m_papers[i]
 * sits at list index i + 1. The constructor, the printer signal and choice() all rely on that
 * layout: index 0 leaves the paper unset, the last index builds a size from the boxes, and any
 * other index takes the listed size.
 */
#include "sPrinterSetup.h"

#include "FormHelpers.h"
#include "PrinterProvider.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// First entry of every paper list; choosing it leaves the returned paper unset.
const QString ownPaper = QStringLiteral("打印机默认纸张");
// Always the last entry, and the only one that enables the width and height boxes.
const QString formPaper = QStringLiteral("自定义尺寸");

// Limited to 10–1000 mm with one decimal; it shows 100 until a paper sets it.
QDoubleSpinBox* millimetres(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(10, 1000);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(100);
    return box;
}

} // namespace

sPrinterSetup::sPrinterSetup(
    PrinterProvider& printers, const PrinterChoice& current, QWidget* parent)
    : QDialog(parent)
    , m_printers(printers)
{
    setObjectName(QStringLiteral("sPrinterSetup"));
    setWindowTitle(QStringLiteral("打印机设置"));

    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->addItems(printers.printerNames());
    const QString printer
        = current.printerName.isEmpty() ? printers.defaultPrinterName() : current.printerName;
    // A printer missing from the list (findText gives -1) falls back to the first entry.
    cboPrinter->setCurrentIndex(qMax(0, cboPrinter->findText(printer)));
    cboPaper = new QComboBox(this);
    cboPaper->setObjectName(QStringLiteral("cboPaper"));
    txtPaperWidth = millimetres(this, "txtPaperWidth");
    txtPaperHeight = millimetres(this, "txtPaperHeight");

    auto* form = new QFormLayout;
    form->addRow(labelFor(cboPrinter, QStringLiteral("打印机(&P):")), cboPrinter);
    form->addRow(labelFor(cboPaper, QStringLiteral("纸张(&Z):")), cboPaper);
    form->addRow(labelFor(txtPaperWidth, QStringLiteral("宽(&W):")), txtPaperWidth);
    form->addRow(labelFor(txtPaperHeight, QStringLiteral("高(&H):")), txtPaperHeight);

    cmdOK = new QPushButton(QStringLiteral("确定 &O"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消 &C"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    fillPapers();
    if (current.paper.isValid()) {
        const qsizetype known = m_papers.indexOf(current.paper);
        // A saved paper the printer lists is selected one past its list place (m_papers index 2
        // gives entry 3); any other valid paper is shown as a custom size in the last entry.
        cboPaper->setCurrentIndex(known >= 0 ? int(known) + 1 : cboPaper->count() - 1);
        const QSizeF mm = current.paper.size(QPageSize::Millimeter);
        txtPaperWidth->setValue(mm.width());
        txtPaperHeight->setValue(mm.height());
    }
    // Sets the boxes' enabled state for the first selection and, for a listed paper, fills them
    // with its size.
    paperChosen();

    // Connected only after set-up, so the filling above does not trigger it; the papers depend on
    // the printer, so the list is rebuilt before the boxes are updated.
    connect(cboPrinter, &QComboBox::currentIndexChanged, this, [this] {
        fillPapers();
        paperChosen();
    });
    connect(cboPaper, &QComboBox::currentIndexChanged, this, &sPrinterSetup::paperChosen);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void sPrinterSetup::fillPapers()
{
    m_papers = m_printers.paperSizes(cboPrinter->currentText());
    // Signals stay blocked while the list is cleared and refilled, so paperChosen never runs
    // against a half-built list; callers run it afterwards.
    const QSignalBlocker quiet(cboPaper);
    cboPaper->clear();
    cboPaper->addItem(ownPaper);
    for (const QPageSize& paper : m_papers)
        cboPaper->addItem(paper.name());
    cboPaper->addItem(formPaper);
}

void sPrinterSetup::paperChosen()
{
    const int index = cboPaper->currentIndex();
    const bool own = index == cboPaper->count() - 1;
    txtPaperWidth->setEnabled(own);
    txtPaperHeight->setEnabled(own);
    // The default-paper entry (index 0) disables the boxes and leaves their values as they were.
    if (index >= 1 && !own) {
        const QSizeF mm = m_papers.at(index - 1).size(QPageSize::Millimeter);
        txtPaperWidth->setValue(mm.width());
        txtPaperHeight->setValue(mm.height());
    }
}

PrinterChoice sPrinterSetup::choice() const
{
    PrinterChoice chosen;
    chosen.printerName = cboPrinter->currentText();
    const int index = cboPaper->currentIndex();
    // At index 0 neither branch runs and the paper stays unset.
    if (index == cboPaper->count() - 1)
        chosen.paper = PrinterChoice::paperOfSize(txtPaperWidth->value(), txtPaperHeight->value());
    else if (index >= 1)
        chosen.paper = m_papers.at(index - 1);
    return chosen;
}
