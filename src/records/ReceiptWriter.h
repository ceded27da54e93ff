#pragma once

#include "DbError.h"

#include <functional>

class ChargeTable;
class ReceiptCounter;
struct ChargeRecord;

// Writes a new charge under a free receipt number. When the number is already taken (a
// restart after a crash, a clock set back, another desk on the same server) the counter
// steps on, is stored, and the write is tried again, until it succeeds or fails for another
// reason. renumbered is told each new number text. A charge with a save token that an
// earlier attempt stored already is not written again: the record gets the stored row.
// Meant to run inside the caller's transaction, which it leaves usable.
// storedEarlier is told whether the charge was found stored by an earlier attempt.
DbError writeNewCharge(ChargeTable& table, ReceiptCounter& counter, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered, bool* storedEarlier = nullptr);
