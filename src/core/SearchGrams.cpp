/*
 * Turns what the operator typed into keys of jimian_grams. A name character's key is its code
 * point, which is zero or more. A three-digit run's key is -1 minus its value, so it is always
 * below zero: "007" gives -8 and "123" gives -124. Digit keys therefore never meet a character or
 * longName (0).
 */
#include "SearchGrams.h"

#include <QRegularExpression>

namespace SearchGrams {

QList<qint64> ofName(const QString& typed)
{
    QList<qint64> grams;
    // Reads from the end, skipping wildcards and surrogate halves, and keeps each character once
    // until four are held.
    for (qsizetype i = typed.size() - 1; i >= 0 && grams.size() < 4; --i) {
        const QChar c = typed.at(i);
        if (c == u'*' || c == u'?' || c.isSurrogate())
            continue;
        const qint64 code = c.unicode() < 128 ? c.toLower().unicode() : c.unicode();
        if (!grams.contains(code))
            grams << code;
    }
    return grams;
}

QList<qint64> ofNumber(const QString& typed)
{
    QList<qint64> grams;
    for (const QString& run :
        typed.split(QRegularExpression(QStringLiteral("[^0-9]")), Qt::SkipEmptyParts)) {
        // "12345" gives "123", "234" and "345"; a run shorter than three digits gives nothing.
        for (qsizetype i = 0; i + 3 <= run.size() && grams.size() < 4; ++i) {
            const qint64 gram = -1 - run.mid(i, 3).toLongLong();
            if (!grams.contains(gram))
                grams << gram;
        }
    }
    return grams;
}

QString receiptsHolding(const QString& gram)
{
    // The gram is pasted in as SQL text, so an expression can be passed; longName is always added.
    return QStringLiteral("SELECT row FROM jimian_grams WHERE gram IN (%1, %2)")
        .arg(gram)
        .arg(longName);
}

} // namespace SearchGrams
