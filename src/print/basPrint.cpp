/*
 * Chooses a receipt layout from the print mode and style number and draws it on the state's target
 * Surface, one page per group on the Xinjiang form. PrintOnPrinter wraps any drawing in a painter
 * surface on a QPrinter and clears the state's target afterwards. PrintAt is the placement routine
 * the layouts share, right-aligning money. pageCount and printsNothing let callers refuse a
 * receipt that would draw no page before a printer is touched.
 */
#include "basPrint.h"

#include "Money.h"
#include "PainterSurface.h"
#include "PrintState.h"
#include "Surface.h"
#include "layouts/DatongInpatientLayout.h"
#include "layouts/DatongOutpatientLayout.h"
#include "layouts/DefaultLayout.h"
#include "layouts/DepositSlipLayout.h"
#include "layouts/GuangdongLayout.h"
#include "layouts/HengyangSmallLayout.h"
#include "layouts/ShanghaiClinicLayout.h"
#include "layouts/TongxiangLayout.h"
#include "layouts/XinjiangLayout.h"

#include <QPrinter>
#include <QStringList>

namespace basPrint {

const QStringList& styleNames()
{
    // Built once; position 14 is the Xinjiang form that layoutFor maps to XinjiangPages.
    static const QStringList names {
        QStringLiteral("缺省"),
        QStringLiteral("广东省旧版"),
        QStringLiteral("广东省2003版"),
        QStringLiteral("江苏省徐州地区"),
        QStringLiteral("江苏省涟水县"),
        QStringLiteral("江苏省海安县"),
        QStringLiteral("江苏省东台市"),
        QStringLiteral("河北省"),
        QStringLiteral("黑龙江省"),
        QStringLiteral("山西省大同市"),
        QStringLiteral("湖南省衡阳县(小)"),
        QStringLiteral("湖南省衡阳县"),
        QStringLiteral("浙江桐乡"),
        QStringLiteral("上海Velano门诊"),
        QStringLiteral("新疆区格式"),
    };
    return names;
}

Layout layoutFor(int printMode, int printStyle)
{
    // Any mode but 1 or 2 draws the deposit slip whatever the style: mode 3 with style 2 gives
    // DepositSlip, not Guangdong2003.
    if (printMode != 1 && printMode != 2)
        return Layout::DepositSlip;
    switch (printStyle) {
    case 2:
        return Layout::Guangdong2003;
    case 9:
        // Only style 9 depends on the mode; styles without a case, such as 1 or 11, fall to
        // Default.
        return printMode == 1 ? Layout::DatongOutpatient : Layout::DatongInpatient;
    case 10:
        return Layout::HengyangSmall;
    case 12:
        return Layout::Tongxiang;
    case 13:
        return Layout::ShanghaiClinic;
    case 14:
        return Layout::XinjiangPages;
    default:
        return Layout::Default;
    }
}

void DrawLayout(Layout layout, PrintState& state, int firstItem)
{
    // No default: the compiler names a layout left out here.
    switch (layout) {
    case Layout::Default:
        DefaultLayout::print(state);
        return;
    case Layout::Guangdong2003:
        GuangdongLayout::print(state);
        return;
    case Layout::DepositSlip:
        DepositSlipLayout::print(state);
        return;
    case Layout::DatongOutpatient:
        DatongOutpatientLayout::print(state);
        return;
    case Layout::DatongInpatient:
        DatongInpatientLayout::print(state);
        return;
    case Layout::HengyangSmall:
        HengyangSmallLayout::print(state);
        return;
    case Layout::Tongxiang:
        TongxiangLayout::print(state);
        return;
    case Layout::ShanghaiClinic:
        ShanghaiClinicLayout::print(state);
        return;
    case Layout::XinjiangPages:
        XinjiangLayout::PrintXinJiang(state, firstItem);
        return;
    }
}

void DoStylePrint(PrintState& state)
{
    // Without a target there is nothing to draw on.
    if (!state.oTarget)
        return;
    const Layout layout = layoutFor(state.iPrintMode, state.PrintStyle);
    if (layout != Layout::XinjiangPages) {
        DrawLayout(layout, state);
        return;
    }
    // Each pass draws the group starting at entry i; when the content ends before FirstPair the
    // loop never runs and nothing is drawn.
    for (int i = ReceiptSlot::FirstPair; i <= state.cContent.count() - 1;
         i += XinjiangLayout::entriesPerPage) {
        if (i > ReceiptSlot::FirstPair) {
            // Groups drawn over one another could not be read: each gets its own page.
            if (!state.bWithPrinter)
                break;
            state.oTarget->newPage();
        }
        XinjiangLayout::PrintXinJiang(state, i);
    }
}

int pageCount(const PrintState& state)
{
    if (layoutFor(state.iPrintMode, state.PrintStyle) != Layout::XinjiangPages)
        return 1;
    const int entries = state.cContent.count();
    // Below 8 entries there is no page; with exactly 8 entries, (8 − 8) / entriesPerPage + 1 gives
    // one.
    return entries < 8 ? 0 : (entries - 8) / XinjiangLayout::entriesPerPage + 1;
}

bool printsNothing(const PrintState& state)
{
    return pageCount(state) == 0;
}

// With an empty receipt number the text is "收据 " and trimmed drops the trailing space.
QString receiptName(const PrintState& state)
{
    // The receipt number comes first in every receipt's content.
    return QStringLiteral("收据 %1").arg(state.cContent.at(1).value_or(QString())).trimmed();
}

bool PrintOnPrinter(PrintState& state, QPrinter* printer)
{
    return PrintOnPrinter(state, printer, DoStylePrint);
}

bool PrintOnPrinter(
    PrintState& state, QPrinter* printer, const std::function<void(PrintState&)>& draw)
{
    if (!printer)
        return false;
    bool printed = false;
    // ResizePaper returns early while this is set, and DoStylePrint pages the Xinjiang form only
    // while it is set; on return it is false whatever it was before.
    state.bWithPrinter = true; // the preview stays still meanwhile
    {
        // The inner scope ends the surface before the target pointer is cleared; an inactive
        // surface leaves draw uncalled and the result false.
        PainterSurface surface(printer);
        if (surface.isActive()) {
            state.oTarget = &surface;
            draw(state);
            surface.endDocument();
            printed = true;
        }
    }
    state.oTarget = nullptr;
    state.bWithPrinter = false;
    return printed;
}

void PrintAt(PrintState& state, bool bMoney, double x, double y, const QString& sText)
{
    Surface& target = *state.oTarget;
    if (!bMoney) {
        target.setCurrentX(x);
        target.setCurrentY(y);
        target.print(sText);
        return;
    }
    const Money amount = Money::leading(sText);
    // Nothing at all is printed for an amount that is zero after roundedToFen.
    if (amount.roundedToFen().isZero())
        return;
    const QString text = amount.toFixed2();
    // The text ends 567 twips right of x: a text 400 twips wide starts at x + 167.
    target.setCurrentX(x + 567 - target.textWidth(text));
    target.setCurrentY(y);
    target.print(text);
}

bool bWinNT()
{
    // Always false here, so callers take the program's own printer dialog.
    return false;
}

} // namespace basPrint
