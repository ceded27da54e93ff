#pragma once

#include "FixedClock.h"
#include "PrintState.h"
#include "RecordingSurface.h"
#include "SettingsStore.h"
#include "basPrint.h"

#include <QTemporaryDir>
#include <QTest>

// A print state with margins 10 mm, scale 1 and a receipt's head entries, drawing on a
// recording surface on 15 March 2008.
struct LayoutFixture {
    LayoutFixture()
    {
        state.iPrintMode = 1;
        state.sngLeft = 10;
        state.sngTop = 10;
        state.sngBi = 1;
        state.sngScale = 1;
        state.sFontName = QStringLiteral("宋体");
        state.sTitleFontName = QStringLiteral("黑体");
        state.sTitle = QStringLiteral("医疗机构收费发票凭据(可设置)");
        state.sOperator = QStringLiteral("王会计");
        state.clock = &clock;
        state.settings = &settings;
        state.oTarget = &surface;
        for (const char* head : { "803151", "张小明", "叁拾伍元伍角整", "王会计", "", "" })
            state.cContent.append(QString::fromUtf8(head));
    }

    void addItems(std::initializer_list<std::pair<const char*, const char*>> items)
    {
        for (const auto& [name, amount] : items) {
            state.cContent.append(QString::fromUtf8(name));
            state.cContent.append(QString::fromUtf8(amount));
        }
    }

    void draw()
    {
        surface = RecordingSurface();
        basPrint::DoStylePrint(state);
    }

    // Twips of a point given in millimetres from the margin corner.
    double x(double mm) const { return (state.sngLeft + mm) * 56.7 * state.sngScale; }
    double y(double mm) const { return (state.sngTop + mm) * 56.7 * state.sngScale; }

    const RecordingSurface::Text& text(const QString& s) const
    {
        static const RecordingSurface::Text none { QStringLiteral("<missing>"), -1, -1, {}, 0,
            false };
        const auto* found = surface.find(s);
        if (!found)
            qWarning("text not printed: %s", qPrintable(s));
        return found ? *found : none;
    }

    QTemporaryDir dir;
    SettingsStore settings { dir.path() };
    FixedClock clock { QDateTime(QDate(2008, 3, 15), QTime(10, 0)) };
    RecordingSurface surface;
    PrintState state;
};

// Positions compare to a thousandth of a twip.
#define QCOMPARE_TWIPS(actual, expected)                                                           \
    QVERIFY2(qAbs((actual) - (expected)) < 1e-3,                                                   \
        qPrintable(QStringLiteral("%1 is not %2").arg(actual).arg(expected)))
