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

    // A horizontal rule at y = at from x = from to x = to, or a vertical one at x = at from
    // y = from to y = to, in the layout's millimetres.
    struct Rule {
        double at, from, to;
        bool operator==(const Rule& o) const
        {
            return qAbs(at - o.at) < 1e-6 && qAbs(from - o.from) < 1e-6 && qAbs(to - o.to) < 1e-6;
        }
    };
    // Every horizontal line drawn (rectangles not included), from the top down and from
    // the left.
    QList<Rule> horizontalRules() const { return rules(true); }
    // Every vertical line drawn, from the left and from the top.
    QList<Rule> verticalRules() const { return rules(false); }
    QList<Rule> rules(bool horizontal) const
    {
        QList<Rule> found;
        for (const auto& l : surface.lines) {
            if (l.rectangle)
                continue;
            if (horizontal && qAbs(l.y1 - l.y2) < 1e-6)
                found.append({ toMmY(l.y1), toMmX(qMin(l.x1, l.x2)), toMmX(qMax(l.x1, l.x2)) });
            if (!horizontal && qAbs(l.x1 - l.x2) < 1e-6)
                found.append({ toMmX(l.x1), toMmY(qMin(l.y1, l.y2)), toMmY(qMax(l.y1, l.y2)) });
        }
        std::sort(found.begin(), found.end(), [](const Rule& a, const Rule& b) {
            return a.at < b.at - 1e-6 || (qAbs(a.at - b.at) < 1e-6 && a.from < b.from);
        });
        return found;
    }
    double toMmX(double twips) const { return twips / unit() - state.sngLeft - originX; }
    double toMmY(double twips) const { return twips / unit() - state.sngTop - originY; }

    // The text s drawn with its top-left corner (or, rightEdge, its top-right corner) at a
    // point in the layout's millimetres; nullptr when there is none.
    const RecordingSurface::Text* textAt(
        const QString& s, double xmm, double ymm, bool rightEdge = false) const
    {
        for (const auto& t : surface.texts) {
            const double x = rightEdge ? t.x + RecordingSurface::widthOf(t.text, t.size) : t.x;
            if (t.text == s && qAbs(x - this->x(xmm)) < 1e-3 && qAbs(t.y - y(ymm)) < 1e-3)
                return &t;
        }
        return nullptr;
    }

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

// One row of a layout's table of positions: a text, where its top-left corner (or, for a
// right-aligned text, its top-right corner) stands in the layout's millimetres, its size
// in points at scale 1 and its font.
struct Placed {
    QString text;
    double x;
    double y;
    double points;
    QString font;
    bool rightEdge = false;
};
Q_DECLARE_METATYPE(Placed)
Q_DECLARE_METATYPE(QList<Placed>)

inline void addPlaced(
    const char* text, double x, double y, double points, const char* font, bool rightEdge = false)
{
    QTest::addRow("%s at %g,%g", text, x, y)
        << Placed { QString::fromUtf8(text), x, y, points, QString::fromUtf8(font), rightEdge };
}

// The row's text stands where the table says, in its size (at the fixture's scale) and font.
inline void verifyPlaced(const LayoutFixture& f, const Placed& placed)
{
    const auto* t = f.textAt(placed.text, placed.x, placed.y, placed.rightEdge);
    if (!t) {
        QStringList near;
        for (const auto& other : f.surface.texts) {
            if (other.text == placed.text)
                near << QStringLiteral("%1,%2").arg(f.toMmX(other.x)).arg(f.toMmY(other.y));
        }
        QFAIL(qPrintable(QStringLiteral("\"%1\" not at %2,%3 (drawn at: %4)")
                             .arg(placed.text)
                             .arg(placed.x)
                             .arg(placed.y)
                             .arg(near.join(QStringLiteral("; ")))));
    }
    QCOMPARE(t->size, placed.points * f.state.sngScale);
    QCOMPARE(t->font, placed.font);
}

// A title centred over the band 0 to `width` of the layout by the width of `measuredBy`
// (itself when empty), in the title font.
inline void verifyCentred(const LayoutFixture& f, const QString& text, double width, double y,
    double points, QString measuredBy = QString())
{
    if (measuredBy.isNull())
        measuredBy = text;
    const double size = points * f.state.sngScale;
    const double left
        = f.x(0) + (width * f.unit() - RecordingSurface::widthOf(measuredBy, size)) / 2;
    verifyPlaced(f, { text, f.toMmX(left), y, points, f.state.sTitleFontName });
}

// Positions compare to a thousandth of a twip.
#define QCOMPARE_TWIPS(actual, expected)                                                           \
    QVERIFY2(qAbs((actual) - (expected)) < 1e-3,                                                   \
        qPrintable(QStringLiteral("%1 is not %2").arg(actual).arg(expected)))

inline char* toString(const LayoutFixture::Rule& r)
{
    return qstrdup(
        qPrintable(QStringLiteral("at %1 from %2 to %3").arg(r.at).arg(r.from).arg(r.to)));
}
