/*
 * Without a clock, the day is the system date; without a store, a key gives its default text.
 */
#include "PrintState.h"

#include "Clock.h"
#include "SettingKeys.h"

QDate PrintState::today() const
{
    return clock ? clock->today() : QDate::currentDate();
}

QString PrintState::setting(const SettingKey& key) const
{
    return settings ? key.read(*settings) : key.defaultText;
}
