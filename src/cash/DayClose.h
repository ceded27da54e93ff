#pragma once

#include "Money.h"
#include "ShiftBook.h"
#include "WindowCommands.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A change that moved money after the receipt was taken: an edit that changed an amount,
// or a deletion (after is all zero).
struct DayCloseChange {
    QDateTime at;
    QString operatorName;
    qint64 number = 0;
    QString name;
    CategoryAmounts before {};
    Money beforeTotal;
    CategoryAmounts after {};
    Money afterTotal;
};

// A close: of a day (an operator's or the whole desk's) from the trail of that day, or of one
// shift from what carries it: the receipts taken, then the edits and deletions made, which
// the net takings (实收) include, so that the money of a deleted receipt is shown and not
// lost.
struct DayClose {
    QDate day;
    std::optional<QString> operatorName; // nullopt: every operator of the desk
    // The operator's shift it closes (第 N 班), when it is one shift's close; for a
    // closed shift, the count and the close are in it.
    std::optional<Shift> shift;
    // The drawer counted (实点现金): that of a closed shift, or typed before the close.
    std::optional<Money> counted;

    qint64 receipts = 0;
    CategoryAmounts takings {};
    Money takingsTotal;
    QList<DayCloseChange> edits;
    QList<DayCloseChange> deletions;

    bool isEmpty() const { return receipts == 0 && edits.isEmpty() && deletions.isEmpty(); }
    // What the edits added (negative: took away), and what the deletions gave back.
    CategoryAmounts editDifference() const;
    Money editDifferenceTotal() const;
    CategoryAmounts deleted() const;
    Money deletedTotal() const;
    // The takings with every edit and deletion of the day: the money in the drawer.
    CategoryAmounts net() const;
    Money netTotal() const;
    // What the drawer should hold: for a closed shift as it was at its close.
    Money expected() const
    {
        return shift && shift->closed && !shift->madeLater ? shift->expected : netTotal();
    }
    // 长款 (more than expected) when positive, 短款 when negative.
    std::optional<Money> difference() const
    {
        return counted ? std::optional(*counted - expected()) : std::nullopt;
    }
};
