#include "AmountValidator.h"

#include "InputHelpers.h"
#include "Money.h"

QValidator::State AmountValidator::validate(QString& input, int& position) const
{
    QString kept;
    kept.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        // A leading minus stays: the program itself writes negative amounts (a priced
        // line of negative quantity), and a stored charge must show as it was saved.
        const bool sign = i == 0 && input.at(i) == u'-';
        if (input.at(i) == u'。')
            kept += u'.'; // the input method's full stop is the decimal point typed
        else if (sign || FilterKey(input.at(i).unicode(), {}) != 0)
            kept += input.at(i);
        else if (i < position)
            --position;
    }
    input = kept;
    return Money::parseLeading(input) ? Acceptable : Invalid;
}
