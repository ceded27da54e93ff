#pragma once

#include <QtGlobal>
#include <climits>
#include <sqlite3.h>

// The engine's side of a benchmark: steps a statement through up to `limit` rows, reads
// every column of each as the program does (texts as their bytes, numbers as numbers),
// and resets it. The checksum keeps the reads from being optimised away.
inline qint64 readRows(sqlite3_stmt* s, int limit = INT_MAX)
{
    qint64 checksum = 0;
    for (int row = 0; row < limit && sqlite3_step(s) == SQLITE_ROW; ++row) {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                checksum += sqlite3_column_bytes16(s, i);
            else
                checksum += sqlite3_column_int64(s, i);
        }
    }
    sqlite3_reset(s);
    return checksum;
}
