#pragma once

#include "DbError.h"

#include <functional>

class ChargeTable;
class ReceiptCounter;
struct ChargeRecord;

// Writes a new charge under a free receipt number. When the number is already taken (a
// restart after a crash, a clock set back) the counter steps on, is stored, and the write
// is tried again, until it succeeds or fails for another reason. renumbered is told each
// new number text. Meant to run inside the caller's transaction, which it leaves usable.
DbError writeNewCharge(ChargeTable& table, ReceiptCounter& counter, ChargeRecord& record,
    const std::function<void(const QString&)>& renumbered);
