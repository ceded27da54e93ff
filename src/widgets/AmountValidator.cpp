/*
 * validate works in stages: ASCII digits, the character rules of the box, removing a minus the
 * operator brought in, the decimal limit, then whether the amount fits. It either refuses the
 * whole input, with the reason in m_refusal, or rewrites input and position and accepts. It never
 * returns Intermediate. m_before remembers the last accepted text, and both members are mutable
 * because validate is const.
 */
#include "AmountValidator.h"

#include "InputHelpers.h"
#include "Money.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

bool isAmountCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

AmountValidator::AmountValidator(QLineEdit* box, Rules rules)
    : QValidator(box)
    , m_box(box)
    , m_rules(rules)
{
}

QValidator::State AmountValidator::validate(QString& input, int& position) const
{
    QString kept = withAsciiDigits(input);
    if (m_rules.characters == Characters::PlainNumber) {
        kept.replace(u'。', u'.');
        // An empty text and a bare point both match. For example, "12。5" becomes "12.5" and
        // passes, while "1.2.3" is refused.
        static const QRegularExpression number(QStringLiteral("^[0-9]*(\\.[0-9]*)?$"));
        if (!number.match(kept).hasMatch()) {
            m_refusal = Refusal::NotANumber;
            return Invalid;
        }
    }
    if (m_rules.characters == Characters::AmountOnly) {
        QString amount;
        amount.reserve(kept.size());
        // Each dropped character before the cursor moves the cursor back by one. For example,
        // "1a2" with the cursor at 3 becomes "12" with the cursor at 2. A minus is kept only as
        // the first character.
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const QChar c = kept.at(i) == u'。' ? QChar(u'.') : kept.at(i);
            if (isAmountCharacter(c) || (i == 0 && c == u'-'))
                amount += c;
            else if (i < position)
                --position;
        }
        kept = amount;
    }
    // The operator's own edit (setText is the program's) brings no minus in; one the text
    // had before stays.
    const qsizetype minusAt = Money::leadingShape(kept).minusAt;
    // isModified is false after setText, so a sign the program writes itself passes. Only a minus
    // that is new compared with m_before is removed.
    if (!m_rules.minusFromOperator && m_box->isModified() && minusAt >= 0
        && Money::leadingShape(m_before).minusAt < 0) {
        kept.remove(minusAt, 1);
        if (minusAt < position)
            --position;
    }
    // For example, with two decimals allowed, "1.234" is refused whole rather than cut to "1.23".
    if (m_rules.decimals >= 0 && Money::leadingShape(kept).decimals > m_rules.decimals) {
        m_refusal = Refusal::TooManyDecimals;
        return Invalid;
    }
    if (!Money::parseLeading(kept)) {
        m_refusal = Refusal::TooLarge;
        return Invalid;
    }
    m_refusal = Refusal::None;
    // Updated only on acceptance, so a refused edit leaves the earlier text as the reference for
    // the next change.
    m_before = kept;
    input = kept;
    return Acceptable;
}
