#pragma once

#include <QString>
#include <functional>

class QPrinter;
struct PrintState;

// Drawing a receipt: the style dispatch and the shared placement routine.
namespace basPrint {

// The names of the styles in the preview window's list; a style number is its position.
const QStringList& styleNames();

// The layout a print mode and style number draw with.
enum class Layout {
    Default,
    Guangdong2003,
    DepositSlip,
    DatongOutpatient,
    DatongInpatient,
    HengyangSmall,
    Tongxiang,
    ShanghaiClinic,
    XinjiangPages
};
Layout layoutFor(int printMode, int printStyle);

// Draws the receipt of the print state on its target, in the layout of its mode and
// style. The Xinjiang form takes one page per group of four item pairs: on the printer
// each group after the first starts a new page, the preview shows the first.
void DoStylePrint(PrintState& state);
// One page of a layout; firstItem is the first category entry of the page's group
// (Xinjiang only).
void DrawLayout(Layout layout, PrintState& state, int firstItem = 7);
// How many pages the receipt of the state prints on (Xinjiang: one per group of four item
// pairs, none without items; every other layout one).
int pageCount(const PrintState& state);

// Draws the receipt on a printer at the state's scale and ends the document, which sends
// the page. False when there is no printer or it cannot print.
bool PrintOnPrinter(PrintState& state, QPrinter* printer);
// The same with another drawing of the state (the calibration page).
bool PrintOnPrinter(
    PrintState& state, QPrinter* printer, const std::function<void(PrintState&)>& draw);
// A receipt whose layout prints no page (a Xinjiang receipt without a paid category): it
// is never sent to the printer, which would take a numbered form and leave it blank.
bool printsNothing(const PrintState& state);
inline const QString nothingToPrintMessage
    = QStringLiteral("本单据没有收费项目，新疆区格式不打印。");
// The receipt of the print state as the status bar names it: "收据 803150".
QString receiptName(const PrintState& state);
// What the operator is told when PrintOnPrinter fails.
inline const QString noPrinterMessage = QStringLiteral("没有可用的打印机，单据未打印。");

// Places a text with its top-left corner at (x, y) twips. In money mode the text is taken
// as a number: nothing is printed for 0 (or a text that is no number), anything else is
// printed "0.00" so that it ends a fixed 567 twips right of x, whatever the scale.
void PrintAt(PrintState& state, bool bMoney, double x, double y, const QString& sText);

// Whether the printer set-up goes through the system's own printer settings instead of a
// dialog of the program (never on Linux).
bool bWinNT();

} // namespace basPrint
