/*
 * Turns a stored list value into its display text or into a typed spreadsheet value, choosing the
 * conversion by the column's kind; switches and plain text are exported as their display text.
 */
#include "ListCells.h"

#include "Money.h"
#include "SqlDialect.h"

namespace ListCells {

namespace {

bool switchedOn(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Text is on when it reads true in any case or parses as a nonzero whole number: "1" is
        // on, while "0", "false" and "yes" are off.
        return text.compare(u"true", Qt::CaseInsensitive) == 0 || text.toLongLong() != 0;
    }
    return value.toLongLong() != 0;
}

} // namespace

QString text(const QVariant& value, const ListColumn& column)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Checked by title before the kind, so this field reads 计费中/已报停 whatever kind it has.
    if (column.title == QStringLiteral("计费状态"))
        return switchedOn(value) ? QStringLiteral("计费中") : QStringLiteral("已报停");
    switch (column.kind) {
    case ListValueKind::Money:
        // Amounts are stored as whole units and turned into yuan by Money.
        return Money::fromUnits(value.toLongLong()).toPlainText();
    case ListValueKind::Boolean:
        return switchedOn(value) ? QStringLiteral("是") : QStringLiteral("否");
    case ListValueKind::Integer:
        return QString::number(value.toLongLong());
    case ListValueKind::Text:
    case ListValueKind::Date:
    case ListValueKind::DateTime:
        break;
    }
    // Text, dates and times print as stored.
    return value.toString();
}

QVariant exportValue(const QVariant& value, const ListColumn& column)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.kind) {
    case ListValueKind::Money:
        return Money::fromUnits(value.toLongLong()).toDouble();
    case ListValueKind::Integer:
        return value.toLongLong();
    case ListValueKind::Date: {
        const QDate date = SqlDialect::dateFromText(value.toString());
        // A date text that does not parse is exported as the text itself rather than dropped.
        return date.isValid() ? QVariant(date) : QVariant(value.toString());
    }
    case ListValueKind::DateTime: {
        const QDateTime moment = SqlDialect::dateTimeFromText(value.toString());
        return moment.isValid() ? QVariant(moment) : QVariant(value.toString());
    }
    case ListValueKind::Boolean:
    case ListValueKind::Text:
        break;
    }
    return text(value, column);
}

bool isNumeric(const ListColumn& column)
{
    return column.kind == ListValueKind::Money || column.kind == ListValueKind::Integer;
}

} // namespace ListCells
