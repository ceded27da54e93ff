#include "basPrint.h"

#include "Money.h"
#include "PainterSurface.h"
#include "PrintState.h"
#include "Surface.h"
#include "layouts/DefaultLayout.h"
#include "layouts/GuangdongLayout.h"

#include <QPrinter>
#include <QStringList>

namespace basPrint {

const QStringList& styleNames()
{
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
    if (printMode != 1 && printMode != 2)
        return Layout::DepositSlip;
    switch (printStyle) {
    case 2:
        return Layout::Guangdong2003;
    case 9:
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

void DoStylePrint(PrintState& state)
{
    if (!state.oTarget)
        return;
    switch (layoutFor(state.iPrintMode, state.PrintStyle)) {
    case Layout::Guangdong2003:
        GuangdongLayout::print(state);
        break;
    default:
        // The regional layouts and the deposit slip come later; until then they print the
        // default receipt rather than nothing.
        DefaultLayout::print(state);
        break;
    }
}

bool PrintOnPrinter(PrintState& state, QPrinter* printer)
{
    if (!printer)
        return false;
    bool printed = false;
    state.bWithPrinter = true; // the preview stays still meanwhile
    {
        PainterSurface surface(printer);
        if (surface.isActive()) {
            state.oTarget = &surface;
            DoStylePrint(state);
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
    if (amount.roundedToFen().isZero())
        return;
    const QString text = amount.toFixed2();
    target.setCurrentX(x + 567 - target.textWidth(text));
    target.setCurrentY(y);
    target.print(text);
}

bool bWinNT()
{
    return false;
}

} // namespace basPrint
