#pragma once

#include <QValidator>

// Keeps what an amount box accepts however the text arrives (typed, pasted, dropped or
// from an input method): the characters the amount key filter lets through (and a leading
// minus, which typing never gives), and only an amount that can be held. Other characters are
// dropped; an amount too large is refused as a whole, which the box reports through
// QLineEdit::inputRejected.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
