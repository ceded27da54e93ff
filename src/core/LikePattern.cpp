/*
 * Builds LIKE patterns from search text typed by the operator: "*" and "?" become "%" and "_",
 * while a literal "%", "_" or backslash gets the escape character before it.
 */
#include "LikePattern.h"

namespace LikePattern {

QString fromOperatorPattern(const QString& typed)
{
    QString pattern;
    pattern.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        if (c == u'*')
            pattern += u'%';
        else if (c == u'?')
            pattern += u'_';
        else if (c == u'%' || c == u'_' || c == escapeChar)
            pattern += escapeChar + QString(c);
        else
            pattern += c;
    }
    return pattern;
}

bool startsWithWildcard(const QString& typed)
{
    return typed.startsWith(u'*') || typed.startsWith(u'?');
}

bool hasWildcard(const QString& typed)
{
    return typed.contains(u'*') || typed.contains(u'?');
}

} // namespace LikePattern
