#pragma once

#include <QValidator>

// Keeps what an amount box accepts however the text arrives (typed, pasted, dropped or
// from an input method): the characters the amount key filter lets through (and a leading
// minus, which typing never gives), and only an amount that can be held. The full stop
// of a Chinese input method ("。") is the decimal point the operator meant: 12。5 is 12.5. Other
// characters are dropped; an amount too large is refused as a whole, which the box reports through
// QLineEdit::inputRejected.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
