#pragma once

#include <QList>

// Which columns of the list shown are hidden: one switch per field position, made anew
// (all shown) whenever a list is opened and changed by the column chooser. A position
// beyond the switches, or switches never made, counts as shown.
class HiddenColumns {
public:
    // Every column shown, for a list of `fields` fields (one switch more, as always).
    void reset(int fields);
    bool isMade() const { return m_made; }
    int size() const { return int(m_hidden.size()); }
    bool isHidden(int field) const
    {
        return field >= 0 && field < m_hidden.size() && m_hidden.at(field);
    }
    void setHidden(int field, bool hidden);

private:
    QList<bool> m_hidden;
    bool m_made = false;
};
