#pragma once

#include <QString>

struct DbError;

// What the charge window says and asks.
namespace ChargeMessages {

extern const QString caption;
extern const QString printQuestion;
// Added to the message when the connection to the database server broke during a save.
extern const QString unsaved;
// A save that failed had been stored after all (%1: its receipt number).
extern const QString storedAfterAll;
// Whether a failed save was stored cannot be told now (%1: why).
extern const QString unsettled;
extern const QString unsettledCloseQuestion;
// The receipt changed or deleted elsewhere while it was being edited (%1: its number).
extern const QString changedElsewhere;
extern const QString deletedElsewhere;
extern const QString notFound;
extern const QString stillEntering;
extern const QString findQuestion;
extern const QString startNumberQuestion;
extern const QString handoverQuestion;
extern const QString closeQuestion;

// An amount was typed or pasted with more decimals than kept.
extern const QString tooManyDecimals;
// An amount too large to hold was typed or pasted.
QString tooLarge();
QString deleteQuestion(const QString& number);
// What a failed save of receipt `number` says.
QString saveFailed(const DbError& error, const QString& number);

} // namespace ChargeMessages
