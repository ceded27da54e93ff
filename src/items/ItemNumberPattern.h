#pragma once

#include <QString>

// The pattern of item numbers, taken from an existing number so that new items continue
// it: the text before the first digit and the count of characters from there on
// ("YM005": prefix YM, 3 digits).
struct ItemNumberPattern {
    QString sPrefix;
    int iDigits = 0;

    static ItemNumberPattern GetsBH(const QString& number);

    // The prefix followed by the counter with at least iDigits digits: YM006, YM1500.
    QString format(double counter) const;
};
