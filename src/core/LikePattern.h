#pragma once

#include <QString>

// Turns a search pattern typed by the operator ("张*", "李?明") into a LIKE pattern for
// "LIKE ? ESCAPE '\'": "*" matches any text, "?" one character, and "%", "_" and "\"
// typed by the operator stand for themselves.
namespace LikePattern {

inline constexpr QChar escapeChar = u'\\';

QString fromOperatorPattern(const QString& typed);
bool hasWildcard(const QString& typed);
// "*明", "?明": no index can narrow the search.
bool startsWithWildcard(const QString& typed);

} // namespace LikePattern
