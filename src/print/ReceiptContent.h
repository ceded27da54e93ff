#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// What a receipt says, as a list of texts counted from 1: the receipt number, the name,
// the total in capitals, the cashier, the department, the doctor, then a category name and
// its amount for every category charged. An entry may be read when the receipt is drawn
// (the capitals as the charge window shows them at that moment).
class ReceiptContent {
public:
    void append(const QString& text) { m_entries.append({ text, {} }); }
    void appendLive(std::function<QString()> read) { m_entries.append({ {}, std::move(read) }); }
    // Adds the category and its amount ("0.0#") when the amount is above zero.
    void addItemPair(const QString& category, Money amount);

    int count() const { return int(m_entries.size()); }
    // Entry `position` (from 1), or nullopt when the list is shorter.
    std::optional<QString> at(int position) const;

private:
    struct Entry {
        QString text;
        std::function<QString()> read;
    };
    QList<Entry> m_entries;
};
