#pragma once

#include "DbError.h"

#include <QString>
#include <optional>

class Database;
class QComboBox;

// The operator box of the cash windows: "全部" (the whole desk) and every operator. Names
// stand as stored, quotes and all.
namespace OperatorChoice {

// Chooses `current`, or 全部 when it is empty or no operator of that name exists. When the
// operators cannot be read, the box holds 全部 alone.
DbError fill(QComboBox* box, Database& db, const QString& current);
// The chosen operator; nullopt for the whole desk.
std::optional<QString> chosen(const QComboBox* box);

} // namespace OperatorChoice
