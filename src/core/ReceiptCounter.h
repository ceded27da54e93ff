#pragma once

#include <QDate>
#include <QString>
#include <optional>

class Clock;
class SettingsStore;

// The daily receipt counter. A receipt number is the date as yymmdd followed by the
// counter, which restarts at 0 every day. The counter is kept in memory for the run and
// stored after every save; the working date guards against a clock set back.
class ReceiptCounter {
public:
    static const QString clockWentBackMessage;
    // Largest counter: six date digits and the counter must fit a 64-bit whole number.
    static constexpr qint64 maximum = 999'999'999'999;

    ReceiptCounter(SettingsStore& settings, const Clock& clock);

    struct StartupResult {
        bool clockWentBack = false; // show clockWentBackMessage
        std::optional<QString> unreadableText; // stored counter that is not a number
    };
    // Start-up: loads the counter and applies the date guard. A stored date later than
    // today (the clock went back) is replaced by today; any other day restarts at 0.
    StartupResult load();

    // Before a new receipt: restarts the counter on a new day. True when the clock went
    // back since the working date (the caller shows clockWentBackMessage).
    bool checkDay();

    qint64 value() const { return m_value; }
    QDate workDate() const { return m_workDate; }
    // Today's yymmdd followed by the counter ("0803157"), and as the stored number.
    QString numberText() const;
    qint64 number() const { return numberText().toLongLong(); }

    // After a successful save, and when a number is found taken: one up, and stored.
    void advance();
    // The start-number command; stored by the next save.
    void setValue(qint64 value) { m_value = value; }
    // Closing the charge window keeps today as the last working date.
    void storeDate();

private:
    void storeValue();

    SettingsStore& m_settings;
    const Clock& m_clock;
    qint64 m_value = 0;
    QDate m_workDate;
};
