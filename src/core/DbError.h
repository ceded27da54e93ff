#pragma once

#include <QString>

// The outcome of a database operation. Callers tell a duplicate key (a receipt number
// or operator already taken) from every other failure, which they report as it stands.
// Unreachable: the database server could not be reached, or the connection to it broke;
// a write sent just before may or may not have been done.
struct [[nodiscard]] DbError {
    enum class Kind { None, DuplicateKey, NoSuchField, NotOurs, Unreachable, Other };

    Kind kind = Kind::None;
    QString text;

    static DbError other(QString text) { return { Kind::Other, std::move(text) }; }

    bool failed() const { return kind != Kind::None; }
    bool isDuplicateKey() const { return kind == Kind::DuplicateKey; }
    bool isUnreachable() const { return kind == Kind::Unreachable; }
};
