#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The operator's answer to 初始单号, the day's counter to go on from.
namespace StartNumber {

struct Answer {
    std::optional<qint64> number; // the counter's new value
    QString refusal; // why the answer is refused; both empty: nothing usable was typed
    bool operator==(const Answer&) const = default;
};

Answer read(const QString& answer);

} // namespace StartNumber
