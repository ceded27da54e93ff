#pragma once

#include <QWidget>
#include <functional>

class AppContext;
class PreviewArea;
class PreviewPaper;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct PrintState;
class UpDown;

// The print set-up and preview window: the receipt on a paper two thirds of the printer
// page, with margins, scale, title, style, fonts and the pre-printed and extra-information
// switches, all working on the program's print state; the printer and paper of the
// style's form, and a calibration page to line the form up. Closing it stores the
// settings.
class fPrint : public QWidget {
    Q_OBJECT
public:
    static const QString caption;
    static const QString helpText;

    fPrint(AppContext& ctx, QWidget* owner);

    // The preview window on the screen, or nullptr.
    static fPrint* openWindow();

    // Shows the print state in the boxes, then sizes the paper and redraws: on opening
    // and whenever a print job has loaded the state again.
    void FillFromState();
    // Sizes the paper after the printer's page, sets the preview scale and redraws.
    void ResizePaper();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes the window, as a double-click on the paper does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void redraw();
    void UpDown3_Change();
    void UpDown4_Change();
    void UpdBi_Change();
    void cekTaoDa_Click();
    void cekSale_Click();
    void cboTitle_Click();
    void cboStyle_LostFocus();
    void cmdPrint_Click();
    void cmdCalibrate_Click();
    void cmdSetup_Click();
    // Prints on the style's printer at scale 1; says so when there is no printer.
    // Sends one job (the receipt, or the calibration page) to the layout's printer.
    void printAtFullSize(const std::function<void(PrintState&)>& draw, const QString& what);

    AppContext& m_ctx;
    PrintState& m_state;
    bool m_askingStyle = false;
    bool m_sending = false; // a job is on its way to the printer

    QLineEdit* txtTop = nullptr;
    UpDown* UpDown3 = nullptr;
    QLineEdit* txtLeft = nullptr;
    UpDown* UpDown4 = nullptr;
    QCheckBox* cekBiLi = nullptr;
    QLineEdit* txtBi = nullptr;
    UpDown* UpdBi = nullptr;
    QComboBox* cboTitle = nullptr;
    QComboBox* cboStyle = nullptr;
    QComboBox* cboTitleFontName = nullptr;
    QComboBox* cboFontName = nullptr;
    QCheckBox* cekTaoDa = nullptr;
    QCheckBox* cekSale = nullptr;
    QPushButton* cmdSetup = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCalibrate = nullptr;
    QLabel* lblPages = nullptr;
    PreviewArea* Picture1 = nullptr;
    PreviewPaper* picP = nullptr;
};
