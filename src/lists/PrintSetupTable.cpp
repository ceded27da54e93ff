/*
 * Stores and restores a page layout per list title as three key and value rows in PrintSetup:
 * paper width and height in millimetres as "w,h", orientation as a word, and margins as
 * "left,top,right,bottom". load rebuilds a QPageLayout from whatever rows the title has; keep
 * writes all three rows inside one transaction.
 */
#include "PrintSetupTable.h"

#include "Database.h"

#include <QPageSize>
#include <QSizeF>

namespace {

const QString paperKey = QStringLiteral("paper");
const QString orientationKey = QStringLiteral("orientation");
const QString marginsKey = QStringLiteral("margins");

} // namespace

std::optional<QPageLayout> PrintSetupTable::load(const QString& title)
{
    Query query = m_db.query(
        QStringLiteral("SELECT Key, Value FROM PrintSetup WHERE Section = ?"), { title });
    QString paper;
    QString orientation;
    QString margins;
    while (query.next()) {
        const QString key = query.text(0);
        if (key == paperKey)
            paper = query.text(1);
        else if (key == orientationKey)
            orientation = query.text(1);
        else if (key == marginsKey)
            margins = query.text(1);
    }
    // A missing paper or margins row leaves an empty text, which splits into one part, so the
    // title reads as having no set-up; rows with other keys are ignored.
    const QStringList sides = paper.split(u',');
    const QStringList edges = margins.split(u',');
    if (sides.size() != 2 || edges.size() != 4)
        return std::nullopt;
    // Both sides are read back in millimetres, as keep wrote them: for A4 the stored "210,297"
    // gives a page of that size. A size Qt rejects yields no layout.
    const QPageSize size(
        QSizeF(sides.at(0).toDouble(), sides.at(1).toDouble()), QPageSize::Millimeter);
    if (!size.isValid())
        return std::nullopt;
    const QMarginsF mm(edges.at(0).toDouble(), edges.at(1).toDouble(), edges.at(2).toDouble(),
        edges.at(3).toDouble());
    // Any orientation text other than "landscape", a missing row included, reads as portrait.
    return QPageLayout(size,
        orientation == QStringLiteral("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
        mm, QPageLayout::Millimeter);
}

DbError PrintSetupTable::keep(const QString& title, const QPageLayout& layout)
{
    const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
    const std::pair<QString, QString> values[] = {
        { paperKey,
            QStringLiteral("%1,%2")
                .arg(layout.pageSize().size(QPageSize::Millimeter).width())
                .arg(layout.pageSize().size(QPageSize::Millimeter).height()) },
        { orientationKey,
            layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                           : QStringLiteral("portrait") },
        { marginsKey,
            QStringLiteral("%1,%2,%3,%4")
                .arg(mm.left())
                .arg(mm.top())
                .arg(mm.right())
                .arg(mm.bottom()) },
    };
    Database::Transaction transaction(m_db);
    for (const auto& [key, value] : values) {
        const DbError error = m_db.run(
            QStringLiteral("INSERT INTO PrintSetup (Section, Key, Value) VALUES (?, ?, ?) "
                           "ON CONFLICT (Section, Key) DO UPDATE SET Value = excluded.Value"),
            { title, key, value });
        // The first failed upsert returns before commit, and the keys after it are not written.
        if (error.failed())
            return error;
    }
    return transaction.commit();
}
