#pragma once

#include <QValidator>

class QLineEdit;

// Keeps what a box that takes money holds, however the text arrives (typed, pasted, dropped
// or from an input method), so that what the box shows is what counts:
// - full-width digits become the ASCII digits they stand for;
// - a box for amounts only keeps digits and the point ("。", the full stop of a Chinese
//   input method, is the point meant: 12。5 is 12.5); other boxes keep any text, whose
//   leading number counts; a box for a plain number refuses anything but digits and one
//   point, so that nothing typed vanishes unseen;
// - where the operator may bring in no minus, one typed, pasted or dropped is dropped; a
//   negative amount the program wrote (a returned item priced from the catalogue) keeps its
//   sign through the operator's edits;
// - an amount with more decimals than allowed, or too large to hold, is refused whole, which
//   the box reports through QLineEdit::inputRejected (refusal() says why).
class AmountValidator : public QValidator {
public:
    enum class Characters { AmountOnly, Any, PlainNumber };
    enum class Refusal { None, NotANumber, TooManyDecimals, TooLarge };
    struct Rules {
        Characters characters = Characters::Any;
        bool minusFromOperator = true;
        int decimals = -1; // at most this many decimals; -1: any
    };

    AmountValidator(QLineEdit* box, Rules rules);
    State validate(QString& input, int& position) const override;
    Refusal refusal() const { return m_refusal; }

private:
    QLineEdit* m_box;
    Rules m_rules;
    mutable QString m_before; // the text before the change being validated
    mutable Refusal m_refusal = Refusal::None;
};
