/*
 * Keeps the daily receipt counter in memory and in the settings store: load reads it once at
 * start-up, checkDay runs before each receipt to restart it on a new day, and advance or setValue
 * change it, with advance storing the new value at once.
 */
#include "ReceiptCounter.h"

#include "Clock.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "SettingsStore.h"

#include <cmath>

const QString ReceiptCounter::clockWentBackMessage
    = QStringLiteral("系统记录的上次日期大于现在的日期!可能引起单号重复！");

ReceiptCounter::ReceiptCounter(SettingsStore& settings, const Clock& clock)
    : m_settings(settings)
    , m_clock(clock)
{
}

ReceiptCounter::StartupResult ReceiptCounter::load()
{
    StartupResult result;
    const QDate today = m_clock.today();
    m_workDate = today;

    const QString stored = SettingKeys::danHao.read(m_settings);
    const auto number = SettingValue::toNumber(stored);
    // Only whole numbers from 0 to maximum are kept; "12.5", "-3" or other text leave the counter
    // at 0 and hand the stored text back for a warning.
    if (number && *number >= 0 && *number <= maximum && std::floor(*number) == *number) {
        m_value = static_cast<qint64>(*number);
    } else {
        m_value = 0;
        result.unreadableText = stored;
    }

    const SettingKey dateKey = SettingKeys::workDate(SettingValue::fromDate(today));
    const auto lastDate = SettingValue::toDate(dateKey.read(m_settings));
    // A missing or unreadable stored date also differs from today, so the counter restarts at 0
    // without a clock warning.
    if (lastDate != today) {
        if (lastDate && *lastDate > today) {
            result.clockWentBack = true;
            dateKey.write(m_settings, SettingValue::fromDate(today));
        }
        m_value = 0;
    }
    return result;
}

bool ReceiptCounter::checkDay()
{
    const QDate today = m_clock.today();
    const SettingKey dateKey = SettingKeys::workDate(SettingValue::fromDate(today));
    bool clockWentBack = false;
    if (m_workDate > today) {
        clockWentBack = true;
        m_value = 0;
        dateKey.write(m_settings, SettingValue::fromDate(today));
    }
    // Reached in the clock-back case too, which moves the working date to today.
    if (today != m_workDate) {
        m_value = 0;
        dateKey.write(m_settings, SettingValue::fromDate(today));
        m_workDate = today;
    }
    return clockWentBack;
}

QString ReceiptCounter::numberText() const
{
    return m_clock.today().toString(QStringLiteral("yyMMdd")) + QString::number(m_value);
}

void ReceiptCounter::advance()
{
    ++m_value;
    storeValue();
}

void ReceiptCounter::storeValue()
{
    SettingKeys::danHao.write(m_settings, QString::number(m_value));
}

void ReceiptCounter::storeDate()
{
    SettingKeys::workDate({}).write(m_settings, SettingValue::fromDate(m_clock.today()));
}
