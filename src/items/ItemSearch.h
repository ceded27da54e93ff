#pragma once

#include "ItemTable.h"
#include "Result.h"

// The searches of the pricing dialog: by number, pinyin code or name, each a chain of
// queries that stops at the first one finding an item. They give the row ids of the items
// found, for a list that reads the items it shows. The typed text is always a bound
// value; in the LIKE steps * and ? are the operator's wildcards and every other
// character, quotes, % and _ included, stands for itself.
class ItemSearch {
public:
    explicit ItemSearch(Database& db)
        : m_table(db)
    {
    }

    // Enter in the input box: a number by its 编号; one letter by the start of the pinyin
    // code, then of the number; more by a pinyin code containing the text; then the exact
    // number, the exact name, a name containing the text, a number containing it.
    Result<QList<qint64>> onEnter(const QString& text);
    // Every key typed in the input box: the exact number, pinyin code or name, a name
    // beginning with the text, and from two characters on a name containing it.
    Result<QList<qint64>> whileTyping(const QString& text);

private:
    struct Step {
        QString condition;
        QString value;
        bool operator==(const Step&) const = default;
    };
    static Step equal(const char* field, const QString& text);
    Step beginsWith(const char* field, const QString& text) const;
    Step contains(const char* field, const QString& text) const;
    // The row ids of the items found by the first step that finds any, in table order; a
    // step equal to one already run is not run again.
    Result<QList<qint64>> firstFinding(const QList<Step>& steps);

    ItemTable m_table;
};
