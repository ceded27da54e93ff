/*
 * Fills and reads a receipt's numbered entries. A live entry calls its reader on each read, so it
 * gives the value at drawing time.
 */
#include "ReceiptContent.h"

void ReceiptContent::addItemPair(const QString& category, Money amount)
{
    // A zero or negative amount adds neither text, so the later pairs move up without a gap.
    if (amount <= Money())
        return;
    append(category);
    append(amount.toShortText());
}

std::optional<QString> ReceiptContent::at(int position) const
{
    // Position 1 is the first entry; 0, negative numbers or positions past the end give nullopt.
    if (position < 1 || position > m_entries.size())
        return std::nullopt;
    const Entry& entry = m_entries.at(position - 1);
    return entry.read ? entry.read() : entry.text;
}
