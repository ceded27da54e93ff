/*
 * Looks the field up by name in an optional row and tells absence, value and null apart.
 */
#include "FieldState.h"

int FieldState(const std::optional<Row>& currentRow, const QString& fieldName)
{
    if (!currentRow)
        return 0;
    const int index = currentRow->indexOf(fieldName);
    if (index < 0)
        return 0;
    return currentRow->isNull(index) ? 2 : 1;
}
