#pragma once

#include <QList>
#include <QString>

// The keys of table jimian_grams, which lists for every receipt each character of its name
// and each run of three digits of its number: what a typed fragment looks for there.
namespace SearchGrams {

// Names longer than the triggers take apart carry this key, and are always checked.
inline constexpr qint64 longName = 0;

// The typed name's characters (up to four, from the end: a surname is shared by more
// receipts than the rest), without the operator's wildcards. Letters count in lower case,
// as names match without regard to case.
QList<qint64> ofName(const QString& typed);

// Runs of three digits of a number fragment (between the wildcards), up to four.
QList<qint64> ofNumber(const QString& typed);

// A subquery listing the receipts that hold a gram (an SQL expression), and those whose
// names were too long to be taken apart.
QString receiptsHolding(const QString& gram);

} // namespace SearchGrams
