/*
 * Resets and changes the hidden-column switches.
 */
#include "HiddenColumns.h"

void HiddenColumns::reset(int fields)
{
    m_hidden = QList<bool>(qMax(0, fields) + 1, false);
    m_made = true;
}

void HiddenColumns::setHidden(int field, bool hidden)
{
    // Fields outside the switches are ignored.
    if (field >= 0 && field < m_hidden.size())
        m_hidden[field] = hidden;
}
