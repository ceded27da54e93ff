#pragma once

#include "FixedClock.h"
#include "PrintState.h"
#include "RecordingSurface.h"
#include "SettingsStore.h"
#include "basPrint.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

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

    // Twips of a point given in the layout's millimetres from its origin: a layout's
    // millimetre may be larger than 56.7 twips and its origin away from the margin corner.
    double unit() const { return 56.7 * unitFactor * state.sngScale; }
    double x(double mm) const { return (state.sngLeft + originX + mm) * unit(); }
    double y(double mm) const { return (state.sngTop + originY + mm) * unit(); }

    // A horizontal line or rectangle edge in the layout's millimetres.
    struct Rule {
        double y, x1, x2;
        bool operator==(const Rule& o) const
        {
            return qAbs(y - o.y) < 1e-6 && qAbs(x1 - o.x1) < 1e-6 && qAbs(x2 - o.x2) < 1e-6;
        }
    };
    // Every horizontal line drawn (rectangles not included), from the top down and from
    // the left.
    QList<Rule> horizontalRules() const
    {
        QList<Rule> rules;
        for (const auto& l : surface.lines) {
            if (!l.rectangle && qAbs(l.y1 - l.y2) < 1e-6)
                rules.append({ toMmY(l.y1), toMmX(qMin(l.x1, l.x2)), toMmX(qMax(l.x1, l.x2)) });
        }
        std::sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
            return a.y < b.y - 1e-6 || (qAbs(a.y - b.y) < 1e-6 && a.x1 < b.x1);
        });
        return rules;
    }
    double toMmX(double twips) const { return twips / unit() - state.sngLeft - originX; }
    double toMmY(double twips) const { return twips / unit() - state.sngTop - originY; }

    const RecordingSurface::Text& text(const QString& s) const
    {
        static const RecordingSurface::Text none { QStringLiteral("<missing>"), -1, -1, {}, 0,
            false };
        const auto* found = surface.find(s);
        if (!found)
            qWarning("text not printed: %s", qPrintable(s));
        return found ? *found : none;
    }

    double unitFactor = 1;
    double originX = 0;
    double originY = 0;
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

inline char* toString(const LayoutFixture::Rule& r)
{
    return qstrdup(qPrintable(QStringLiteral("y %1 from %2 to %3").arg(r.y).arg(r.x1).arg(r.x2)));
}
