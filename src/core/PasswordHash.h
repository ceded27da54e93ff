#pragma once

#include <QString>

// Passwords are kept only as salted, deliberately slow hashes (Argon2id).
namespace PasswordHash {

QString hash(const QString& password);
// True when the password matches the stored hash; a null or empty hash never matches.
bool verify(const QString& storedHash, const QString& password);

} // namespace PasswordHash
