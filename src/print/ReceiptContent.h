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
namespace ReceiptSlot {
// The places of a charge receipt's texts, counted from 1. The pairs of a category's name
// and its amount follow from FirstPair on, one pair for every category charged.
inline constexpr int Number = 1;
inline constexpr int Name = 2;
inline constexpr int Capitals = 3;
inline constexpr int Cashier = 4;
inline constexpr int Department = 5;
inline constexpr int Doctor = 6;
inline constexpr int FirstPair = 7;
} // namespace ReceiptSlot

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
