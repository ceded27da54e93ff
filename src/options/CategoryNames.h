#pragma once

#include "DbError.h"
#include "Result.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// The display names of the nine extra fee categories (table Item) and their renaming.
// A new name can carry the catalogue's items filed under the old one along with it, in
// the same transaction as the rename.
class CategoryNames {
public:
    struct Slot {
        QString key; // Item1 … Item9
        QString name; // what the operator sees
    };

    static const QString emptyNameMessage;
    static QString takenMessage(const QString& name);

    explicit CategoryNames(Database& db)
        : m_db(db)
    {
    }

    // The slots in the order the table keeps them.
    DbError load();
    const QList<Slot>& all() const { return m_slots; }

    // A typed name as it is kept: without the blanks around it.
    static QString cleaned(const QString& typed);
    // Why the slot at index cannot take the name, in the operator's words; nullopt when it
    // can. Refused: an empty name, another slot's name and the name of any field of a
    // charge (the fixed categories, 合计 …), which would make a second column of that name
    // in the lists.
    std::optional<QString> refusal(int index, const QString& name) const;

    // How many catalogue items are filed under the name.
    Result<qint64> itemsFiledUnder(const QString& name);
    // Gives the slot at index its new name and, when carryOver, files the catalogue's
    // items of its present name under the new one: all of it or nothing.
    DbError rename(int index, const QString& name, bool carryOver);

private:
    Database& m_db;
    QList<Slot> m_slots;
};
