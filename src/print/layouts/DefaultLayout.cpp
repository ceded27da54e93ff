#include "DefaultLayout.h"

#include "PrintState.h"
#include "Surface.h"
#include "basPrint.h"

namespace DefaultLayout {

namespace {

// Item lines stand closer the more there are.
double rowPitch(int entries)
{
    if (entries > 17)
        return 3.5;
    if (entries >= 15)
        return 4;
    return 5;
}

} // namespace

void print(PrintState& state)
{
    Surface& target = *state.oTarget;
    const ReceiptGeometry mm(state);
    const auto text = [&](double x, double y, const QString& s) {
        basPrint::PrintAt(state, false, mm.x(x), mm.y(y), s);
    };
    const auto entry = [&](int position, double x, double y) {
        if (const auto s = state.cContent.at(position))
            text(x, y, *s);
    };
    // Right-aligned so that the text ends at x millimetres.
    const auto endingAt = [&](double x, double y, const QString& s) {
        basPrint::PrintAt(state, false, mm.x(x) - target.textWidth(s), mm.y(y), s);
    };
    const bool frame = !state.bTaoDa;

    target.setFontName(state.sTitleFontName);
    target.setFontSize(14 * state.sngScale);
    if (state.sngCover != 0) {
        text(5, 0, QStringLiteral("医疗收费（门诊）发票统计封面"));
    } else if (frame) {
        const double width = target.textWidth(state.sTitle);
        basPrint::PrintAt(
            state, false, mm.x(0) + (80 * mm.unit() - width) / 2, mm.y(5), state.sTitle);
    }

    target.setFontName(state.sFontName);
    target.setFontSize(10 * state.sngScale);
    target.setFontBold(false);
    if (frame) {
        target.setLineWidth(2);
        target.rectangle(mm.x(1), mm.y(20), mm.x(80), mm.y(80));
        target.setLineWidth(1);
        target.line(mm.x(1), mm.y(26), mm.x(80), mm.y(26));
        target.line(mm.x(1), mm.y(73), mm.x(80), mm.y(73));
        target.line(mm.x(42), mm.y(20), mm.x(42), mm.y(73));
        text(0, 14, QStringLiteral("单号："));
        text(28, 14, QStringLiteral("姓名："));
        text(53, 14, QStringLiteral("日期："));
        text(12, 21, QStringLiteral("项 目 名 称"));
        text(55, 21, QStringLiteral("金   额"));
        text(2, 74, QStringLiteral("合计："));
        text(0, 83, QStringLiteral("科室："));
        text(30, 83, QStringLiteral("医生："));
        text(53, 83, QStringLiteral("收款："));
    }

    entry(1, 9, 14);
    entry(2, 38, 14);
    text(63, 14, state.today().toString(QStringLiteral("yy-MM-dd")));
    entry(3, 12, 74);
    endingAt(75, 74, QStringLiteral("￥：") + state.dblTotal.toFixed2());
    entry(5, 10, 83);
    entry(6, 40, 83);
    entry(4, 62, 83);

    const int entries = state.cContent.count();
    const double pitch = rowPitch(entries);
    double y = 28;
    for (int i = 7; i <= entries - 1; i += 2) {
        entry(i, 7, y);
        if (const auto amount = state.cContent.at(i + 1))
            endingAt(75, y, *amount);
        y += pitch;
    }
}

} // namespace DefaultLayout
