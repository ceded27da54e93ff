#include "PrintableTextValidator.h"

QValidator::State PrintableTextValidator::validate(QString& input, int& position) const
{
    QString kept;
    kept.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            if (c.isSpace()) // tab, line feed, carriage return and the like
                kept += u' ';
            else if (i < position)
                --position;
            continue;
        }
        kept += c; // a character beyond the basic plane comes as two halves, both kept
    }
    input = kept;
    return Acceptable;
}
