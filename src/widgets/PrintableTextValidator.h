#pragma once

#include <QValidator>

// Keeps a text box to printable text, however the text arrives (typed, pasted, dropped or from
// an input method): a pasted tab or line break becomes a space, other control and format
// characters (a bell, U+0001, a direction mark) are dropped, so that lists, exports and
// receipts show what the box shows.
class PrintableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
