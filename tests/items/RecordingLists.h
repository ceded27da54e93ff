/*
 * Implements ListService by storing each call instead of showing anything: openList appends the
 * source and its title to two parallel lists, and printRecord appends one Printed entry, so tests
 * read the calls back in order.
 */
#pragma once

#include "ListSource.h"

// Records what windows hand to the list viewer and to list printing.
class RecordingLists final : public ListService {
public:
    struct Printed {
        bool preview = false;
        QStringList fieldNames;
        QStringList values;
        QString title;
    };

    void openList(const ListSource& source, const QString& title) override
    {
        // opened and titles grow together, so index i in each belongs to the same call.
        opened.append(source);
        titles.append(title);
    }
    void printRecord(bool preview, const QStringList& fieldNames, const QStringList& values,
        const QString& title) override
    {
        printed.append({ preview, fieldNames, values, title });
    }

    QList<ListSource> opened;
    QStringList titles;
    QList<Printed> printed;
};
