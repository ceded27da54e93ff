/*
 * Saves and restores the shown switch of each column position under a list's name, one setting per
 * position.
 */
#include "ColumnSets.h"

#include "SettingKeys.h"
#include "SettingValue.h"

namespace ColumnSets {

QString listName(const QString& sourceName, const QString& title)
{
    // An empty source name, or one longer than ten characters, falls back to the title.
    return !sourceName.isEmpty() && sourceName.size() <= 10 ? sourceName : title;
}

void save(SettingsStore& settings, const QString& listName, const QList<bool>& shown)
{
    for (int i = 0; i < shown.size(); ++i)
        SettingKeys::listColumnShown(listName, i)
            .write(settings, SettingValue::fromBoolean(shown.at(i)));
}

QList<bool> recall(const SettingsStore& settings, const QString& listName, QList<bool> shown)
{
    for (int i = 0; i < shown.size(); ++i) {
        const auto stored
            = SettingValue::toBoolean(SettingKeys::listColumnShown(listName, i).read(settings));
        // A missing or unreadable entry leaves the caller's mark in place.
        if (stored)
            shown[i] = *stored;
    }
    return shown;
}

} // namespace ColumnSets
