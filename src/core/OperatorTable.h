#pragma once

#include "DbError.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

struct Operator {
    QString id;
    QString name;
    QString passwordHash; // empty when the stored password is null
};

// The operators of table Sysuser, in stored order. Passwords are stored as hashes.
class OperatorTable {
public:
    // The password every delivered database gives its operator "admin".
    static const QString initialAdminPassword;

    explicit OperatorTable(Database& db)
        : m_db(db)
    {
    }

    QStringList names(DbError* error = nullptr);
    // The first operator of that name in stored order.
    std::optional<Operator> findByName(const QString& name, DbError* error = nullptr);
    // A repeated number or name comes back as a duplicate key.
    DbError add(const QString& id, const QString& name, const QString& password);
    // Stores a new password (hashed) for the operator of that name.
    DbError changePassword(const QString& name, const QString& password);
    // True while the operator "admin" still has the delivered password.
    bool adminHasInitialPassword();

private:
    Database& m_db;
};
