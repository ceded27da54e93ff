#include "PrintState.h"

#include "Clock.h"
#include "SettingKeys.h"

QDate PrintState::today() const
{
    return clock ? clock->today() : QDate::currentDate();
}

QString PrintState::extraInfo() const
{
    return settings ? SettingKeys::extraInfo.read(*settings) : SettingKeys::extraInfo.defaultText;
}
