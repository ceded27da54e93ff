#pragma once

#include "Database.h"

#include <QString>
#include <optional>

// The state of a field in the current row of a result:
// 1 the field exists and holds a value, 2 it exists and holds null,
// 0 there is no field of that name (names match without regard to case) or no current row.
int FieldState(const std::optional<Row>& currentRow, const QString& fieldName);
